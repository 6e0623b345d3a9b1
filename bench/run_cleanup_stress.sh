#!/usr/bin/env bash
# TALVEX_Init / TALVEX_Cleanup under load, many rounds, under AddressSanitizer
# and under ThreadSanitizer: the test CleanupRace.* of sdk_tests
# (sdk/api/talvex_cleanup_race_test.cpp: each round a login with its alarm
# subscription, alarms posted and logins running, 16 live views playing from
# GStreamer's RTSP server when TALVEX_Cleanup runs), with its round count
# raised through TALVEX_CLEANUP_ROUNDS. A developer's check, not CI's (CI runs
# the test's few default rounds).
#
#   bench/run_cleanup_stress.sh [ROUNDS]      default 200
#
# STRESS_SANITIZERS chooses the trees (default "asan tsan"; asan is build-asan,
# tsan $TSAN_BUILD_DIR, default build-tsan, both built by
# bench/sanitizer_build.sh, only the test executable). Each run has a time
# limit, STRESS_LIMIT_S (default 120 s plus 10 s a round under ASan, 30 s a
# round under TSan); a run past it counts as a hang. Prints one verdict line
# per sanitizer (rounds, seconds, sanitizer reports, hang or test failure;
# the whole output in $WORK/<sanitizer>.log) and exits non-zero on any
# report, failure or hang.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
ROUNDS="${1:-200}"
case "$ROUNDS" in '' | *[!0-9]* | 0) echo "usage: $0 [ROUNDS]" >&2; exit 2 ;; esac
SANITIZERS="${STRESS_SANITIZERS:-asan tsan}"
WORK="${STRESS_WORK:-$(mktemp -d /tmp/cleanup_stress_XXXXXX)}"
mkdir -p "$WORK"

bash "$ROOT/scripts/install-deps.sh" >/dev/null
source "$ROOT/bench/sanitizer_build.sh"
# Named for the runtimes, which otherwise may print reports without
# function names.
SYMBOLIZER="$(command -v llvm-symbolizer || true)"

# run_one NAME SANITIZE DIR PER_ROUND_S: builds, runs, prints the verdict;
# returns non-zero on anything but a clean pass.
run_one() {
  local name="$1" sanitize="$2" dir="$3" per_round="$4"
  local log="$WORK/$name.log" limit rc=0 start secs reports verdict
  echo "== $name: building sdk_tests in $dir"
  if ! sanitizer_build "$sanitize" "$dir" sdk_tests >"$WORK/$name.build.log" 2>&1; then
    tail -30 "$WORK/$name.build.log" >&2
    echo "$name: the build failed (log: $WORK/$name.build.log)"
    return 1
  fi
  limit="${STRESS_LIMIT_S:-$((120 + ROUNDS * per_round))}"
  echo "== $name: $ROUNDS rounds (limit ${limit} s)"
  start=$(date +%s)
  # halt_on_error=0 under TSan so that one run counts every report; the
  # process still exits non-zero when it printed any.
  TALVEX_CLEANUP_ROUNDS="$ROUNDS" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1${SYMBOLIZER:+:external_symbolizer_path=$SYMBOLIZER}}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
    TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=0 second_deadlock_stack=1${SYMBOLIZER:+ external_symbolizer_path=$SYMBOLIZER}}" \
    timeout -k 10 "$limit" "$dir/sdk/sdk_tests" --gtest_filter='CleanupRace.*' \
    >"$log" 2>&1 || rc=$?
  secs=$(($(date +%s) - start))
  reports=$(grep -cE "^(==[0-9]+==)?ERROR: (Address|Leak)Sanitizer|runtime error:|^WARNING: ThreadSanitizer" "$log" || true)
  if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
    verdict="HANG (killed after $limit s)"
  elif [ "$reports" -gt 0 ]; then
    verdict="$reports sanitizer report(s)"
  elif [ "$rc" != 0 ] || ! grep -q "^\[  PASSED  \] 1 test" "$log"; then
    verdict="FAILED (exit $rc)"
  else
    verdict="no report, no hang"
  fi
  printf '%-5s rounds=%s seconds=%s reports=%s: %s (log: %s)\n' \
    "$name" "$ROUNDS" "$secs" "$reports" "$verdict" "$log"
  if [ "$reports" -gt 0 ]; then
    grep -E "^(==[0-9]+==)?ERROR: |runtime error:|^WARNING: ThreadSanitizer|^SUMMARY: " "$log" | sort | uniq -c | head -20
  fi
  [ "$verdict" = "no report, no hang" ]
}

status=0
for s in $SANITIZERS; do
  case "$s" in
    asan) run_one asan ON "${ASAN_BUILD_DIR:-$ROOT/build-asan}" 10 || status=1 ;;
    tsan) run_one tsan thread "${TSAN_BUILD_DIR:-$ROOT/build-tsan}" 30 || status=1 ;;
    *) echo "unknown sanitizer $s (asan, tsan)" >&2; exit 2 ;;
  esac
done
exit "$status"
