# lyrvane_module(NAME DEPS dep... [GUI]): one library per folder from its *.cpp files, and
# one test program from its *_test.cpp files, registered with CTest. Adding a source file
# needs no edit here: the globs pick it up at the next configure.
#
# A GUI module (Qt 6) gets AUTOMOC; its tests run with a QApplication on the offscreen
# platform (the shared test main of controls/testing), and its *_e2e.cpp files make one
# more program that runs under xvfb-run and saves screenshots into the build folder.
function(lyrvane_module name)
  cmake_parse_arguments(M "GUI" "" "DEPS;TEST_DEPS;E2E_DEPS" ${ARGN})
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
    # A real X server (Xvfb) for the few tests that look at a whole window.
    add_test(NAME ${name}_e2e COMMAND xvfb-run -a -s "-screen 0 1280x1024x24"
             $<TARGET_FILE:${name}_e2e>)
    # The web view composes its page in software there: the GL path under Xvfb leaks from
    # driver code the leak checker cannot trace.
    set_tests_properties(${name}_e2e PROPERTIES ENVIRONMENT
                         "${env};QT_QPA_PLATFORM=xcb;QT_QUICK_BACKEND=software")
  endif()
endfunction()
