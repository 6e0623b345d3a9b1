#!/usr/bin/env bash
# Checks bench/tsan_reports.awk on report texts: Qt's thread pool handing
# a task from a caller of ours to its worker is the library's; a race of
# two threads of ours, and a lock-order inversion, are ours.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
SRC=/src/talvex

cat >"$WORK/report.1" <<REPORT
==================
WARNING: ThreadSanitizer: data race (pid=4242)
  Write of size 8 at 0x7b0c00001230 by thread T7:
    #0 operator delete(void*) <null> (app_screens_tests+0x10a1b2)
    #1 QThreadPoolThread::run() <null> (libQt6Core.so.6+0x1a2b3c)
    #2 QThreadPrivate::start(void*) <null> (libQt6Core.so.6+0x1b2c3d)

  Previous write of size 8 at 0x7b0c00001230 by main thread:
    #0 operator new(unsigned long) <null> (app_screens_tests+0x10a0f0)
    #1 QThreadPoolPrivate::enqueueTask(QRunnable*, int) <null> (libQt6Core.so.6+0x1a1111)
    #2 QThreadPool::start(std::function<void ()>, int) <null> (libQt6Core.so.6+0x1a2222)
    #3 ZQRootViewController::awakeFromNib() $SRC/app/shell/zq_root_view_controller.cpp:88:5 (app_screens_tests+0x5a5a5a)
    #4 main $SRC/app/shell/main.cpp:12:3 (app_screens_tests+0x4b4b4b)

  Thread T7 'Thread (pooled)' (tid=4250, running) created by main thread at:
    #0 pthread_create <null> (app_screens_tests+0x99999)
    #1 zqMakeAppWindow() $SRC/app/shell/zq_app_window.cpp:40:3 (app_screens_tests+0x5b5b5b)

SUMMARY: ThreadSanitizer: data race (libQt6Core.so.6+0x1a2b3c) in QThreadPoolThread::run()
==================
REPORT

cat >"$WORK/report.2" <<REPORT
==================
WARNING: ThreadSanitizer: data race (pid=4343)
  Write of size 4 at 0x7b0800000f00 by thread T3:
    #0 Player_SetPictureFluency $SRC/player/core/module_render.cpp:428:23 (player_tests+0x123456)
    #1 TQPlayer_SetPictureFluency $SRC/player/core/player_sdk_func.cpp:500:12 (player_tests+0x123999)

  Previous read of size 4 at 0x7b0800000f00 by thread T5:
    #0 Player_WaitForDecodeTime $SRC/player/core/module_decode.cpp:765:30 (player_tests+0x234567)
    #1 operator() <null> (libstdc++.so.6+0xd6df3)

  Location is heap block of size 4096 at 0x7b0800000000 allocated by main thread:
    #0 calloc <null> (player_tests+0x5555)
    #1 Player_AllocPort $SRC/player/core/player_manager.cpp:100:3 (player_tests+0x345678)

SUMMARY: ThreadSanitizer: data race $SRC/player/core/module_render.cpp:428:23 in Player_SetPictureFluency
==================
==================
WARNING: ThreadSanitizer: lock-order-inversion (potential deadlock) (pid=4343)
  Cycle in lock order graph: M0 (0x7b1000000010) => M1 (0x7b1000000050) => M0

  Mutex M1 acquired here while holding mutex M0 in thread T1:
    #0 pthread_mutex_lock <null> (libc.so.6+0x1234)

SUMMARY: ThreadSanitizer: lock-order-inversion (potential deadlock) (libc.so.6+0x1234)
==================
REPORT

got="$(for r in "$WORK"/report.*; do awk -v root="$SRC/" -f "$ROOT/bench/tsan_reports.awk" "$r"; done | cut -f1,2)"
want="$(printf '%s\t%s\n' \
  library "data race (pid=4242)" \
  ours "data race (pid=4343)" \
  ours "lock-order-inversion (potential deadlock) (pid=4343)")"
if [ "$got" != "$want" ]; then
  printf 'tsan_reports.awk sorted the reports as\n%s\nnot as\n%s\n' "$got" "$want" >&2
  exit 1
fi
echo "tsan_reports.awk: 3 reports sorted as expected"
