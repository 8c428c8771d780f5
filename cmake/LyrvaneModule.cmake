# lyrvane_module(NAME DEPS dep...): one library per folder from its *.cpp files, and one
# test program from its *_test.cpp files, registered with CTest. Adding a source file
# needs no edit here: the globs pick it up at the next configure.
function(lyrvane_module name)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
  if(tests AND LYRVANE_TESTS)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
    target_compile_definitions(${name}_tests PRIVATE
      LYRVANE_TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata"
      LYRVANE_BIN_DIR="${LYRVANE_BIN_DIR}")
    # Tests never write into the program folder.
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 120
      PROPERTIES ENVIRONMENT "LYRVANE_BIN_DIR=${LYRVANE_BIN_DIR}")
  endif()
endfunction()
