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
# Prints each test's verdict and every ThreadSanitizer report's kind, of the
# tests and of the programs they start (the whole reports are in
# $BUILD_DIR/tsan-reports, the tests' output in $BUILD_DIR/tsan.log); exits
# non-zero on a failed test or on any report of ours (a race made under
# code of this tree on both sides, any other report with a frame of it;
# bench/tsan_reports.awk sorts them, bench/tsan_reports_test.sh checks it).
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
# The second line: the app's facades and models that play, talk, search and
# record over the SDK (speed, pause and jump against a port's decode thread),
# the app run as a program (its own reports are read, below), the SDK's live
# and cloud calls, the cloud tunnels and their keep-alive threads, the
# players of the older SDK, and the PCM players' pumps.
PATTERN="${1:-Thread|Queue|Worker|Pool|Reaper|Cleanup|Lock|Report|Concurren|Race|Stop|MediaApiLive|LiveStreamTest|RmEngine|CloudLogin|VextalLive|LiveE2eSdk|LiveStreamsSim|NetMedia(Rtmp)?Live|CloudRelayLive|NetMediaFallback|LiveTalk|Playback.*Live|BlockPort|FilePlayTest|RecordTest|AviRecordPath|HandOver|NotifyOrder|EventServer|ZezeAlarmListener|\
^(Talvex(Live|PlaybackRules|AppAddDevice|AppHeadless)|Vms(Live|Playback)|LiveStreams|LiveCallbacks|LiveE2ePaths|VoiceIntercomTalk|StreamDefine|RecordCallbacks|RecordCapture|RecordE2e|RecordManager|SectionPicture|Mp4Model|ZQTalvexSDKSearch|MediaApi|HostilePeers|AddressLive|CloudLive|CloudTunnel|FlatCloud|SkyHaven|Libcloud|NetT2U(Live|Ports)|T2u(Bulk|Session|Transfer|EarlyLoss|Context)|StunPeers|XPlayer|XxNet|SoapLive|RtspPlay|HlsPlay|NetRecvTest|PlayerApiTest|DecodePacing|DecodeIdle|Talk$|AudioOptTest|TsPeerTest|RtmpNginxTest|RmGst|NetMediaTest|ControlTest|OnvifMedia(Flow|Live)|PcmPlayers|ShutterSound)}"
# Left out: the flows and the app's lock screens, which "Lock" and
# "Playback.*Live" also name. They run on Qt's thread pool, whose library is
# not built with ThreadSanitizer, so it reports Qt's own new/delete pairs as
# races; the threads they reach of ours are the suites above.
EXCLUDE="${TSAN_EXCLUDE:-Flow\.|LockScreensTest}"

bash "$ROOT/scripts/install-deps.sh"
source "$ROOT/bench/sanitizer_build.sh"
sanitizer_build thread "$BUILD_DIR"

SYMBOLIZER="$(command -v llvm-symbolizer || true)"
# log_path: every process writes its reports to a file of its own in
# $REPORTS (report.PID), the programs the tests start among them (the app,
# the probes), whose standard error a test may not read, or not on every
# path: the run reads them all, below, and its verdict is theirs
# (halt_on_error=0 exitcode=0: a report neither stops a process nor changes
# its status, so that a test's verdict stays its own). print_suppressions:
# each process's file ends with the rules that matched and how often, so
# that a rule that hides more than it should shows.
REPORTS="$BUILD_DIR/tsan-reports"
rm -rf "$REPORTS"
mkdir -p "$REPORTS"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=0 exitcode=0 second_deadlock_stack=1 print_suppressions=1 suppressions=$ROOT/bench/tsan.supp${SYMBOLIZER:+ external_symbolizer_path=$SYMBOLIZER}} log_path=$REPORTS/report"
cd "$BUILD_DIR"
# -V: every test's output is kept in the log.
ctest -j "$JOBS" -R "$PATTERN" -E "$EXCLUDE" -V 2>&1 | tee "$BUILD_DIR/tsan.log" |
  grep -E "^ *[0-9]+/[0-9]+ Test +#|tests passed|tests failed" || true
shopt -s nullglob
reports=("$REPORTS"/report.*)
echo "suppressions matched (count rule):"
cat /dev/null "${reports[@]}" | grep -E "^ *[0-9]+ +(race|called_from_lib):" |
  awk '{n[$2] += $1} END {for (r in n) print "  " n[r], r}' | sort -rn || true
# Each report, of every process, sorted by bench/tsan_reports.awk: a data
# race counts when both of its accesses are made under code of this tree,
# any other kind of report whatever its frames; a race one of whose
# accesses is all a library's (Qt's thread pool handing a task from its
# caller to its worker), or FFmpeg's buffer pool's between two of its own
# calls or with a thread FFmpeg started, is printed with its top frames,
# not counted.
ours=0
for r in "${reports[@]}"; do
  while IFS=$'\t' read -r kind first second; do
    if [ "$kind" = ours ]; then
      ours=$((ours + 1))
      echo "REPORT of ours: $r: $first"
    else
      echo "library's own race: $r: $first | $second"
    fi
  done < <(awk -v root="$ROOT/" -f "$ROOT/bench/tsan_reports.awk" "$r")
done
if [ "$ours" -gt 0 ]; then
  echo "$ours ThreadSanitizer reports of ours (the whole reports are in $REPORTS)"
  exit 1
fi
grep -q "100% tests passed" "$BUILD_DIR/tsan.log"
