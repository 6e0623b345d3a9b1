# Shows that the include check of cmake/helpers.cmake (cmake/include_check.py,
# run by the target layer_check) catches what it is for, on a throwaway
# project of two libraries: "model", shown header by header from the folder
# model/, and "screens" in model/screens, the layer above it, as app/live
# and app/live/screens are:
#   clean     includes from the source root, and one beside its file within
#             its own library: layer_check passes;
#   dotdot    a model file includes "../model/screens/view.h": layer_check
#             fails naming it;
#   beside    a model file includes "screens/view.h", found in model/screens
#             beside it: layer_check fails naming it, though it compiles;
#   put right the same include written from the source root: the check
#             passes (the compiler would then refuse it, as it should);
#   uses      docs/ARCHITECTURE.md's folder table has "screens" use nothing
#             and "model" use "screens" and "base": the check fails naming
#             each row with what is missing and what is extra (the clean
#             case has the table right, and a row of programs unread);
#   uses put right  the rows as the links are: the check passes.
#
#   cmake -DWORK=<dir> -DGENERATOR=<generator> -DCC=<c compiler>
#         -DCXX=<c++ compiler> -P cmake/include_check_test.cmake
cmake_minimum_required(VERSION 3.25)
foreach(v WORK GENERATOR CC CXX)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "include_check_test: -D${v}=... is needed")
  endif()
endforeach()
get_filename_component(HELPERS ${CMAKE_CURRENT_LIST_DIR}/helpers.cmake ABSOLUTE)

set(src ${WORK}/src)
set(build ${WORK}/build)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${src}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(include_case LANGUAGES C CXX)
set(TALVEX_PCH OFF)
set(TALVEX_TESTS OFF)
include(${HELPERS})
add_library(model model/model.cpp)
talvex_layer(model model/model.h model/model_detail.h)
add_library(screens model/screens/view.cpp)
talvex_layer(screens model/screens)
target_link_libraries(screens PUBLIC model)
")
file(WRITE ${src}/model/model.h "#pragma once\nint modelValue();\n")
file(WRITE ${src}/model/model_detail.h "#pragma once\nconstexpr int kModelBase = 1;\n")
file(WRITE ${src}/model/screens/view.h "#pragma once\nconstexpr int kViewWidth = 320;\n")
file(WRITE ${src}/model/screens/view.cpp
     "#include \"model/screens/view.h\"\n#include \"model/model.h\"\n"
     "int viewWidth() { return kViewWidth + modelValue(); }\n")

# architecture(<model's uses> <screens' uses>): the project's folder table.
function(architecture model screens)
  file(WRITE ${src}/docs/ARCHITECTURE.md
       "# Layout\n\nBottom to top.\n\n"
       "| folder | library | holds | uses |\n|---|---|---|---|\n"
       "| `model/` | `model` | the model | ${model} |\n"
       "| `model/screens` | `screens` | the view | ${screens} |\n"
       "| `tools/` | programs | the tools | what they need |\n\nAfter the table.\n")
endfunction()

# model_source(<include line>): model.cpp with that include added.
function(model_source line)
  file(WRITE ${src}/model/model.cpp
       "#include \"model/model.h\"\n#include \"model_detail.h\"\n${line}\n"
       "int modelValue() { return kModelBase; }\n")
endfunction()

function(run out result)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${out} "${o}${e}" PARENT_SCOPE)
  set(${result} ${rc} PARENT_SCOPE)
endfunction()

set(failures "")
macro(expect what)
  if(NOT (${ARGN}))
    list(APPEND failures "${what}:\n${o}")
  endif()
endmacro()

model_source("")
architecture("— (libm)" "`model` (Qt, and a note)")
run(o rc ${CMAKE_COMMAND} -S ${src} -B ${build} -G ${GENERATOR}
    -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX})
expect("configuring failed" rc EQUAL 0)
if(rc EQUAL 0)
  run(o rc ${CMAKE_COMMAND} --build ${build} --target layer_check)
  expect("clean: layer_check failed" rc EQUAL 0)

  model_source("#include \"../model/screens/view.h\"")
  run(o rc ${CMAKE_COMMAND} --build ${build} --target layer_check)
  expect("dotdot: layer_check passed" NOT rc EQUAL 0)
  string(FIND "${o}" "model/model.cpp:3: #include \"../model/screens/view.h\" climbs out" at)
  expect("dotdot: the failure does not name the include" at GREATER -1)

  model_source("#include \"screens/view.h\"")
  run(o rc ${CMAKE_COMMAND} --build ${build} --target model)
  expect("beside: the include did not compile (the case shows nothing)" rc EQUAL 0)
  run(o rc ${CMAKE_COMMAND} --build ${build} --target layer_check)
  expect("beside: layer_check passed" NOT rc EQUAL 0)
  string(FIND "${o}" "model/model.cpp:3: #include \"screens/view.h\" is found beside the file, in model/screens/view.h (screens), outside its own library (model)" at)
  expect("beside: the failure does not name the include and both libraries" at GREATER -1)

  model_source("#include \"model/screens/view.h\"")
  run(o rc ${CMAKE_COMMAND} --build ${build} --target include_check)
  expect("put right: include_check failed" rc EQUAL 0)

  architecture("screens, base" "—")
  run(o rc ${CMAKE_COMMAND} --build ${build} --target layer_check)
  expect("uses: layer_check passed" NOT rc EQUAL 0)
  foreach(line
      "docs/ARCHITECTURE.md:7: row model (model/): \"uses\" differs from what model links: extra base, screens (named, not linked; not a library of ours: base)"
      "docs/ARCHITECTURE.md:8: row screens (model/screens): \"uses\" differs from what screens links: missing model (linked, not named)")
    string(FIND "${o}" "${line}" at)
    expect("uses: the failure does not say ${line}" at GREATER -1)
  endforeach()

  architecture("—" "model")
  run(o rc ${CMAKE_COMMAND} --build ${build} --target include_check)
  expect("uses put right: include_check failed" rc EQUAL 0)
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "include check: \"..\" and an include beside its file into another library caught, "
               "includes from the root and within a library pass; a \"uses\" cell unlike the links "
               "caught, one like them passes")
