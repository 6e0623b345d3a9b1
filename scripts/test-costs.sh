#!/usr/bin/env bash
# Writes cmake/test_costs.txt, the seconds each CTest entry takes, from the
# last run of a tree (default build-asan): what CTest starts the longest
# entries first by in a fresh tree. Take it from a clean two-core run, the
# machine CI's budget is set for:
#   TALVEX_JOBS=2 taskset -c 0,1 scripts/test.sh && scripts/test-costs.sh
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build-asan}"
DATA="$BUILD/Testing/Temporary/CTestCostData.txt"
[ -f "$DATA" ] || { echo "test-costs.sh: no run recorded in $BUILD" >&2; exit 1; }
{
  echo "# Seconds each CTest entry took in a two-core run (scripts/test-costs.sh)."
  # Entries of a second or less keep the order their count of tests gives;
  # an entry that failed has no time worth keeping (CTest records it as one
  # to start first).
  awk '/^---/ { failed = 1; next }
       failed { bad[$1] = 1; next }
       NF == 3 && $3 >= 1.5 { t[$1] = $3 }
       END { for (n in t) if (!(n in bad)) printf "%s %d\n", n, t[n] + 0.5 }' "$DATA" | LC_ALL=C sort
} > "$ROOT/cmake/test_costs.txt"
