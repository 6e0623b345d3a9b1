# The seconds each CTest entry took in a clean two-core run, from
# cmake/test_costs.txt ("<entry> <seconds>" a line). CTest starts the tests
# of highest COST first; a fresh tree, as CI builds, has no times of its own
# yet, and had started its longest entries (the full-HD flows, the screenshot
# groups) last, each then running alone at the end of the run while the
# other core waited. scripts/test-costs.sh writes the table again from a
# tree's last run.
#
# talvex_load_test_costs(): sets TALVEX_COST_<entry> for each listed entry.
set(TALVEX_TEST_COSTS_FILE ${CMAKE_CURRENT_LIST_DIR}/test_costs.txt)
macro(talvex_load_test_costs)
  file(STRINGS ${TALVEX_TEST_COSTS_FILE} _talvex_cost_lines)
  foreach(_line IN LISTS _talvex_cost_lines)
    if(_line MATCHES "^([^ #]+) ([0-9]+)$")
      set("TALVEX_COST_${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
    endif()
  endforeach()
endmacro()

# talvex_test_cost(<out> <entry> <fallback>): <entry>'s measured seconds, or
# <fallback> when the table has none.
function(talvex_test_cost out entry fallback)
  if(DEFINED "TALVEX_COST_${entry}")
    set(${out} ${TALVEX_COST_${entry}} PARENT_SCOPE)
  else()
    set(${out} ${fallback} PARENT_SCOPE)
  endif()
endfunction()

# talvex_seed_test_costs(): gives a tree that has not run its tests yet the
# table as CTest's own record of them. CTest reads that record only for the
# entries without a COST of their own (those add_test makes directly: the
# screenshot groups, the tools' and fuzz entries), so these start in the
# table's order too; after a run the record is the tree's own.
function(talvex_seed_test_costs)
  set(record ${CMAKE_BINARY_DIR}/Testing/Temporary/CTestCostData.txt)
  if(EXISTS ${record})
    return()
  endif()
  file(STRINGS ${TALVEX_TEST_COSTS_FILE} lines)
  set(text "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+) ([0-9]+)$")
      string(APPEND text "${CMAKE_MATCH_1} 1 ${CMAKE_MATCH_2}\n")
    endif()
  endforeach()
  file(WRITE ${record} "${text}---\n")
endfunction()
