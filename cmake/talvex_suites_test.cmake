# Shows that cmake/talvex_suites.cmake gives a locked file's suites their
# lock however GoogleTest names them when it runs them: plain ("Plain"),
# value-parameterised ("Inst/Param") and typed ("Typed/0"), and leaves an
# unlocked suite ("Free") without one; that with a namespace runner
# (OWN_NET) the same suites run through it, without the lock, and the
# unlocked one as before; and that the live-peer suites take a slot of
# their resource (LIVE_PEERS_PROPERTY) in place of a lock.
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
set(failed 0)
# Writes the entries with CONFIG_TEXT and checks each suite's: locked ones
# with MARK, their lock (or, with a runner, through it and without the lock).
function(check_entries tag config_text runner mark)
  file(WRITE ${WORK}/config_${tag}.cmake "${config_text}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -D EXE=${WORK}/fake_tests -D CTEST_FILE=${WORK}/tests_${tag}.cmake
            -D CONFIG=${WORK}/config_${tag}.cmake -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/talvex_suites.cmake
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "talvex_suites.cmake failed (${rc})")
  endif()
  file(STRINGS ${WORK}/tests_${tag}.cmake lines REGEX "^(set_tests_properties|add_test)")
  foreach(entry "Plain:1" "Inst/Param:1" "Typed/0:1" "Free:0")
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 suite)
    list(GET parts 1 locked)
    set(line "")
    set(command "")
    foreach(l IN LISTS lines)
      string(FIND "${l}" "[==[${suite}]==]" at)
      if(at GREATER -1 AND l MATCHES "^set_tests_properties")
        set(line "${l}")
      elseif(at GREATER -1)
        set(command "${l}")
      endif()
    endforeach()
    if(line STREQUAL "")
      message(SEND_ERROR "${tag} ${suite}: no entry written")
      set(failed 1 PARENT_SCOPE)
      continue()
    endif()
    string(FIND "${line}" "${mark}" has)
    string(FIND "${line}" "RESOURCE_LOCK" any_lock)
    if(any_lock GREATER -1 AND NOT mark MATCHES "^RESOURCE_LOCK")
      message(SEND_ERROR "${tag} ${suite}: a lock beside its resource:\n${line}")
      set(failed 1 PARENT_SCOPE)
    endif()
    string(FIND "${command}" "[==[${runner}]==] ${WORK}/fake_tests" through)
    if(runner STREQUAL "")
      set(through -1)
    endif()
    if(locked AND runner STREQUAL "" AND has EQUAL -1)
      message(SEND_ERROR "${tag} ${suite}: its file is locked, its entry has no lock:\n${line}")
      set(failed 1 PARENT_SCOPE)
    elseif(NOT locked AND has GREATER -1)
      message(SEND_ERROR "${tag} ${suite}: not locked, its entry has a lock:\n${line}")
      set(failed 1 PARENT_SCOPE)
    elseif(locked AND NOT runner STREQUAL "" AND (has GREATER -1 OR through EQUAL -1))
      message(SEND_ERROR "${tag} ${suite}: should run through ${runner}, unlocked:\n${command}\n${line}")
      set(failed 1 PARENT_SCOPE)
    elseif(NOT locked AND through GREATER -1)
      message(SEND_ERROR "${tag} ${suite}: not locked, runs through the runner:\n${command}")
      set(failed 1 PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

set(config "set(LOCKS fixed_ports)
set(LOCKED_fixed_ports [==[Plain;Param;Typed]==])
set(ISOLATED [==[]==])
set(WORKDIR [==[${WORK}]==])
set(TIMEOUT 600)
set(TEST_TIMEOUT 300)
")
check_entries(locked "${config}" "" "RESOURCE_LOCK fixed_ports")
check_entries(own_net "${config}set(OWN_NET [==[/opt/own net.sh]==])\n" "/opt/own net.sh"
              "RESOURCE_LOCK fixed_ports")
string(REPLACE "fixed_ports" "live_peers" config "${config}")
check_entries(live_peers "${config}" "" "RESOURCE_LOCK live_peers")
check_entries(live_slots "${config}set(LIVE_PEERS_PROPERTY [==[RESOURCE_GROUPS;live_peers:1]==])\n" ""
              "RESOURCE_GROUPS live_peers:1")
if(failed)
  message(FATAL_ERROR "talvex_suites_test failed")
endif()
message(STATUS "talvex_suites_test: every entry has the lock, resource or runner it should")
