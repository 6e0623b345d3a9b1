#!/usr/bin/env bash
# Builds the tree with ThreadSanitizer (-DTALVEX_SANITIZE=thread, in
# $BUILD_DIR, default build-tsan) and runs the tests whose names match a
# pattern: by default those of the code that hands work between threads
# (queues, workers, report and receive threads, reapers, clean-up, locks).
# A developer's check, not CI's: a TSan build is slow and some peers' own
# libraries report races of their own.
#
#   bench/run_tsan.sh                  the threaded tests
#   bench/run_tsan.sh 'RecordTest|Rm'  the tests whose names match
#
# Prints each test's verdict and every ThreadSanitizer warning line (the whole
# reports are in $BUILD_DIR/tsan.log); exits non-zero on any report.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-tsan}"
JOBS="${TALVEX_JOBS:-$(nproc)}"
# The threaded suites: hand-offs between threads, and the live, playback,
# RTMP, RTSP, talk, cloud and older-SDK paths that run a stream through them,
# with a port's block decode threads and its file play and record threads
# (the recorder's suites: a live RTSP stream recorded while the caller sets
# the port up, and the AVI files written by the record thread), and the
# event servers' hand-over of what their workers read in the order it came.
PATTERN="${1:-Thread|Queue|Worker|Pool|Reaper|Cleanup|Lock|Report|Concurren|Race|Stop|MediaApiLive|LiveStreamTest|RmEngine|CloudLogin|VextalLive|LiveE2eSdk|LiveStreamsSim|NetMedia(Rtmp)?Live|CloudRelayLive|NetMediaFallback|LiveTalk|Playback.*Live|BlockPort|FilePlayTest|RecordTest|AviRecordPath|HandOver|NotifyOrder|EventServer|ZezeAlarmListener}"
# Left out: the flows and the app's lock screens, which "Lock" and
# "Playback.*Live" also name. They run on Qt's thread pool, whose library is
# not built with ThreadSanitizer, so it reports Qt's own new/delete pairs as
# races; the threads they reach of ours are the suites above.
EXCLUDE="${TSAN_EXCLUDE:-Flow\.|LockScreensTest}"

bash "$ROOT/scripts/install-deps.sh"
source "$ROOT/bench/sanitizer_build.sh"
sanitizer_build thread "$BUILD_DIR"

SYMBOLIZER="$(command -v llvm-symbolizer || true)"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1 suppressions=$ROOT/bench/tsan.supp${SYMBOLIZER:+ external_symbolizer_path=$SYMBOLIZER}}"
cd "$BUILD_DIR"
ctest -j "$JOBS" -R "$PATTERN" -E "$EXCLUDE" --output-on-failure 2>&1 | tee "$BUILD_DIR/tsan.log" |
  grep -E "Test +#|WARNING: ThreadSanitizer|tests passed|tests failed" || true
grep -q "100% tests passed" "$BUILD_DIR/tsan.log"
