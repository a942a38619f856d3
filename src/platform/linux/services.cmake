# The Linux program's system services: sound through the sound server, X11
# global keys (the desktop's shortcuts portal in a Wayland session) and
# injected input, keep-awake, the CD drive, session and clock
# services over D-Bus, the clocks' timer, the focused window's process.
# Included by src/CMakeLists.txt on Linux.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TEMBREL_PULSE REQUIRED IMPORTED_TARGET GLOBAL libpulse)
pkg_check_modules(TEMBREL_XCB REQUIRED IMPORTED_TARGET GLOBAL xcb xcb-xtest xcb-xkb)
pkg_check_modules(TEMBREL_X11 REQUIRED IMPORTED_TARGET GLOBAL x11 xscrnsaver)
pkg_check_modules(TEMBREL_UDEV REQUIRED IMPORTED_TARGET GLOBAL libudev)
find_package(Qt6 REQUIRED COMPONENTS Core DBus)

set(TEMBREL_SERVICES_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TEMBREL_SERVICES_SOURCES
  ${TEMBREL_SERVICES_DIR}/pulse_output.cpp ${TEMBREL_SERVICES_DIR}/pulse_output.h
  ${TEMBREL_SERVICES_DIR}/qt_pulse_loop.cpp ${TEMBREL_SERVICES_DIR}/qt_pulse_loop.h
  ${TEMBREL_SERVICES_DIR}/embedded_sounds.cpp ${TEMBREL_SERVICES_DIR}/embedded_sounds.h
  ${TEMBREL_SERVICES_DIR}/x11_keys.cpp ${TEMBREL_SERVICES_DIR}/x11_keys.h
  ${TEMBREL_SERVICES_DIR}/x11_hotkeys.cpp ${TEMBREL_SERVICES_DIR}/x11_hotkeys.h
  ${TEMBREL_SERVICES_DIR}/x11_key_reader.cpp ${TEMBREL_SERVICES_DIR}/x11_key_reader.h
  ${TEMBREL_SERVICES_DIR}/x11_screen.h
  ${TEMBREL_SERVICES_DIR}/x11_input.cpp ${TEMBREL_SERVICES_DIR}/x11_input.h
  ${TEMBREL_SERVICES_DIR}/x11_focus.cpp ${TEMBREL_SERVICES_DIR}/x11_focus.h
  ${TEMBREL_SERVICES_DIR}/portal_shortcuts.cpp ${TEMBREL_SERVICES_DIR}/portal_shortcuts.h
  ${TEMBREL_SERVICES_DIR}/keep_awake.cpp ${TEMBREL_SERVICES_DIR}/keep_awake.h
  ${TEMBREL_SERVICES_DIR}/session_actions.cpp ${TEMBREL_SERVICES_DIR}/session_actions.h
  ${TEMBREL_SERVICES_DIR}/pulse_streams.cpp ${TEMBREL_SERVICES_DIR}/pulse_streams.h
  ${TEMBREL_SERVICES_DIR}/cd_drive.cpp ${TEMBREL_SERVICES_DIR}/cd_drive.h
  ${TEMBREL_SERVICES_DIR}/clock_timer.cpp ${TEMBREL_SERVICES_DIR}/clock_timer.h)
add_library(tembrel_linux_services STATIC ${TEMBREL_SERVICES_SOURCES})
set_target_properties(tembrel_linux_services PROPERTIES AUTOMOC ON)
target_link_libraries(tembrel_linux_services PUBLIC tembrel_core PkgConfig::TEMBREL_XCB PkgConfig::TEMBREL_X11 Qt6::DBus
                      PRIVATE PkgConfig::TEMBREL_PULSE PkgConfig::TEMBREL_UDEV tembrel_warnings)

# The sounds go into the executable as they are; a changed file rebuilds them.
file(GLOB TEMBREL_SOUND_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/sounds/*.wav)
set_source_files_properties(${TEMBREL_SERVICES_DIR}/embedded_sounds.cpp PROPERTIES
  OBJECT_DEPENDS "${TEMBREL_SOUND_FILES}"
  COMPILE_DEFINITIONS "TEMBREL_SOUNDS_DIR=\"${PROJECT_SOURCE_DIR}/resources/sounds\"")
