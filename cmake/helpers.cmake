# talvex_add_tests(<prefix> GLOBS <glob...> LIBS <libs...>)
# One executable per *_test.cpp (named <prefix>_<file>), so that a test can be
# built and run alone; every TEST becomes its own CTest entry so that
# `ctest -j` spreads them over the cores.
function(talvex_add_tests prefix)
  cmake_parse_arguments(T "" "" "GLOBS;LIBS" ${ARGN})
  if(NOT TALVEX_TESTS)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${T_GLOBS})
  foreach(src ${srcs})
    get_filename_component(stem ${src} NAME_WE)
    set(name ${prefix}_${stem})
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
      TALVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TALVEX_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()
