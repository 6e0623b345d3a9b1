#include "vextal/play/xplayer_report.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "player/base/player_os.h"

namespace vextal_play {
namespace {

// Decode threads of every port write here: the lock serialises them.
std::mutex g_lock;
std::condition_variable g_cv;
std::deque<std::array<u32, 4>> g_queue;
bool g_bRunning = false;
std::thread g_thread;
std::atomic<XPLAYER_REPORT_CB> g_pfnReport{nullptr};

void ReportThread() {
  std::unique_lock<std::mutex> guard(g_lock);
  while (g_bRunning) {
    if (g_queue.empty()) {
      // A report or the clean-up wakes it (both change what it waits on
      // under the lock): no need to look again in between.
      g_cv.wait(guard);
      continue;
    }
    std::array<u32, 4> msg = g_queue.front();
    g_queue.pop_front();
    guard.unlock();
    const XPLAYER_REPORT_CB pfn = g_pfnReport.load();
    if (pfn != nullptr) {
      pfn(msg[0], msg.data() + 1);
    }
    guard.lock();
  }
}

}  // namespace

u32 Report_Init() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_bRunning) {
    return XPLAYER_OK;
  }
  g_queue.clear();
  g_bRunning = true;
  // A caller that never cleans up (the SDK lives as long as its process)
  // must not leave a joinable thread to the static destructors.
  static std::once_flag s_atExit;
  std::call_once(s_atExit, [] { std::atexit(Report_Cleanup); });
  try {
    g_thread = std::thread(ReportThread);
  } catch (const std::system_error &) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Report_Init fail, VORN_SDK_thr_create fail");
    g_bRunning = false;
    return XPLAYER_ERR_THREAD;
  }
  return XPLAYER_OK;
}

void Report_Cleanup() {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    g_bRunning = false;
  }
  g_cv.notify_all();
  if (g_thread.joinable()) {
    g_thread.join();
  }
  std::lock_guard<std::mutex> guard(g_lock);
  g_queue.clear();
}

void Report_SetCallBack(XPLAYER_REPORT_CB pfnReport) { g_pfnReport.store(pfnReport); }

u32 Report_SendMsg(u32 ulPort, const u32 *pulMsg) {
  if (pulMsg == nullptr) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Port [%03d] Report Info is null", static_cast<int>(ulPort));
    return XPLAYER_ERR_PARAM;
  }
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_queue.size() >= kReportSlots - 1) {
      PLAYER_LOG(PLAYER_LOG_ERROR,
                 "Port [%03d] Report_SendMsg fail, QUEUE_AddPacket fail, error(0x%x)",
                 static_cast<int>(ulPort), XPLAYER_ERR_QUEUE_FULL);
      return XPLAYER_ERR_QUEUE_FULL;
    }
    g_queue.push_back({pulMsg[0], pulMsg[1], pulMsg[2], pulMsg[3]});
  }
  g_cv.notify_all();
  return XPLAYER_OK;
}

}  // namespace vextal_play
