# lyrvane_module(NAME DEPS dep... [GUI]): one library per folder from its *.cpp files, and
# one test program from its *_test.cpp files, registered with CTest. Adding a source file
# needs no edit here: the globs pick it up at the next configure.
#
# A GUI module (Qt 6) gets AUTOMOC; its tests run with a QApplication on the offscreen
# platform (the shared test main of controls/testing), and its *_e2e.cpp files make one
# more program that runs under an X server of its own (Xvfb) and saves screenshots into the
# build folder; E2E_SHARDS N splits its cases into N tests that run side by side.
function(lyrvane_module name)
  cmake_parse_arguments(M "GUI" "E2E_SHARDS" "DEPS;TEST_DEPS;E2E_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_(test|e2e)\\.cpp$")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB e2e CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_e2e.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    if(M_GUI)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
  if(NOT LYRVANE_TESTS)
    return()
  endif()
  set(env "LYRVANE_BIN_DIR=${LYRVANE_BIN_DIR}")
  if(M_GUI)
    set(main lyrvane_gui_test_main)
    # Qt and fontconfig are not built with the sanitizers; their own leaks are named here.
    list(APPEND env "QT_LOGGING_RULES=qt.qpa.*=false\\;*.debug=false\\;qt.webenginecontext=false"
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/controls/testing/lsan_qt.supp:print_suppressions=0")
  else()
    set(main GTest::gtest_main)
  endif()
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} GTest::gtest ${main} Threads::Threads)
    target_compile_definitions(${name}_tests PRIVATE
      LYRVANE_TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata"
      LYRVANE_BIN_DIR="${LYRVANE_BIN_DIR}")
    # Tests never write into the program folder.
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(M_GUI)
      set_target_properties(${name}_tests PROPERTIES AUTOMOC ON)
    endif()
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 120 PROPERTIES ENVIRONMENT "${env}")
  endif()
  if(e2e AND M_GUI)
    add_executable(${name}_e2e ${e2e})
    target_link_libraries(${name}_e2e PRIVATE ${name} ${M_TEST_DEPS} ${M_E2E_DEPS} GTest::gtest ${main}
                          Threads::Threads)
    target_compile_definitions(${name}_e2e PRIVATE
      LYRVANE_TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata"
      LYRVANE_RELEASE_BIN_DIR="${PROJECT_SOURCE_DIR}/build/bin"
      LYRVANE_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    set_target_properties(${name}_e2e PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                                 AUTOMOC ON)
    # A real X server (Xvfb) for the tests that look at a whole window. The cases of one
    # program are split into shards, each under an X server of its own, so the longest tests
    # run side by side; a shard counts as two processors (it runs the program under test and
    # its web engine). Started first (COST), they run beside the many short tests.
    # The web view composes its page in software there: the GL path under Xvfb leaks from
    # driver code the leak checker cannot trace.
    if(NOT M_E2E_SHARDS)
      set(M_E2E_SHARDS 1)
    endif()
    math(EXPR last "${M_E2E_SHARDS} - 1")
    foreach(shard RANGE ${last})
      set(test_name ${name}_e2e)
      if(M_E2E_SHARDS GREATER 1)
        set(test_name ${name}_e2e_${shard})
      endif()
      add_test(NAME ${test_name}
               COMMAND ${PROJECT_SOURCE_DIR}/cmake/run_under_xvfb.sh $<TARGET_FILE:${name}_e2e>)
      set_tests_properties(${test_name} PROPERTIES COST 10000 PROCESSORS 2 ENVIRONMENT
        "${env};QT_QPA_PLATFORM=xcb;QT_QUICK_BACKEND=software;GTEST_TOTAL_SHARDS=${M_E2E_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  endif()
endfunction()

# lyrvane_tool_tests(NAME SOURCES file... LIBS lib...): a test program of a folder of
# programs (the front end, the data builders), where the folder is not one library.
function(lyrvane_tool_tests name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
endfunction()
