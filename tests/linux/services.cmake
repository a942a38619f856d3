# Tests of the Linux program's system services, each against private servers
# that the test starts itself (sound server, X display, session bus).
set(TEMBREL_SERVICES_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
find_package(Qt6 REQUIRED COMPONENTS Core DBus)
add_executable(linux_services_tests ${TEMBREL_SERVICES_TESTS_DIR}/pulse_output_test.cpp
  ${TEMBREL_SERVICES_TESTS_DIR}/embedded_sounds_test.cpp ${TEMBREL_SERVICES_TESTS_DIR}/x11_keys_test.cpp
  ${TEMBREL_SERVICES_TESTS_DIR}/session_bus_test.cpp ${TEMBREL_SERVICES_TESTS_DIR}/cd_drive_test.cpp
  ${TEMBREL_SERVICES_TESTS_DIR}/private_servers.cpp ${TEMBREL_SERVICES_TESTS_DIR}/private_servers.h)
add_dependencies(linux_services_tests fake_desktop_bus)
target_compile_definitions(linux_services_tests PRIVATE TEMBREL_TESTS_LINUX="${TEMBREL_SERVICES_TESTS_DIR}"
  TEMBREL_SOUNDS_DIR="${PROJECT_SOURCE_DIR}/resources/sounds"
  TEMBREL_FAKE_DESKTOP_BUS="$<TARGET_FILE:fake_desktop_bus>")
target_link_libraries(linux_services_tests PRIVATE tembrel_linux_services ${TEMBREL_GTEST} tembrel_warnings)
add_test(NAME linux_services_tests COMMAND linux_services_tests)

add_executable(fake_desktop_bus ${TEMBREL_SERVICES_TESTS_DIR}/fake_desktop_bus.cpp)
target_link_libraries(fake_desktop_bus PRIVATE Qt6::DBus tembrel_warnings)
