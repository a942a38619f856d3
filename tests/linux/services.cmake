# Tests of the Linux program's system services, each against private servers
# that the test starts itself (sound server, X display, session bus).
set(TEMBREL_SERVICES_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
find_package(Qt6 REQUIRED COMPONENTS Core DBus)
add_executable(linux_services_tests ${TEMBREL_SERVICES_TESTS_DIR}/pulse_output_test.cpp
  ${TEMBREL_SERVICES_TESTS_DIR}/pulse_streams_test.cpp ${TEMBREL_SERVICES_TESTS_DIR}/x11_focus_test.cpp
  ${TEMBREL_SERVICES_TESTS_DIR}/embedded_sounds_test.cpp ${TEMBREL_SERVICES_TESTS_DIR}/x11_keys_test.cpp
  ${TEMBREL_SERVICES_TESTS_DIR}/session_bus_test.cpp ${TEMBREL_SERVICES_TESTS_DIR}/cd_drive_test.cpp
  ${TEMBREL_SERVICES_TESTS_DIR}/clock_timer_test.cpp
  ${TEMBREL_SERVICES_TESTS_DIR}/private_servers.cpp ${TEMBREL_SERVICES_TESTS_DIR}/private_servers.h
  ${TEMBREL_SERVICES_TESTS_DIR}/event_loop.h)
add_dependencies(linux_services_tests fake_desktop_bus)
target_compile_definitions(linux_services_tests PRIVATE TEMBREL_TESTS_LINUX="${TEMBREL_SERVICES_TESTS_DIR}"
  TEMBREL_SOUNDS_DIR="${PROJECT_SOURCE_DIR}/resources/sounds"
  TEMBREL_FAKE_DESKTOP_BUS="$<TARGET_FILE:fake_desktop_bus>")
target_link_libraries(linux_services_tests PRIVATE tembrel_linux_services PkgConfig::TEMBREL_PULSE ${TEMBREL_GTEST}
                      tembrel_warnings)
add_test(NAME linux_services_tests COMMAND linux_services_tests)

add_executable(fake_desktop_bus ${TEMBREL_SERVICES_TESTS_DIR}/fake_desktop_bus.cpp)
target_link_libraries(fake_desktop_bus PRIVATE Qt6::DBus tembrel_warnings)
add_executable(fake_shortcuts_backend ${TEMBREL_SERVICES_TESTS_DIR}/fake_shortcuts_backend.cpp)
target_link_libraries(fake_shortcuts_backend PRIVATE Qt6::DBus tembrel_warnings)

# End to end: the program on a private desktop (desktop.sh), with real sound.
add_executable(saver_state ${TEMBREL_SERVICES_TESTS_DIR}/saver_state.cpp)
target_link_libraries(saver_state PRIVATE PkgConfig::TEMBREL_X11)
if(TARGET tembrel)
  add_test(NAME linux_services_sound
           COMMAND sh ${TEMBREL_SERVICES_TESTS_DIR}/services_sound_test.sh $<TARGET_FILE:tembrel>
                   $<TARGET_FILE:tembrel-tool> ${PROJECT_SOURCE_DIR}/resources/sounds)
  add_test(NAME linux_services_keys
           COMMAND sh ${TEMBREL_SERVICES_TESTS_DIR}/services_keys_test.sh $<TARGET_FILE:tembrel>
                   $<TARGET_FILE:hold_key> $<TARGET_FILE:saver_state>)
  add_test(NAME linux_services_ears
           COMMAND sh ${TEMBREL_SERVICES_TESTS_DIR}/services_ears_test.sh $<TARGET_FILE:tembrel>)
  # The keys in a Wayland session, through the real xdg-desktop-portal.
  add_test(NAME linux_services_portal
           COMMAND sh ${TEMBREL_SERVICES_TESTS_DIR}/services_portal_test.sh $<TARGET_FILE:tembrel>
                   $<TARGET_FILE:fake_shortcuts_backend>)
  # Only the focused program, with a real player (mpv).
  add_test(NAME linux_services_focus
           COMMAND sh ${TEMBREL_SERVICES_TESTS_DIR}/services_focus_test.sh $<TARGET_FILE:tembrel>)
  set_tests_properties(linux_services_sound linux_services_keys linux_services_ears linux_services_portal
                       linux_services_focus PROPERTIES TIMEOUT 240)
  # The same sound tests on PipeWire with its PulseAudio service.
  add_test(NAME linux_services_sound_pipewire
           COMMAND sh ${TEMBREL_SERVICES_TESTS_DIR}/services_sound_test.sh $<TARGET_FILE:tembrel>
                   $<TARGET_FILE:tembrel-tool> ${PROJECT_SOURCE_DIR}/resources/sounds)
  add_test(NAME linux_services_focus_pipewire
           COMMAND sh ${TEMBREL_SERVICES_TESTS_DIR}/services_focus_test.sh $<TARGET_FILE:tembrel>)
  add_test(NAME linux_services_ears_pipewire
           COMMAND sh ${TEMBREL_SERVICES_TESTS_DIR}/services_ears_test.sh $<TARGET_FILE:tembrel>)
  set_tests_properties(linux_services_sound_pipewire linux_services_focus_pipewire linux_services_ears_pipewire
                       PROPERTIES TIMEOUT 240 ENVIRONMENT TEMBREL_TEST_SOUND_SERVER=pipewire)
  set_property(TEST linux_services_sound linux_services_ears linux_services_sound_pipewire
               linux_services_ears_pipewire APPEND PROPERTY ENVIRONMENT
               TEMBREL_KEYBOARD_TAKEN=$<TARGET_FILE:keyboard_taken>)
endif()
