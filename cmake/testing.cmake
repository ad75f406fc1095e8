include(GoogleTest)

# One GoogleTest program per source folder; CTest runs it as one test.
# Widget tests need no display: Qt's offscreen platform is set for all.
function(kiv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kiv_warnings(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KIV_TEST_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures;DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/kiv-tests-use-no-session-bus"
    TIMEOUT 300)
endfunction()
