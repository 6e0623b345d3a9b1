# Shows that talvex_test_group and talvex_probe (cmake/helpers.cmake) build
# what they promise, on a throwaway project: two libraries' tests in one
# group make one executable with both libraries' suites, the locked file's
# suite its own CTest entry with its lock, the two small unlocked suites of
# one file one entry between them without it, a third file's suite its own; two probes make one executable whose two
# links each start their own program.
#
#   cmake -DWORK=<dir> -DGENERATOR=<generator> -DCC=<c compiler>
#         -DCXX=<c++ compiler> -P cmake/test_group_test.cmake
cmake_minimum_required(VERSION 3.25)
foreach(v WORK GENERATOR CC CXX)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "test_group_test: -D${v}=... is needed")
  endif()
endforeach()
get_filename_component(HELPERS ${CMAKE_CURRENT_LIST_DIR}/helpers.cmake ABSOLUTE)
get_filename_component(ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(src ${WORK}/src)
set(bin ${WORK}/build)
file(REMOVE_RECURSE ${WORK})

file(WRITE ${src}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(group_case LANGUAGES C CXX)
set(CMAKE_CXX_STANDARD 20)
set(TALVEX_PCH OFF)
set(TALVEX_TESTS ON)
set(TALVEX_OWN_NET OFF)
set(TALVEX_TEST_UNITY_BATCH 16)
set(TALVEX_TEST_BATCH 6)
set(TALVEX_TEST_BATCH_SMALL 8)
enable_testing()
find_package(GTest REQUIRED)
include(${HELPERS})
add_library(test_support INTERFACE)
add_executable(talvex_probes ${ROOT}/testsupport/probe_main.cpp)
target_include_directories(talvex_probes PRIVATE \${PROJECT_BINARY_DIR}/testsupport)
set_target_properties(talvex_probes PROPERTIES UNITY_BUILD OFF
                      RUNTIME_OUTPUT_DIRECTORY \${PROJECT_BINARY_DIR}/testsupport)
cmake_language(DEFER DIRECTORY \${PROJECT_SOURCE_DIR} CALL _talvex_write_probes)
add_library(low low/low.cpp)
add_library(high high/high.cpp)
target_link_libraries(high PUBLIC low)
talvex_test_group(both)
talvex_add_tests(low GLOBS \${PROJECT_SOURCE_DIR}/low/*_test.cpp LIBS low
                 PORT_LOCKED low_port_test GROUP both)
talvex_add_tests(high GLOBS \${PROJECT_SOURCE_DIR}/high/*_test.cpp LIBS high GROUP both)
talvex_probe(says_one \${PROJECT_SOURCE_DIR}/probes/one.cpp LIBS low)
talvex_probe(says_two \${PROJECT_SOURCE_DIR}/probes/two.cpp LIBS high)
")
# The helpers run the entries' writer from the project's own cmake/ folder.
file(COPY ${CMAKE_CURRENT_LIST_DIR}/talvex_suites.cmake ${CMAKE_CURRENT_LIST_DIR}/test_costs.cmake
     DESTINATION ${src}/cmake)
file(WRITE ${src}/cmake/test_costs.txt "# no runs yet\n")
file(WRITE ${src}/low/low.cpp "int lowValue() { return 1; }\n")
file(WRITE ${src}/high/high.cpp "int lowValue();\nint highValue() { return lowValue() + 1; }\n")
file(WRITE ${src}/low/low_port_test.cpp "#include <gtest/gtest.h>
int lowValue();
TEST(LowPort, Binds) { EXPECT_EQ(lowValue(), 1); }\n")
file(WRITE ${src}/high/high_test.cpp "#include <gtest/gtest.h>
int highValue();
TEST(High, Adds) { EXPECT_EQ(highValue(), 2); }
TEST(HighMore, Doubles) { EXPECT_EQ(highValue() * 2, 4); }\n")
file(WRITE ${src}/high/high_other_test.cpp "#include <gtest/gtest.h>
int highValue();
TEST(HighOther, Subtracts) { EXPECT_EQ(highValue() - 1, 1); }\n")
file(WRITE ${src}/probes/one.cpp "#include <cstdio>
int lowValue();
int main(int, char **) { std::printf(\"one %d\\n\", lowValue()); return 0; }\n")
file(WRITE ${src}/probes/two.cpp "#include <cstdio>
int highValue();
int main(int, char **) { std::printf(\"two %d\\n\", highValue()); return 0; }\n")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "test_group_test: ${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
run("configuring" ${CMAKE_COMMAND} -S ${src} -B ${bin} -G ${GENERATOR}
    -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX})
run("building" ${CMAKE_COMMAND} --build ${bin})

set(failed 0)
if(NOT EXISTS ${bin}/both_tests OR EXISTS ${bin}/low_tests OR EXISTS ${bin}/high_tests)
  message(SEND_ERROR "the group should make one executable, both_tests, and no other")
  set(failed 1)
endif()
run("listing" ctest --test-dir ${bin} -N -V)
string(REGEX MATCH "Test command: [^\n]*both_tests[^\n]*--gtest_filter=LowPort\\.\\*\"\n" low_cmd "${out}")
string(REGEX MATCH "Test command: [^\n]*both_tests[^\n]*--gtest_filter=(High\\.\\*:HighMore|HighMore\\.\\*:High)\\.\\*\"\n" high_cmd "${out}")
string(REGEX MATCH "Test command: [^\n]*both_tests[^\n]*--gtest_filter=HighOther\\.\\*\"\n" other_cmd "${out}")
if(low_cmd STREQUAL "" OR high_cmd STREQUAL "" OR other_cmd STREQUAL "")
  message(SEND_ERROR "LowPort and HighOther should have an entry each, High and HighMore one between them:\n${out}")
  set(failed 1)
endif()
file(READ ${bin}/both_tests_suites.cmake entries)
string(REGEX MATCH "set_tests_properties\\(\\[==\\[LowPort\\]==\\][^\n]*RESOURCE_LOCK fixed_ports" low_lock "${entries}")
string(REGEX MATCH "set_tests_properties\\(\\[==\\[High[A-Za-z+]*\\]==\\][^\n]*RESOURCE_LOCK" high_lock "${entries}")
if(low_lock STREQUAL "" OR NOT high_lock STREQUAL "")
  message(SEND_ERROR "only the locked file's suite should hold the ports' lock:\n${entries}")
  set(failed 1)
endif()
run("the tests" ctest --test-dir ${bin})
foreach(probe "says_one:one 1" "says_two:two 2")
  string(REPLACE ":" ";" parts "${probe}")
  list(GET parts 0 name)
  list(GET parts 1 said)
  run("${name}" ${bin}/${name})
  if(NOT out STREQUAL "${said}\n")
    message(SEND_ERROR "${name} said \"${out}\", not \"${said}\"")
    set(failed 1)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "test_group_test failed")
endif()
message(STATUS "test_group_test: one executable for the group, its entries and locks, one for the probes")
