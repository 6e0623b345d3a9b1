// STREAMS live views of one channel kept playing for DURATION_S seconds
// through TALVEX_RealPlay, each counting its pictures, for bench/run_soak.sh.
// The password comes from TALVEX_PASSWORD.
//
//   live_soak_bench ADDRESS PORT USER CHANNEL STREAMS DURATION_S
//
// The SDK does not restart a live view whose camera went away: its RTSP
// session ends and the view shows no more pictures, and starting a new view
// is the caller's (an app's retry). So each view has a thread of its own that
// takes a view silent for kStallMs as lost, stops it and starts a new one
// until one plays, as an app would.
//
// The script tells the program about the camera's restarts: SIGUSR1 just
// before it stops the camera, SIGUSR2 once the camera listens again. For
// each restart the program prints, once every view shows a picture from a
// view started after the stop (or 60 s went by),
//   restart=K back=N/STREAMS reconnect_s=X
// X being the time from the camera's return to the last view's first
// picture. Every minute, and at the end, a line
//   t=S pictures=TOTAL min_stream=M playing=P restarts_of_views=R
// and at the end the summary
//   done streams=N pictures=TOTAL min_stream=M restarts=K worst_reconnect_s=X
//   unrecovered=U
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_zeze_api_login.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using Clock = std::chrono::steady_clock;

// A view silent this long counts as lost (the stream sends 15 pictures a
// second).
constexpr int kStallMs = 2000;
// Pause between failed starts of one view.
constexpr int kRetryMs = 500;
// A restart whose views are not all back by then is reported as such.
constexpr int kGiveUpS = 60;

int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

struct View {
  std::atomic<long> pictures{0};
  std::atomic<int64_t> lastPictureNs{0};
  // When the current play handle was asked for, and its first picture (0
  // while none came).
  std::atomic<int64_t> openedNs{0};
  std::atomic<int64_t> firstPictureNs{0};
  std::atomic<bool> playing{false};
  std::atomic<int> restarts{0};
};

void onPicture(void *, tagTALVEXPictureDataV30 *, void *user) {
  auto *v = static_cast<View *>(user);
  const int64_t t = nowNs();
  int64_t none = 0;
  v->firstPictureNs.compare_exchange_strong(none, t, std::memory_order_acq_rel);
  v->lastPictureNs.store(t, std::memory_order_release);
  v->pictures.fetch_add(1, std::memory_order_relaxed);
}

// Starts views on `user` until `stop`; a silent view is stopped and started
// again.
void keepPlaying(void *user, int channel, View &view, const std::atomic<bool> &stop) {
  void *handle = nullptr;
  while (!stop.load()) {
    if (handle == nullptr) {
      tagTALVEXPreviewInfo p{};
      p.dwChannelID = channel;
      p.dwLinkMode = 1;
      p.dwTransType = 1;
      view.firstPictureNs.store(0);
      view.openedNs.store(nowNs());
      handle = TALVEX_RealPlay(user, &p, nullptr, nullptr);
      if (handle == nullptr || !TALVEX_SetPlayDecodeVideoCB_V30(handle, onPicture, 1, &view)) {
        if (handle != nullptr) TALVEX_StopRealPlay(handle);
        handle = nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
        continue;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int64_t first = view.firstPictureNs.load();
    const int64_t since = first != 0 ? view.lastPictureNs.load() : view.openedNs.load();
    const bool silent = nowNs() - since > int64_t{kStallMs} * 1000000;
    view.playing.store(first != 0 && !silent);
    if (silent) {
      TALVEX_StopRealPlay(handle);
      handle = nullptr;
      view.restarts.fetch_add(1);
    }
  }
  if (handle != nullptr) TALVEX_StopRealPlay(handle);
  view.playing.store(false);
}

struct Restarts {
  std::mutex lock;
  int count = 0;
  int64_t downNs = 0;
  int64_t backNs = 0;
  bool pending = false;  // the current restart's views are not all back yet
  double worstS = 0;
  int unrecovered = 0;
};

// Takes SIGUSR1 and SIGUSR2 (blocked in every thread) as the camera's stop
// and return.
void waitSignals(Restarts &r, const std::atomic<bool> &stop) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGUSR1);
  sigaddset(&set, SIGUSR2);
  const timespec tick{0, 100 * 1000000};
  while (!stop.load()) {
    const int sig = sigtimedwait(&set, nullptr, &tick);
    std::lock_guard<std::mutex> guard(r.lock);
    if (sig == SIGUSR1) {
      ++r.count;
      r.downNs = nowNs();
      r.backNs = 0;
      r.pending = true;
    } else if (sig == SIGUSR2 && r.pending) {
      r.backNs = nowNs();
    }
  }
}

// Once the camera is back: done when every view plays from a view started
// after the camera stopped; prints the restart's line then.
void checkRestart(Restarts &r, const std::vector<std::unique_ptr<View>> &views) {
  std::lock_guard<std::mutex> guard(r.lock);
  if (!r.pending || r.backNs == 0) return;
  int back = 0;
  int64_t last = 0;
  for (const auto &v : views) {
    const int64_t first = v->firstPictureNs.load();
    if (v->openedNs.load() > r.downNs && first != 0) {
      ++back;
      last = std::max(last, first);
    }
  }
  const bool all = back == static_cast<int>(views.size());
  const double waited = (nowNs() - r.backNs) / 1e9;
  if (!all && waited < kGiveUpS) return;
  const double s = all ? std::max<int64_t>(0, last - r.backNs) / 1e9 : waited;
  r.worstS = std::max(r.worstS, s);
  if (!all) ++r.unrecovered;
  r.pending = false;
  std::printf("restart=%d back=%d/%zu reconnect_s=%.2f\n", r.count, back, views.size(), s);
  std::fflush(stdout);
}

void printStatus(double t, const std::vector<std::unique_ptr<View>> &views) {
  long total = 0, least = -1;
  int playing = 0, restarts = 0;
  for (const auto &v : views) {
    const long n = v->pictures.load();
    total += n;
    least = least < 0 ? n : std::min(least, n);
    playing += v->playing.load() ? 1 : 0;
    restarts += v->restarts.load();
  }
  std::printf("t=%.0f pictures=%ld min_stream=%ld playing=%d restarts_of_views=%d\n", t, total,
              least, playing, restarts);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s ADDRESS PORT USER CHANNEL STREAMS DURATION_S\n", argv[0]);
    return 2;
  }
  const char *password = std::getenv("TALVEX_PASSWORD");
  if (password == nullptr) {
    std::fprintf(stderr, "set TALVEX_PASSWORD\n");
    return 2;
  }
  const int channel = std::atoi(argv[4]);
  const int streams = std::clamp(std::atoi(argv[5]), 1, 128);
  const int duration = std::clamp(std::atoi(argv[6]), 1, 7 * 24 * 3600);

  // Blocked before any thread starts, so that only the waiting thread takes
  // them.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGUSR1);
  sigaddset(&set, SIGUSR2);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);

  if (!TALVEX_Init()) return 1;
  ZezeBenchPeer peer;
  peer.host = argv[1];
  peer.port = std::atoi(argv[2]);
  peer.user = argv[3];
  peer.password = password;
  void *user = zezeBenchLogin(peer);
  if (user == nullptr) return 1;
  std::printf("ready pid=%d\n", static_cast<int>(getpid()));
  std::fflush(stdout);

  std::atomic<bool> stop{false};
  Restarts restarts;
  std::vector<std::unique_ptr<View>> views;
  for (int i = 0; i < streams; ++i) views.push_back(std::make_unique<View>());
  std::vector<std::thread> threads;
  for (int i = 0; i < streams; ++i) {
    threads.emplace_back([&, i] { keepPlaying(user, channel, *views[i], stop); });
  }
  std::thread signals([&] { waitSignals(restarts, stop); });

  const auto t0 = Clock::now();
  auto nextStatus = t0 + std::chrono::seconds(60);
  while (Clock::now() < t0 + std::chrono::seconds(duration)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    checkRestart(restarts, views);
    if (Clock::now() >= nextStatus) {
      printStatus(std::chrono::duration<double>(Clock::now() - t0).count(), views);
      nextStatus += std::chrono::seconds(60);
    }
  }
  printStatus(std::chrono::duration<double>(Clock::now() - t0).count(), views);
  stop = true;
  for (auto &t : threads) t.join();
  signals.join();
  {
    std::lock_guard<std::mutex> guard(restarts.lock);
    // A restart still waiting for its views at the end did not recover.
    if (restarts.pending) ++restarts.unrecovered;
  }
  long total = 0, least = -1;
  for (const auto &v : views) {
    const long n = v->pictures.load();
    total += n;
    least = least < 0 ? n : std::min(least, n);
  }
  TALVEX_Logout(user);
  TALVEX_Cleanup();
  std::printf(
      "done streams=%d pictures=%ld min_stream=%ld restarts=%d worst_reconnect_s=%.2f"
      " unrecovered=%d\n",
      streams, total, least, restarts.count, restarts.worstS, restarts.unrecovered);
  return 0;
}
