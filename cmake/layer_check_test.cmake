# Shows that both layer checks of cmake/helpers.cmake catch what they are
# for, on throwaway projects of two libraries each ("low" below "high"):
#   exposed  low's include root is a folder that holds high's folder:
#            configuring must fail;
#   upward   low calls a function only high defines: configuring and the
#            default build pass (the archive alone links nothing), the
#            target layer_check must fail on that call;
#   clean    high calls low: configuring and layer_check pass, leaving an
#            empty file per library, and a second layer_check links nothing;
#   kept     the exposed project put right (low in a leaf folder) and
#            configured again in the same tree: the link to the old folder
#            is gone, so the root no longer shows high.
#
#   cmake -DWORK=<dir> -DGENERATOR=<generator> -DCC=<c compiler>
#         -DCXX=<c++ compiler> -P cmake/layer_check_test.cmake
cmake_minimum_required(VERSION 3.25)
foreach(v WORK GENERATOR CC CXX)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "layer_check_test: -D${v}=... is needed")
  endif()
endforeach()
get_filename_component(HELPERS ${CMAKE_CURRENT_LIST_DIR}/helpers.cmake ABSOLUTE)

# write_case(<name> <low folder> <high folder> <low source> <high source>)
function(write_case name low_dir high_dir low_src high_src)
  set(src ${WORK}/${name}/src)
  file(REMOVE_RECURSE ${src})
  file(WRITE ${src}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(layer_case_${name} LANGUAGES C CXX)
set(TALVEX_PCH OFF)
set(TALVEX_TESTS OFF)
# A tree linked with --gc-sections (a developer's flags) still sees a call
# up: the check's own links keep every section.
add_link_options(LINKER:--gc-sections)
include(${HELPERS})
add_library(low ${low_dir}/low.cpp)
talvex_layer(low ${low_dir})
add_library(high ${high_dir}/high.cpp)
talvex_layer(high ${high_dir})
target_link_libraries(high PUBLIC low)
")
  file(WRITE ${src}/${low_dir}/low.h "#pragma once\nint lowValue();\n")
  file(WRITE ${src}/${low_dir}/low.cpp "${low_src}")
  file(WRITE ${src}/${high_dir}/high.cpp "${high_src}")
endfunction()

# run(<out var> <result var> <command...>): the command's result and output.
function(run out result)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${out} "${o}${e}" PARENT_SCOPE)
  set(${result} ${rc} PARENT_SCOPE)
endfunction()

function(configure name out result)
  run(o rc ${CMAKE_COMMAND} -S ${WORK}/${name}/src -B ${WORK}/${name}/build -G ${GENERATOR}
      -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX})
  set(${out} "${o}" PARENT_SCOPE)
  set(${result} ${rc} PARENT_SCOPE)
endfunction()

function(build name target out result)
  run(o rc ${CMAKE_COMMAND} --build ${WORK}/${name}/build --target ${target})
  set(${out} "${o}" PARENT_SCOPE)
  set(${result} ${rc} PARENT_SCOPE)
endfunction()

set(failures "")
# expect(<what> <condition...>): notes <what> with the last output when the
# condition does not hold.
macro(expect what)
  if(NOT (${ARGN}))
    list(APPEND failures "${what}:\n${o}")
  endif()
endmacro()

set(low_plain "#include \"low/low.h\"\nint lowValue() { return 1; }\n")
set(high_calls_low "#include \"low/low.h\"\nint highValue() { return lowValue() + 1; }\n")

file(REMOVE_RECURSE ${WORK})

# exposed: low's folder "low" holds high's folder "low/high".
write_case(exposed low low/high "${low_plain}" "${high_calls_low}")
configure(exposed o rc)
expect("exposed: configuring passed" NOT rc EQUAL 0)
string(FIND "${o}" "low shows low/, which holds low/high/ of high" at)
expect("exposed: the failure does not name the folder" at GREATER -1)

# upward: low calls highValue(), which only high defines.
write_case(upward low high
  "#include \"low/low.h\"\nint highValue();\nint lowValue() { return highValue() - 1; }\n"
  "${high_calls_low}")
configure(upward o rc)
expect("upward: configuring failed" rc EQUAL 0)
if(rc EQUAL 0)
  build(upward all o rc)
  expect("upward: the default build failed" rc EQUAL 0)
  build(upward layer_check o rc)
  expect("upward: layer_check passed" NOT rc EQUAL 0)
  string(FIND "${o}" "highValue" at)
  expect("upward: the failure does not name the call" at GREATER -1)
endif()

# clean: high calls low, low calls nothing of ours.
write_case(clean low high "${low_plain}" "${high_calls_low}")
configure(clean o rc)
expect("clean: configuring failed" rc EQUAL 0)
if(rc EQUAL 0)
  build(clean layer_check o rc)
  expect("clean: layer_check failed" rc EQUAL 0)
  # Only the verdict is kept: each library's link leaves an empty file.
  file(SIZE ${WORK}/clean/build/layer_check_high size)
  expect("clean: the check kept its executable (${size} bytes)" size EQUAL 0)
  build(clean layer_check o rc)
  string(FIND "${o}" "Linking" at)
  expect("clean: an unchanged library was linked again" at EQUAL -1)
endif()

# kept: the exposed layout first, then low in lib/low beside lib/high.
write_case(kept lib lib/high "${low_plain}" "${high_calls_low}")
configure(kept o rc)
write_case(kept lib/low lib/high "${low_plain}" "${high_calls_low}")
configure(kept o rc)
expect("kept: configuring the leaf layout failed" rc EQUAL 0)
set(root ${WORK}/kept/build/layers/low)
expect("kept: low's root still shows high" NOT EXISTS ${root}/lib/high)
expect("kept: low's root lost its folder" EXISTS ${root}/lib/low/low.h)

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "layer checks: exposed root and upward call caught, clean layers pass, "
               "old links go")
