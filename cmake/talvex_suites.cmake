# Run after a test executable is built: lists its tests and writes one CTest
# entry per test suite into CTEST_FILE (one process runs the whole suite).
# Suites named in ISOLATED keep one entry, and one process, per test.
# Neighbouring small suites of one source file (BATCH_SMALL tests or fewer,
# under no lock) share an entry named "A+B+C", up to BATCH suites: a
# sanitized process of a test executable takes about 0.4 s of CPU to start
# and check for leaks, which for a suite of a few quick tests is most of its
# cost. Suites of different files never share one: what one file's tests
# leave in process-wide state (a registered screen, the shared database's
# folder) is not another file's to expect.
#
# With OWN_NET (a runner, cmake/helpers.cmake) the fixed-port suites run
# through it, each in a network namespace of its own, without the lock.
#
# The live-peer suites take a slot of their resource (LIVE_PEERS_PROPERTY,
# cmake/helpers.cmake) rather than a lock of their own.
#
# Inputs (-D): EXE, CTEST_FILE, CONFIG (a file setting LOCKED_<lock> lists of
# suites, LOCKS, LIVE_PEERS_PROPERTY, ISOLATED, WORKDIR, TIMEOUT,
# TEST_TIMEOUT, BATCH, BATCH_SMALL, OWN_NET).
cmake_minimum_required(VERSION 3.20)
include(${CONFIG})
include(${CMAKE_CURRENT_LIST_DIR}/test_costs.cmake)
talvex_load_test_costs()
set(listing ${CTEST_FILE}.list.json)
file(REMOVE ${listing})
execute_process(COMMAND ${EXE} --gtest_list_tests --gtest_output=json:${listing}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  file(REMOVE ${CTEST_FILE})
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${out}\n${err}")
endif()
# The listing's JSON says which file each suite's first test is in (a
# suite's name line at its depth, then its tests' file lines).
if(EXISTS ${listing})
  file(STRINGS ${listing} places REGEX "^      \"name\": |^          \"file\": ")
  set(at "")
  foreach(place IN LISTS places)
    if(place MATCHES "^      \"name\": \"(.*)\",?$")
      set(at "${CMAKE_MATCH_1}")
    elseif(at AND place MATCHES "^          \"file\": \"(.*)\",?$")
      string(REPLACE "\\/" "/" f "${CMAKE_MATCH_1}")
      set(file_${at} "${f}")
      set(at "")
    endif()
  endforeach()
  file(REMOVE ${listing})
endif()

# Bracket arguments keep any character of a name as it is.
function(_quoted out text)
  set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" out "${out}")
string(REPLACE "\n" ";" lines "${out}")
set(suite "")
set(suites "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" stripped)
  if(stripped STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^ ")
    # A suite's line ends in a dot; anything else (a main's banner) is not one.
    if(NOT stripped MATCHES "\\.$")
      set(suite "")
      continue()
    endif()
    string(REGEX REPLACE "\\.$" "" suite "${stripped}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
    set(tests_${suite} "")
  elseif(suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
    list(APPEND tests_${suite} "${stripped}")
  endif()
endforeach()

if(NOT DEFINED BATCH)
  set(BATCH 1)
endif()
if(NOT DEFINED BATCH_SMALL)
  set(BATCH_SMALL 0)
endif()

set(script "")
set(runner "")
set(batch "")
set(batch_tests 0)

# Writes one entry running the suites `entry_suites` (`entry_tests` tests in
# all) in one process, named "A+B+C"; `entry_props` are further properties.
macro(_write_entry entry_suites entry_tests entry_props)
  string(REPLACE ";" "+" joined "${entry_suites}")
  set(patterns "")
  foreach(b ${entry_suites})
    list(APPEND patterns "${b}.*")
  endforeach()
  string(REPLACE ";" ":" patterns "${patterns}")
  _quoted(name "${joined}")
  _quoted(filter "--gtest_filter=${patterns}")
  # A suite's tests share its process; the time-out grows with them.
  math(EXPR t "${TEST_TIMEOUT} + ${entry_tests} * 30")
  if(t GREATER TIMEOUT)
    set(t ${TIMEOUT})
  endif()
  string(APPEND script "add_test(${name} ${runner}${EXE} ${filter})\n")
  string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${WORKDIR} TIMEOUT ${t}${entry_props})\n")
endmacro()

# Writes the entry of the suites gathered in `batch`.
macro(_flush_batch)
  if(batch)
    string(REPLACE ";" "+" joined "${batch}")
    talvex_test_cost(cost "${joined}" ${batch_tests})
    _write_entry("${batch}" ${batch_tests} " COST ${cost}")
    set(batch "")
    set(batch_tests 0)
  endif()
endmacro()

foreach(suite IN LISTS suites)
  # The lock lists hold suites as their sources write them; a parameterised
  # suite runs as "Inst/Suite", a typed one as "Suite/0".
  string(REGEX REPLACE "/[0-9]+$" "" written "${suite}")
  string(REGEX REPLACE "^[^/]*/" "" written "${written}")
  set(lock "")
  foreach(l IN LISTS LOCKS)
    if(written IN_LIST LOCKED_${l})
      set(lock ${l})
    endif()
  endforeach()
  if(NOT lock AND NOT suite IN_LIST ISOLATED AND count_${suite} LESS_EQUAL BATCH_SMALL
     AND BATCH GREATER 1 AND DEFINED file_${suite})
    if(batch AND NOT batch_file STREQUAL file_${suite})
      _flush_batch()
    endif()
    set(batch_file "${file_${suite}}")
    list(APPEND batch "${suite}")
    math(EXPR batch_tests "${batch_tests} + ${count_${suite}}")
    list(LENGTH batch n)
    if(n GREATER_EQUAL BATCH)
      _flush_batch()
    endif()
    continue()
  endif()
  set(props "")
  set(runner "")
  # The locked suites are the longest chains of a run, one after the other:
  # they start before all else. Every other entry starts by its own length,
  # the longest first, flows among the rest: had the flows all come first,
  # the run would have begun with every slot waiting on a program and its
  # peers (a third of the two cores stood idle for its first quarter of an
  # hour) and ended with the busy suites crowding each other. A fixed-port
  # entry not yet timed counts as half a minute, a flow's usual length.
  set(first 0)
  set(untimed 1)
  if(lock STREQUAL "fixed_ports" AND OWN_NET)
    _quoted(runner "${OWN_NET}")
    string(APPEND runner " ")
    # One slot each, the flows (their program and X server mostly wait on
    # peers and timers) and the suites that serve streams beside their peers
    # alike. CTest reserves no slots: an entry asking for two starts only
    # when two are free at once, which, with one-slot entries filling every
    # slot that frees, was not until the run's end, where these suites then
    # ran two or three at a time with the cores mostly idle.
    string(APPEND props " PROCESSORS 1")
    set(untimed 30)
  elseif(lock STREQUAL "live_peers" AND LIVE_PEERS_PROPERTY)
    string(REPLACE ";" " " live_peers_props "${LIVE_PEERS_PROPERTY}")
    string(APPEND props " ${live_peers_props}")
    set(first 100000)
  elseif(lock)
    string(APPEND props " RESOURCE_LOCK ${lock}")
    set(first 100000)
  endif()
  if(suite IN_LIST ISOLATED)
    foreach(t IN LISTS tests_${suite})
      _quoted(name "${suite}.${t}")
      _quoted(filter "--gtest_filter=${suite}.${t}")
      talvex_test_cost(cost "${suite}.${t}" ${untimed})
      math(EXPR cost "${first} + ${cost}")
      string(APPEND script "add_test(${name} ${runner}${EXE} ${filter})\n")
      string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${WORKDIR} TIMEOUT ${TEST_TIMEOUT}${props} COST ${cost})\n")
    endforeach()
  else()
    if(untimed GREATER count_${suite})
      set(untimed_suite ${untimed})
    else()
      set(untimed_suite ${count_${suite}})
    endif()
    talvex_test_cost(cost "${suite}" ${untimed_suite})
    math(EXPR cost "${first} + ${cost}")
    _write_entry("${suite}" ${count_${suite}} "${props} COST ${cost}")
  endif()
  set(runner "")
endforeach()
_flush_batch()
file(WRITE ${CTEST_FILE} "${script}")
