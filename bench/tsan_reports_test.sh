#!/usr/bin/env bash
# Checks bench/tsan_reports.awk on report texts: Qt's thread pool handing
# a task from a caller of ours to its worker is the library's; a race of
# two threads of ours, and a lock-order inversion, are ours. FFmpeg's
# buffer pool handing a buffer between two of its calls, or to one of its
# own threads, is the library's; our read of a buffer that another thread
# of ours released through the pool is ours. Then a program with that last
# race, built with ThreadSanitizer, is run with bench/tsan.supp: the tool
# must report it, and the sorting must count it.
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

# FFmpeg's pool: 4444 a buffer put back by one call of ours and handed out
# again under another (both accesses inside the pool); 4545 a buffer our
# release puts back while FFmpeg's frame thread, under our callback, had
# written it; 4646 our read of a buffer on a thread of ours while another
# thread of ours releases it (the use after release the pool must not
# hide).
cat >"$WORK/report.3" <<REPORT
==================
WARNING: ThreadSanitizer: data race (pid=4444)
  Write of size 8 at 0x7b2000000010 by thread T2:
    #0 memset <null> (player_tests+0x4c105)
    #1 av_buffer_pool_get <null> (libavutil.so.57+0x25111)
    #2 Player_DecodeThread $SRC/player/core/module_decode.cpp:310:7 (player_tests+0x222222)

  Previous write of size 8 at 0x7b2000000010 by thread T3:
    #0 free <null> (player_tests+0x4c205)
    #1 av_buffer_unref <null> (libavutil.so.57+0x24e8a)
    #2 Player_RenderThread $SRC/player/core/module_render.cpp:120:5 (player_tests+0x333333)

SUMMARY: ThreadSanitizer: data race (player_tests+0x4c105) in memset
==================
REPORT
cat >"$WORK/report.4" <<REPORT
==================
WARNING: ThreadSanitizer: data race (pid=4545)
  Write of size 8 at 0x7b2000000090 by main thread:
    #0 free <null> (player_tests+0x4c205)
    #1 av_buffer_unref <null> (libavutil.so.57+0x24e8a)
    #2 Player_FreePort $SRC/player/core/player_manager.cpp:140:3 (player_tests+0x345999)

  Previous write of size 4 at 0x7b2000000090 by thread T9:
    #0 Player_GetBuffer $SRC/player/core/module_decode.cpp:200:9 (player_tests+0x234000)
    #1 <null> <null> (libavcodec.so.59+0x8a0000)

  Thread T9 (tid=4550, running) created by thread T2 at:
    #0 pthread_create <null> (player_tests+0x4d6db)
    #1 ff_frame_thread_init <null> (libavcodec.so.59+0x8b0000)
    #2 Player_OpenDecoder $SRC/player/core/module_decode.cpp:90:5 (player_tests+0x234111)

SUMMARY: ThreadSanitizer: data race (player_tests+0x4c205) in __interceptor_free
==================
REPORT
cat >"$WORK/report.5" <<REPORT
==================
WARNING: ThreadSanitizer: data race (pid=4646)
  Write of size 8 at 0x7b1000000088 by thread T4:
    #0 free <null> (live_tests+0x4c105)
    #1 av_buffer_unref <null> (libavutil.so.57+0x24e8a)
    #2 LiveRecordThread $SRC/player/core/module_record.cpp:77:5 (live_tests+0xd3e00)

  Previous read of size 1 at 0x7b1000000088 by thread T1:
    #0 LiveCopyPicture $SRC/player/core/module_render.cpp:512:20 (live_tests+0xd3e3c)
    #1 LiveRenderThread $SRC/player/core/module_render.cpp:530:3 (live_tests+0xd3f00)

  Location is heap block of size 64 at 0x7b1000000080 allocated by thread T2:
    #0 posix_memalign <null> (live_tests+0x4b000)
    #1 av_malloc <null> (libavutil.so.57+0x2b000)
    #2 av_buffer_allocz <null> (libavutil.so.57+0x24d00)
    #3 LiveDecodeThread $SRC/player/core/module_decode.cpp:300:3 (live_tests+0xd4000)

  Thread T4 (tid=4650, running) created by main thread at:
    #0 pthread_create <null> (live_tests+0x4d6db)
    #1 LiveStart $SRC/player/core/module_live.cpp:40:3 (live_tests+0xd5000)

  Thread T1 (tid=4647, running) created by main thread at:
    #0 pthread_create <null> (live_tests+0x4d6db)
    #1 LiveStart $SRC/player/core/module_live.cpp:41:3 (live_tests+0xd5000)

SUMMARY: ThreadSanitizer: data race (live_tests+0x4c105) in __interceptor_free
==================
REPORT

got="$(for r in "$WORK"/report.*; do awk -v root="$SRC/" -f "$ROOT/bench/tsan_reports.awk" "$r"; done | cut -f1,2)"
want="$(printf '%s\t%s\n' \
  library "data race (pid=4242)" \
  ours "data race (pid=4343)" \
  ours "lock-order-inversion (potential deadlock) (pid=4343)" \
  library "data race (pid=4444)" \
  library "data race (pid=4545)" \
  ours "data race (pid=4646)")"
if [ "$got" != "$want" ]; then
  printf 'tsan_reports.awk sorted the reports as\n%s\nnot as\n%s\n' "$got" "$want" >&2
  exit 1
fi
echo "tsan_reports.awk: 6 reports sorted as expected"

# The planted race, for real: one thread reads a buffer of the pool's
# allocator, another releases it, with only relaxed atomics between them.
CC="${TALVEX_CC:-clang-16}"
SYMBOLIZER="$(command -v llvm-symbolizer || true)"
mkdir -p "$WORK/planted"
cat >"$WORK/planted/planted.c" <<'PROGRAM'
#include <libavutil/buffer.h>
#include <pthread.h>
#include <stdatomic.h>

static AVBufferRef *frame;
static atomic_int readDone;

static void *reader(void *arg) {
  volatile unsigned char sum = frame->data[0] + frame->data[7];
  (void)sum;
  atomic_store_explicit(&readDone, 1, memory_order_relaxed);
  return arg;
}

static void release(void) { av_buffer_unref(&frame); }

static void *releaser(void *arg) {
  while (!atomic_load_explicit(&readDone, memory_order_relaxed)) {
  }
  release();
  return arg;
}

int main(void) {
  frame = av_buffer_allocz(64);
  pthread_t r, u;
  pthread_create(&r, 0, reader, 0);
  pthread_create(&u, 0, releaser, 0);
  pthread_join(r, 0);
  pthread_join(u, 0);
  return 0;
}
PROGRAM
"$CC" -g -O0 -fsanitize=thread "$WORK/planted/planted.c" -o "$WORK/planted/planted" -lavutil -lpthread
TSAN_OPTIONS="halt_on_error=0 exitcode=0 suppressions=$ROOT/bench/tsan.supp log_path=$WORK/planted/report${SYMBOLIZER:+ external_symbolizer_path=$SYMBOLIZER}" \
  "$WORK/planted/planted"
sorted="$(cat /dev/null "$WORK"/planted/report.* | awk -v root="$WORK/planted/" -f "$ROOT/bench/tsan_reports.awk")"
if ! printf '%s\n' "$sorted" | grep -q "^ours	data race"; then
  printf 'the planted race was not counted as ours; the tool wrote\n' >&2
  cat /dev/null "$WORK"/planted/report.* >&2
  exit 1
fi
echo "the planted race is reported and counted as ours"
