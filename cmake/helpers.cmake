include(${CMAKE_CURRENT_LIST_DIR}/test_costs.cmake)

# talvex_test_flags(<target>): what every test executable is compiled with.
# The shared precompiled header (talvex_test_pch) is only taken by a target
# compiled exactly as it was, so these stay the same for all of them.
# In the AddressSanitizer tree the tests' own files are compiled without
# UndefinedBehaviorSanitizer: its checks in their assertions doubled the
# tests' code and made nine tenths of their static data, which every test
# process maps and the leak check scans at its exit. The code under test
# keeps every check (an inline function of a header that a test calls too
# may be linked in the test's copy, unchecked); AddressSanitizer stays on
# throughout. On two cores this took two minutes off the build and a
# twentieth of a second off each test process.
function(talvex_test_flags target)
  target_compile_definitions(${target} PRIVATE
    TALVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TALVEX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(TALVEX_SANITIZE AND NOT TALVEX_SANITIZE STREQUAL "thread")
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

# Precompiled headers: the standard headers (cmake/pch/common.h) for every
# library, and those plus GoogleTest (cmake/pch/tests.h) for every test
# executable. Each is precompiled once, by a holder target, and the others
# reuse it: parsing is half of what compiling a file costs here, and one
# precompiled header weighs 85 MB. A file compiled with other flags than its
# holder (a definition of its own) falls back to reading the headers.
option(TALVEX_PCH "Precompile the common headers" ON)
if(TALVEX_PCH)
  add_library(talvex_lib_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/holder.cpp)
  target_precompile_headers(talvex_lib_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/common.h)
endif()
# Qt's targets compile position independent code, which a header
# precompiled without it cannot serve: the screens' libraries (marked with
# the property TALVEX_QT) and their tests (talvex_add_tests with MAIN) share
# headers of their own.
if(TALVEX_PCH)
  add_library(talvex_qt_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/holder.cpp)
  target_link_libraries(talvex_qt_pch PRIVATE Qt6::Widgets Qt6::OpenGLWidgets)
  target_precompile_headers(talvex_qt_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/qt.h)
endif()
if(TALVEX_PCH AND TALVEX_TESTS)
  add_executable(talvex_qt_test_pch ${PROJECT_SOURCE_DIR}/cmake/pch/holder.cpp)
  target_link_libraries(talvex_qt_test_pch PRIVATE GTest::gmock GTest::gtest_main Qt6::Widgets
                        Qt6::OpenGLWidgets)
  # QtTest's headers without its target's definitions: it names each test's
  # own folder (QT_TESTCASE_BUILDDIR), which no shared header can carry.
  target_include_directories(talvex_qt_test_pch PRIVATE
                             $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  talvex_test_flags(talvex_qt_test_pch)
  target_precompile_headers(talvex_qt_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/qt_tests.h)
  # The same for the screens' tests compiled for a group's executable
  # (talvex_test_group): position independent as a library, not as an
  # executable, which a precompiled header must match.
  add_library(talvex_qt_test_obj_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/holder.cpp)
  target_link_libraries(talvex_qt_test_obj_pch PRIVATE GTest::gmock GTest::gtest Qt6::Widgets
                        Qt6::OpenGLWidgets)
  target_include_directories(talvex_qt_test_obj_pch PRIVATE
                             $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  talvex_test_flags(talvex_qt_test_obj_pch)
  target_precompile_headers(talvex_qt_test_obj_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/qt_tests.h)
endif()
if(TALVEX_PCH AND TALVEX_TESTS)
  add_executable(talvex_test_pch ${PROJECT_SOURCE_DIR}/cmake/pch/holder.cpp)
  target_link_libraries(talvex_test_pch PRIVATE GTest::gmock GTest::gtest_main)
  talvex_test_flags(talvex_test_pch)
  target_precompile_headers(talvex_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/tests.h)
endif()

# talvex_precompile_libraries(<dir>): every C++ library defined under <dir>
# reuses the libraries' precompiled header; generated gSOAP code keeps its
# own include order.
function(talvex_precompile_libraries dir)
  if(NOT TALVEX_PCH)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(qt ${t} TALVEX_QT)
    # A target with a header of its own (a holder, a group's tests) keeps it.
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(reused ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reused)
      continue()
    endif()
    if(type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$"
       AND NOT t MATCHES "^(sdk_soap|sdk_soap_objs|vextal_soap_gen|talvex_lib_pch|talvex_qt_pch)$")
      if(qt)
        target_precompile_headers(${t} REUSE_FROM talvex_qt_pch)
      else()
        target_precompile_headers(${t} REUSE_FROM talvex_lib_pch)
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    talvex_precompile_libraries(${d})
  endforeach()
endfunction()

# Unity builds (TALVEX_UNITY, on by default): CMake compiles each target's
# sources in batches of TALVEX_UNITY_BATCH, every batch one translation unit
# that includes its files one after the other. A file is unity-safe when
# - what it declares at file scope (helpers, constants, fixtures, even in an
#   anonymous namespace or `static`: a batch shares one) has a name no other
#   file of its target uses,
# - it has no `using namespace` at file scope (it would reach the next file),
# - it leaves no macro of its own defined (#undef it), nor a shared one
#   (SDK_LOG_FILE, PLAYER_LOG_FILE) changed, at its end.
# A file not yet safe is named in cmake/unity_apart.txt, which compiles it
# on its own (SKIP_UNITY_BUILD_INCLUSION); one made safe leaves the list.
# The batches reuse the precompiled headers as single files do (same flags);
# ccache keys a batch on all its files.
#
# talvex_compile_apart(<dir> <list file>): marks, in every target defined
# under <dir>, the sources the list file names (one path from the source
# root a line, # comments) to be compiled on their own.
function(talvex_compile_apart dir list)
  if(NOT TALVEX_UNITY)
    return()
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  # A name left behind by a file that moved would, unnoticed, put the file
  # back into a batch under its new name.
  file(STRINGS ${list} lines REGEX "^[^#]")
  set(apart "")
  foreach(l ${lines})
    string(STRIP "${l}" l)
    if(l AND NOT EXISTS ${PROJECT_SOURCE_DIR}/${l})
      message(FATAL_ERROR "cmake/unity_apart.txt names ${l}, which is not there (moved or gone?)")
    endif()
    if(l)
      list(APPEND apart ${PROJECT_SOURCE_DIR}/${l})
    endif()
  endforeach()
  _talvex_compile_apart(${dir} "${apart}")
endfunction()

function(_talvex_compile_apart dir apart)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(srcs ${t} SOURCES)
    get_target_property(sdir ${t} SOURCE_DIR)
    foreach(s ${srcs})
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${sdir} NORMALIZE OUTPUT_VARIABLE abs)
      if(abs IN_LIST apart)
        set_source_files_properties(${abs} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    _talvex_compile_apart(${d} "${apart}")
  endforeach()
endfunction()

# The suites that bind the SDK's fixed server ports could only run one at a
# time; the flows among them, most of which wait on a program and its peers,
# made that chain the run's longest. Where the tests may make a network
# namespace (root, as CI runs them), each such suite runs in one of its own
# (testsupport/own_net.sh) instead of under the lock. Each counts as one of
# the run's slots (cmake/talvex_suites.cmake, and talvex_fixed_ports_test
# below). TALVEX_OWN_NET=OFF keeps the lock.
set(TALVEX_OWN_NET AUTO CACHE STRING "Fixed-port suites in network namespaces of their own (AUTO, ON, OFF)")
set(TALVEX_OWN_NET_RUNNER "")
if(TALVEX_TESTS AND NOT TALVEX_OWN_NET STREQUAL "OFF")
  set(_own_net ${CMAKE_CURRENT_LIST_DIR}/../testsupport/own_net.sh)
  get_filename_component(_own_net ${_own_net} ABSOLUTE)
  execute_process(COMMAND ${_own_net} true RESULT_VARIABLE _own_net_rc OUTPUT_QUIET ERROR_QUIET
                  TIMEOUT 20)
  if(_own_net_rc EQUAL 0)
    set(TALVEX_OWN_NET_RUNNER ${_own_net})
  elseif(TALVEX_OWN_NET STREQUAL "ON")
    message(FATAL_ERROR "TALVEX_OWN_NET=ON, but no network namespace could be made here")
  endif()
endif()

# The live-peer suites (LOCKED, below) take one slot each of a CTest
# resource of TALVEX_LIVE_PEER_SLOTS slots: one after the other they were
# the run's longest chain, as long on two cores as all the rest of the run
# beside them, while each of them mostly waits on its peers' real-time
# pacing. Two at once still leaves their peers the processor time they
# need. The resource file is written into the build tree and named in its
# CTestTestfile, so a plain `ctest` honours it.
set(TALVEX_LIVE_PEER_SLOTS 2 CACHE STRING "Live-peer test suites run at once")
set(TALVEX_LIVE_PEERS_PROPERTY RESOURCE_GROUPS live_peers:1)
if(TALVEX_TESTS)
  set(CTEST_RESOURCE_SPEC_FILE ${PROJECT_BINARY_DIR}/ctest_resources.json)
  file(WRITE ${CTEST_RESOURCE_SPEC_FILE}
       "{\"version\": {\"major\": 1, \"minor\": 0},\n"
       " \"local\": [{\"live_peers\": [{\"id\": \"0\", \"slots\": ${TALVEX_LIVE_PEER_SLOTS}}]}]}\n")
endif()

# talvex_fixed_ports_test(<name>): an add_test entry of a flow (a program
# driven beside its peers) that binds the fixed ports, its command written
# with TALVEX_OWN_NET_COMMAND in front.
set(TALVEX_OWN_NET_COMMAND ${TALVEX_OWN_NET_RUNNER})
function(talvex_fixed_ports_test name)
  if(TALVEX_OWN_NET_RUNNER)
    set_tests_properties(${name} PROPERTIES PROCESSORS 1)
  else()
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK fixed_ports)
  endif()
  # By its length, as the fixed-port suites start (cmake/talvex_suites.cmake).
  talvex_test_cost(cost ${name} 30)
  set_tests_properties(${name} PROPERTIES COST ${cost})
endfunction()

# talvex_add_tests(<prefix> GLOBS <glob...> LIBS <libs...>
#                  [LOCKED <stem...>] [PORT_LOCKED <stem...>] [LAB_LOCKED <stem...>]
#                  [ISOLATED <suite...>] [MAIN <lib>] [GROUP <group>])
# One executable per library, <prefix>_tests, holding all its *_test.cpp
# files: a few dozen links instead of several hundred, each of them as large
# as the library. With GROUP <group>, <prefix>_tests is an object library
# whose objects the group's executable links (talvex_test_group, below). Every test suite becomes its own CTest entry and runs in
# one process, so that `ctest -j` spreads them over the cores and `ctest -R`
# picks one by its suite's name, while a sanitized process's start and leak
# check are paid once a suite instead of once a test; neighbouring small
# suites of one file share an entry (TALVEX_TEST_BATCH, cmake/talvex_suites.cmake). The suites named in
# ISOLATED (suite names) keep one entry and one process per test: their tests
# leave state behind that the next one must not see. The tests of the files named in LOCKED (stems) share one
# resource of TALVEX_LIVE_PEER_SLOTS slots (above): they drive live peers
# (GStreamer, ffmpeg senders) and real-time pacing, so only a few run at
# once instead of crowding each other off their clocks. The tests of the files named in PORT_LOCKED share another
# lock: they bind the SDK's fixed server port ranges (55000.., 52000..,
# 57000..), which only one process can hold. The tests of the files named
# in LAB_LOCKED (the network-namespace labs: NAT, STUN and discovery) share
# a third: one lab at a time, each on links of its own, so a lab runs beside
# a live-peer test instead of lengthening that chain. A lock is given by test
# suite: the suites a locked file defines are read from it. Locked tests
# start first (COST): a few at a time, they are the longest chains of the run.
# MAIN names a library holding main() in place of GoogleTest's (the screen
# tests' main makes the QApplication first).
function(talvex_add_tests prefix)
  cmake_parse_arguments(T "" "MAIN;GROUP" "GLOBS;LIBS;LOCKED;PORT_LOCKED;LAB_LOCKED;ISOLATED" ${ARGN})
  if(NOT TALVEX_TESTS)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${T_GLOBS})
  if(NOT srcs)
    return()  # the glob is checked again at every build: the first test file adds it
  endif()
  set(name ${prefix}_tests)
  if(T_GROUP)
    get_property(group_main GLOBAL PROPERTY TALVEX_TEST_GROUP_${T_GROUP}_MAIN)
    if(NOT "${group_main}" STREQUAL "${T_MAIN}")
      message(FATAL_ERROR "${name}: its MAIN (${T_MAIN}) is not its group's (${group_main})")
    endif()
    # The group's executable links these objects, compiled in batches of
    # their own as an executable of their own would be.
    add_library(${name} OBJECT ${srcs})
    target_link_libraries(${name} PRIVATE ${T_LIBS} test_support ${T_MAIN} GTest::gmock GTest::gtest)
    target_link_libraries(${T_GROUP}_tests PRIVATE ${name} ${T_LIBS})
  else()
    add_executable(${name} ${srcs})
    if(T_MAIN)
      target_link_libraries(${name} PRIVATE ${T_LIBS} test_support ${T_MAIN} GTest::gmock GTest::gtest)
    else()
      target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gmock GTest::gtest_main)
    endif()
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TALVEX_TEST_UNITY_BATCH})
  talvex_test_flags(${name})
  if(TALVEX_PCH AND T_MAIN AND T_GROUP)
    target_precompile_headers(${name} REUSE_FROM talvex_qt_test_obj_pch)
  elseif(TALVEX_PCH AND T_MAIN)
    target_precompile_headers(${name} REUSE_FROM talvex_qt_test_pch)
  elseif(TALVEX_PCH)
    target_precompile_headers(${name} REUSE_FROM talvex_test_pch)
  endif()

  set(live_peers "")
  set(fixed_ports "")
  set(labs "")
  foreach(src ${srcs})
    get_filename_component(stem ${src} NAME_WE)
    if(stem IN_LIST T_LOCKED)
      _talvex_add_suites_of(${src} live_peers)
    endif()
    if(stem IN_LIST T_PORT_LOCKED)
      _talvex_add_suites_of(${src} fixed_ports)
    endif()
    if(stem IN_LIST T_LAB_LOCKED)
      _talvex_add_suites_of(${src} labs)
    endif()
  endforeach()
  if(T_GROUP)
    foreach(list live_peers fixed_ports labs)
      set_property(GLOBAL APPEND PROPERTY TALVEX_TEST_GROUP_${T_GROUP}_${list} ${${list}})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY TALVEX_TEST_GROUP_${T_GROUP}_isolated ${T_ISOLATED})
  else()
    _talvex_test_entries(${name} "${live_peers}" "${fixed_ports}" "${labs}" "${T_ISOLATED}")
  endif()
endfunction()

# talvex_probe(<name> <source> LIBS <lib...>)
# A program a test starts (a lab's other side, a process that crashes). One
# executable, testsupport/talvex_probes, holds them all; a link <name> in the
# calling folder's build folder starts it as that program
# (testsupport/probe_main.cpp). Apart, each held nearly all it links:
# 60-140 MB apiece under the sanitizers.
function(talvex_probe name src)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  if(NOT TARGET talvex_probes)
    message(FATAL_ERROR "talvex_probe(${name}): the probes' executable is made with the tests")
  endif()
  target_sources(talvex_probes PRIVATE ${src})
  # Its main() becomes the probe's entry.
  set_source_files_properties(${src} TARGET_DIRECTORY talvex_probes PROPERTIES
                              COMPILE_DEFINITIONS main=talvex_probe_${name})
  target_link_libraries(talvex_probes PRIVATE ${P_LIBS})
  set_property(GLOBAL APPEND PROPERTY TALVEX_PROBES ${name})
  file(CREATE_LINK ${PROJECT_BINARY_DIR}/testsupport/talvex_probes ${CMAKE_CURRENT_BINARY_DIR}/${name}
       SYMBOLIC)
endfunction()

function(_talvex_write_probes)
  get_property(names GLOBAL PROPERTY TALVEX_PROBES)
  set(text "")
  foreach(n ${names})
    string(APPEND text "TALVEX_PROBE(${n})\n")
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/testsupport/talvex_probes.inc CONTENT "${text}")
endfunction()

# talvex_test_group(<group> [MAIN <lib>])
# One executable, <group>_tests, for the tests of several libraries
# (talvex_add_tests ... GROUP <group>). The screens' and the models' tests
# each link nearly the whole app and SDK: as one executable a group is
# linked once instead of once per library, which was most of a sanitized
# tree's size and a good part of its two-core build. Each library's tests
# still compile as a target of their own, in the batches they had; their
# suites keep their CTest entries and locks.
function(talvex_test_group group)
  cmake_parse_arguments(G "" "MAIN" "" ${ARGN})
  if(NOT TALVEX_TESTS)
    return()
  endif()
  set_property(GLOBAL PROPERTY TALVEX_TEST_GROUP_${group}_MAIN "${G_MAIN}")
  add_executable(${group}_tests)
  set_target_properties(${group}_tests PROPERTIES LINKER_LANGUAGE CXX)
  if(G_MAIN)
    target_link_libraries(${group}_tests PRIVATE test_support ${G_MAIN} GTest::gmock GTest::gtest)
  else()
    target_link_libraries(${group}_tests PRIVATE test_support GTest::gmock GTest::gtest_main)
  endif()
  # The entries need every member's locks: written once all are known.
  # (A deferred call reads its arguments when it runs: the name goes in now.)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _talvex_finish_test_group ${group})")
endfunction()

function(_talvex_finish_test_group group)
  foreach(list live_peers fixed_ports labs isolated)
    get_property(${list} GLOBAL PROPERTY TALVEX_TEST_GROUP_${group}_${list})
  endforeach()
  _talvex_test_entries(${group}_tests "${live_peers}" "${fixed_ports}" "${labs}" "${isolated}")
endfunction()

# Writes the CTest entries of the test executable <name>: one per suite, with
# the suites' locks and the isolated suites' one entry per test.
function(_talvex_test_entries name live_peers fixed_ports labs isolated)
  foreach(s ${live_peers} ${fixed_ports} ${labs})
    set(held 0)
    foreach(lock live_peers fixed_ports labs)
      if(s IN_LIST ${lock})
        math(EXPR held "${held} + 1")
      endif()
    endforeach()
    if(held GREATER 1)
      message(FATAL_ERROR "${name}: suite ${s} is under two test locks; a test takes one")
    endif()
  endforeach()
  get_target_property(bindir ${name} BINARY_DIR)
  # One CTest entry per suite, written when the executable is built.
  set(config ${bindir}/${name}_suites_config.cmake)
  set(ctest_file ${bindir}/${name}_suites.cmake)
  set(text "set(WORKDIR [==[${PROJECT_BINARY_DIR}]==])\nset(TIMEOUT 900)\nset(TEST_TIMEOUT 300)\n")
  string(APPEND text "set(LOCKS live_peers fixed_ports labs)\n")
  foreach(lock live_peers fixed_ports labs)
    string(APPEND text "set(LOCKED_${lock} [==[${${lock}}]==])\n")
  endforeach()
  string(APPEND text "set(LIVE_PEERS_PROPERTY [==[${TALVEX_LIVE_PEERS_PROPERTY}]==])\n")
  string(APPEND text "set(ISOLATED [==[${isolated}]==])\n")
  string(APPEND text "set(OWN_NET [==[${TALVEX_OWN_NET_RUNNER}]==])\n")
  string(APPEND text "set(BATCH ${TALVEX_TEST_BATCH})\nset(BATCH_SMALL ${TALVEX_TEST_BATCH_SMALL})\n")
  file(GENERATE OUTPUT ${config} CONTENT "${text}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${name}> -D CTEST_FILE=${ctest_file}
            -D CONFIG=${config} -P ${PROJECT_SOURCE_DIR}/cmake/talvex_suites.cmake
    VERBATIM)
  # A changed lock or isolation list, or cost table, writes the entries again.
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${config}
                                              ${PROJECT_SOURCE_DIR}/cmake/talvex_suites.cmake
                                              ${PROJECT_SOURCE_DIR}/cmake/test_costs.txt)
  set(include_file ${bindir}/${name}_include.cmake)
  file(WRITE ${include_file}
       "if(EXISTS [==[${ctest_file}]==])\n  include([==[${ctest_file}]==])\n"
       "else()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  get_target_property(srcdir ${name} SOURCE_DIR)
  set_property(DIRECTORY ${srcdir} APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Appends to the list <var> the suites the test file <src> defines; CMake
# configures again when the file changes.
function(_talvex_add_suites_of src var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  file(READ ${src} text)
  string(REGEX MATCHALL "\n(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(([A-Za-z0-9_]+)," found "\n${text}")
  set(suites ${${var}})
  foreach(f ${found})
    string(REGEX REPLACE ".*\\(([A-Za-z0-9_]+),$" "\\1" suite "${f}")
    list(APPEND suites ${suite})
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${var} ${suites} PARENT_SCOPE)
endfunction()

# A GoogleTest filter that matches every test of the given suites, plain,
# typed ("Suite/0.Name") or value-parameterised ("Inst/Suite.Name/0").
function(_talvex_suite_filter out)
  set(parts "")
  foreach(s ${ARGN})
    list(APPEND parts "${s}.*" "${s}/*" "*/${s}.*")
  endforeach()
  list(JOIN parts ":" joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

# talvex_layer(<target> <folder>...)
# Gives <target> an include root of its own that holds only <folder>s (links
# to the source folders, e.g. "sdk/zeze"). A target sees the folders of its
# own root and of the targets it links, and nothing else, so an include that
# runs up to a folder the target does not link fails with "file not found":
# the arrows of docs/ARCHITECTURE.md are checked by the compiler. Never add
# the source root itself to a library's include path. A <folder> may name a
# single file, for a folder whose other files belong to other layers.
#
# Two checks keep the arrows whole, both set up once configuring is done:
# - configuring fails when a <folder> holds (or is) a folder of another
#   layer that <target> does not link: a library's root would show a layer
#   beside or above it (_talvex_check_layer_roots);
# - the target `layer_check` (not part of `all`) links each library alone,
#   with only the libraries it declares, and fails on a call to a function
#   that only a library above it defines (_talvex_add_layer_links).
function(talvex_layer target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  # A link an earlier configuring made for a folder no longer named (one
  # that moved) would keep showing it in a kept tree; the links themselves
  # go, never what they point to.
  file(GLOB_RECURSE present LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  foreach(entry ${present})
    if(IS_SYMLINK ${root}/${entry} AND NOT entry IN_LIST ARGN)
      file(REMOVE ${root}/${entry})
    endif()
  endforeach()
  foreach(folder ${ARGN})
    set(link ${root}/${folder})
    # A folder shown whole that an earlier configuring showed file by file
    # is still a real folder of (removed) links here: it gives way.
    if(IS_DIRECTORY ${link} AND NOT IS_SYMLINK ${link})
      file(REMOVE_RECURSE ${link})
    endif()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${link})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
  set_property(GLOBAL APPEND PROPERTY TALVEX_LAYERS ${target})
  set_property(GLOBAL APPEND PROPERTY TALVEX_LAYER_FOLDERS_${target} ${ARGN})
  get_property(deferred GLOBAL PROPERTY TALVEX_LAYER_CHECKS_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY TALVEX_LAYER_CHECKS_DEFERRED ON)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _talvex_check_layers)
  endif()
endfunction()

# Sets <out> to the targets <target> links itself, privately or publicly.
# Imported targets (system packages) are left out: they hold no layer.
function(_talvex_direct_links target out)
  get_target_property(type ${target} TYPE)
  set(direct "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(l ${target} LINK_LIBRARIES)
    if(l)
      list(APPEND direct ${l})
    endif()
  endif()
  get_target_property(l ${target} INTERFACE_LINK_LIBRARIES)
  if(l)
    list(APPEND direct ${l})
  endif()
  set(links "")
  foreach(item ${direct})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET "${item}")
      continue()
    endif()
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported)
      list(APPEND links ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Sets <out> to every target <target> links, directly or through others.
function(_talvex_links_below target out)
  get_property(known GLOBAL PROPERTY TALVEX_BELOW_${target} SET)
  if(known)
    get_property(below GLOBAL PROPERTY TALVEX_BELOW_${target})
    set(${out} ${below} PARENT_SCOPE)
    return()
  endif()
  # A cycle would recurse for ever; mark the target as being visited.
  set_property(GLOBAL PROPERTY TALVEX_BELOW_${target} "")
  _talvex_direct_links(${target} direct)
  set(below "")
  foreach(item ${direct})
    list(APPEND below ${item})
    _talvex_links_below(${item} more)
    list(APPEND below ${more})
  endforeach()
  list(REMOVE_DUPLICATES below)
  set_property(GLOBAL PROPERTY TALVEX_BELOW_${target} "${below}")
  set(${out} ${below} PARENT_SCOPE)
endfunction()

function(_talvex_check_layers)
  _talvex_check_layer_roots()
  _talvex_add_layer_links()
endfunction()

# A library's include root may show its own folders and the folders of
# layers below it, never a folder that holds a layer beside or above it.
function(_talvex_check_layer_roots)
  get_property(layers GLOBAL PROPERTY TALVEX_LAYERS)
  list(REMOVE_DUPLICATES layers)
  set(errors "")
  foreach(t ${layers})
    _talvex_links_below(${t} below)
    get_property(mine GLOBAL PROPERTY TALVEX_LAYER_FOLDERS_${t})
    foreach(u ${layers})
      if(u STREQUAL t OR u IN_LIST below)
        continue()
      endif()
      get_property(theirs GLOBAL PROPERTY TALVEX_LAYER_FOLDERS_${u})
      foreach(f ${mine})
        foreach(g ${theirs})
          string(FIND "${g}/" "${f}/" at)
          if(at EQUAL 0)
            list(APPEND errors "  ${t} shows ${f}/, which holds ${g}/ of ${u}, a layer it does not link")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n" text)
    message(FATAL_ERROR "An include root exposes a layer beside or above its library "
                        "(give the library a folder of its own that holds no such layer):\n${text}")
  endif()
endfunction()

# layer_check: one link per library, of the library whole and, besides it,
# only what the library declares. A function the library calls but only a
# library above it defines stays undefined there, and that link fails; in
# the test executables the call would have been met by the higher library
# they happen to link as well. A call up through a hook (a pointer the higher
# layer installs) links, as it should.
# Only the link's verdict is wanted: it keeps every section (a section no
# one reaches is still read for what it calls), writes neither symbols nor
# debug information, and the executable is emptied once linked, so the
# check leaves an empty file per library instead of a sanitized executable
# of up to 300 MB (85 of them, 5.8 GB, in a Debug tree). An empty file newer
# than what it was linked from is up to date for ninja, so an unchanged
# library is not linked again.
# The target also runs the include check (cmake/include_check.py): a quoted
# include that climbs out with ".." or is found beside its file in another
# library's folder gets round the include roots, which the link cannot see
# when what it brings is a type, a constant or inline code; and it checks the
# "uses" column of docs/ARCHITECTURE.md's folder table against the links.
function(_talvex_add_layer_links)
  get_property(layers GLOBAL PROPERTY TALVEX_LAYERS)
  list(REMOVE_DUPLICATES layers)
  set(main ${PROJECT_BINARY_DIR}/layer_check/main.cpp)
  file(CONFIGURE OUTPUT ${main} CONTENT "int main() { return 0; }\n")
  if(NOT TARGET layer_check)
    add_custom_target(layer_check)
  endif()
  foreach(t ${layers})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC|SHARED)_LIBRARY$")
      continue()
    endif()
    set(check layer_check_${t})
    add_executable(${check} EXCLUDE_FROM_ALL ${main})
    if(type STREQUAL "STATIC_LIBRARY")
      target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${t}>")
    else()
      target_link_libraries(${check} PRIVATE ${t})
      target_link_options(${check} PRIVATE LINKER:--no-allow-shlib-undefined)
    endif()
    target_link_options(${check} PRIVATE LINKER:--no-gc-sections LINKER:--strip-all)
    add_custom_command(TARGET ${check} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E rm -f $<TARGET_FILE:${check}>
      COMMAND ${CMAKE_COMMAND} -E touch $<TARGET_FILE:${check}>
      VERBATIM)
    add_dependencies(layer_check ${check})
  endforeach()
  _talvex_add_include_check(${layers})
endfunction()

# include_check (run by layer_check): the libraries' folders as
# talvex_layer() gave them, one "<library>\t<folder>" line each, read by
# cmake/include_check.py over every C and C++ file of the source tree; and,
# in a project with a docs/ARCHITECTURE.md, the libraries' links, which the
# script holds that doc's "uses" column to (read at each check, so an edited
# table needs no configuring).
function(_talvex_add_include_check)
  find_program(TALVEX_PYTHON3 python3 REQUIRED)
  set(text "")
  foreach(t ${ARGN})
    get_property(folders GLOBAL PROPERTY TALVEX_LAYER_FOLDERS_${t})
    foreach(f ${folders})
      string(APPEND text "${t}\t${f}\n")
    endforeach()
  endforeach()
  set(list ${PROJECT_BINARY_DIR}/layer_check/include_layers.txt)
  file(CONFIGURE OUTPUT ${list} CONTENT "${text}" @ONLY)
  set(uses "")
  set(doc ${PROJECT_SOURCE_DIR}/docs/ARCHITECTURE.md)
  if(EXISTS ${doc})
    set(links ${PROJECT_BINARY_DIR}/layer_check/links.txt)
    _talvex_write_links(${links} ${ARGN})
    set(uses --links ${links} --doc ${doc})
    if(NOT TALVEX_TESTS)
      # The rows of the tests' libraries (app/flows) name what is not built.
      list(APPEND uses --without-tests)
    endif()
  endif()
  get_filename_component(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/include_check.py ABSOLUTE)
  add_custom_target(include_check
    COMMAND ${TALVEX_PYTHON3} ${script} --source ${PROJECT_SOURCE_DIR} --layers ${list} ${uses}
    COMMENT "Checking that quoted includes keep to the include roots and the \"uses\" column to the links"
    VERBATIM)
  add_dependencies(layer_check include_check)
endfunction()

# The links the "uses" column of docs/ARCHITECTURE.md's folder table is
# checked against (cmake/include_check.py --links): one line per library of
# ours, "<library>\t<library>..." with the libraries of ours it links itself.
# Ours are the layers (<layer>..., from talvex_layer()) and the targets that
# link one, directly or through others (player, sdk_runtime, app_program,
# talvex_app); a target that links none (mbedtls_all, sdk_soap, Qt's
# resources) wraps outside code, as a system package does, and the column
# leaves it out.
function(_talvex_write_links file)
  _talvex_all_targets(${PROJECT_SOURCE_DIR} targets)
  set(ours ${ARGN})
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY" OR t IN_LIST ours)
      continue()
    endif()
    _talvex_links_below(${t} below)
    foreach(l ${below})
      if(l IN_LIST ARGN)
        list(APPEND ours ${t})
        break()
      endif()
    endforeach()
  endforeach()
  set(text "")
  foreach(t ${ours})
    _talvex_direct_links(${t} links)
    set(mine "")
    foreach(l ${links})
      if(l IN_LIST ours)
        list(APPEND mine ${l})
      endif()
    endforeach()
    list(JOIN mine " " mine)
    string(APPEND text "${t}\t${mine}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()

# Sets <out> to every target defined in <dir> and the folders below it.
function(_talvex_all_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    _talvex_all_targets(${d} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
