include(GoogleTest)

# The sample atlas's settings files as committed, in the build folder: the
# tests copy these, so that a person's run or edit of the checkout's files
# does not change what the tests start from (tests/support/sampleatlas.h
# finds them through KIV_COMMITTED_SAMPLE).
set(KIV_COMMITTED_SAMPLE_DIR ${CMAKE_BINARY_DIR}/committed-sample)
set(committed_sample_files)
foreach(name Sample.ini Kiv.ini)
  add_custom_command(OUTPUT ${KIV_COMMITTED_SAMPLE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KIV_COMMITTED_SAMPLE_DIR}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DFILE=data/sample/${name}
            -DOUTPUT=${KIV_COMMITTED_SAMPLE_DIR}/${name} -P ${CMAKE_SOURCE_DIR}/cmake/committedfile.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/data/sample/${name} ${CMAKE_SOURCE_DIR}/cmake/committedfile.cmake
    COMMENT "Committed ${name} of the sample atlas"
    VERBATIM)
  list(APPEND committed_sample_files ${KIV_COMMITTED_SAMPLE_DIR}/${name})
endforeach()
add_custom_target(committed_sample DEPENDS ${committed_sample_files})

# One GoogleTest program per source folder; CTest runs it as one test, or, with
# SHARDS n, as n tests that each run a share of its cases (GoogleTest's own
# sharding), so that a large program does not hold the whole suite up on a
# machine with few cores. The timeout only ends a program that hangs: a
# shard should take well under half of it in the sanitizer build on a
# machine busy with a second build beside. Widget tests need no display: Qt's offscreen
# platform is set for all. Each CTest entry has a runtime folder of its own:
# the local sockets that stand for DDE services and windows live there, and
# entries running side by side would otherwise take each other's names over.
# SCREEN WxH gives the program a screen of that size (Qt's offscreen screen
# is 800 x 800 otherwise).
function(kiv_add_test name)
  cmake_parse_arguments(ARG "" "SHARDS;SCREEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kiv_warnings(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_dependencies(${name} committed_sample)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(platform offscreen)
  if(ARG_SCREEN)
    kiv_offscreen_screen(platform ${ARG_SCREEN})
  endif()
  set(environment
    "QT_QPA_PLATFORM=${platform};KIV_TEST_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures;KIV_COMMITTED_SAMPLE=${KIV_COMMITTED_SAMPLE_DIR};DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/kiv-tests-use-no-session-bus")
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${name})
    kiv_runtime_folder(runtime ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment};XDG_RUNTIME_DIR=${runtime}" TIMEOUT 300)
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${name}_${index} COMMAND ${name})
    kiv_runtime_folder(runtime ${name}_${index})
    set_tests_properties(${name}_${index} PROPERTIES
      ENVIRONMENT "${environment};XDG_RUNTIME_DIR=${runtime};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
      TIMEOUT 300)
  endforeach()
endfunction()

# The folder must be the user's alone, or Qt will not use it.
function(kiv_runtime_folder variable test)
  set(folder ${CMAKE_BINARY_DIR}/runtime/${test})
  file(MAKE_DIRECTORY ${folder})
  file(CHMOD ${folder} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(${variable} ${folder} PARENT_SCOPE)
endfunction()

# The offscreen platform with one screen of the size (WxH), described in a
# file of the build folder.
function(kiv_offscreen_screen variable size)
  string(REPLACE "x" ";" sides ${size})
  list(GET sides 0 width)
  list(GET sides 1 height)
  set(file ${CMAKE_BINARY_DIR}/screens/${size}.json)
  file(WRITE ${file} "{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true, \"screens\": [{\"name\": \"offscreen\", \"x\": 0, \"y\": 0, \"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
  set(${variable} offscreen:configfile=${file} PARENT_SCOPE)
endfunction()
