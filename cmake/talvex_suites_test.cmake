# Shows that cmake/talvex_suites.cmake gives a locked file's suites their
# lock however GoogleTest names them when it runs them: plain ("Plain"),
# value-parameterised ("Inst/Param") and typed ("Typed/0"), and leaves an
# unlocked suite ("Free") without one.
#
#   cmake -DWORK=<dir> -P cmake/talvex_suites_test.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT DEFINED WORK)
  message(FATAL_ERROR "talvex_suites_test: -DWORK=... is needed")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# A stand-in test executable: it only lists its tests, as GoogleTest does.
file(WRITE ${WORK}/list.txt "Plain.
  One
Inst/Param.
  Two/0  # GetParam() = 1
Typed/0.  # TypeParam = int
  Three
Free.
  Four
")
file(WRITE ${WORK}/fake_tests "#!/bin/sh\ncat '${WORK}/list.txt'\n")
file(CHMOD ${WORK}/fake_tests PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${WORK}/config.cmake "set(LOCKS fixed_ports)
set(LOCKED_fixed_ports [==[Plain;Param;Typed]==])
set(ISOLATED [==[]==])
set(WORKDIR [==[${WORK}]==])
set(TIMEOUT 600)
set(TEST_TIMEOUT 300)
")
execute_process(
  COMMAND ${CMAKE_COMMAND} -D EXE=${WORK}/fake_tests -D CTEST_FILE=${WORK}/tests.cmake
          -D CONFIG=${WORK}/config.cmake -P ${CMAKE_CURRENT_LIST_DIR}/talvex_suites.cmake
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "talvex_suites.cmake failed (${rc})")
endif()
file(STRINGS ${WORK}/tests.cmake lines REGEX "^set_tests_properties")

set(failed 0)
foreach(entry "Plain:1" "Inst/Param:1" "Typed/0:1" "Free:0")
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 suite)
  list(GET parts 1 locked)
  set(line "")
  foreach(l IN LISTS lines)
    string(FIND "${l}" "[==[${suite}]==]" at)
    if(at GREATER -1)
      set(line "${l}")
    endif()
  endforeach()
  if(line STREQUAL "")
    message(SEND_ERROR "${suite}: no entry written")
    set(failed 1)
    continue()
  endif()
  string(FIND "${line}" "RESOURCE_LOCK fixed_ports" has)
  if(locked AND has EQUAL -1)
    message(SEND_ERROR "${suite}: its file is locked, its entry has no lock:\n${line}")
    set(failed 1)
  elseif(NOT locked AND has GREATER -1)
    message(SEND_ERROR "${suite}: not locked, its entry has a lock:\n${line}")
    set(failed 1)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "talvex_suites_test failed")
endif()
message(STATUS "talvex_suites_test: every entry has the lock it should")
