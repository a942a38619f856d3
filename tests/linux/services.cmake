# Tests of the Linux program's system services, each against private servers
# that the test starts itself (sound server, X display, session bus).
set(TEMBREL_SERVICES_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(linux_services_tests ${TEMBREL_SERVICES_TESTS_DIR}/pulse_output_test.cpp
  ${TEMBREL_SERVICES_TESTS_DIR}/embedded_sounds_test.cpp ${TEMBREL_SERVICES_TESTS_DIR}/x11_keys_test.cpp)
target_compile_definitions(linux_services_tests PRIVATE TEMBREL_TESTS_LINUX="${TEMBREL_SERVICES_TESTS_DIR}"
  TEMBREL_SOUNDS_DIR="${PROJECT_SOURCE_DIR}/resources/sounds")
target_link_libraries(linux_services_tests PRIVATE tembrel_linux_services ${TEMBREL_GTEST} tembrel_warnings)
add_test(NAME linux_services_tests COMMAND linux_services_tests)
