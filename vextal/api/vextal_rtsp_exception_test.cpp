// The RTSP-session reports reach the program's callback: one set before
// VEXTAL_Init survives the RTSP client's start, a session that ends at the
// device's word is reported as over (5) with its session number, and a
// callback cleared reports nothing more.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "player/rtsp/rm_test_support.h"
#include "vextal/base/sdk_client.h"
#include "vextal/base/vextal_sdk_api.h"
#include "vextal/rm/xzelo_rm.h"
#include "vextal/soap/soap_cam_test_support.h"

namespace {

const auto *const kStopRtsp =
    ::testing::AddGlobalTestEnvironment(new vextal::soap::testing::StopRtspClient);

std::mutex g_lock;
std::vector<std::pair<int32_t, uint32_t>> g_reports;

void onRtspException(int32_t session, uint32_t type) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_reports.emplace_back(session, type);
}

bool reported(int32_t session, uint32_t type) {
  std::lock_guard<std::mutex> hold(g_lock);
  for (const auto &r : g_reports)
    if (r.first == session && r.second == type) return true;
  return false;
}

TEST(VextalRtspException, ASessionEndedByTheDeviceIsReportedAsOver) {
  ASSERT_EQ(VEXTAL_SetRtspExceptionCallBack(onRtspException), 1);
  if (vextal::SDK_Client() == nullptr) {
    ASSERT_EQ(VEXTAL_Init(), 1);
  }

  rmtest::ToolPeer dev;
  ASSERT_TRUE(dev.Start("fake_rtsp_device.py", {"--user", "admin", "--password", "pw"}));
  const std::string url =
      "rtsp://admin:pw@127.0.0.1:" + std::to_string(dev.Port()) + "/live_ann2002";
  u64 session = 0;
  char id[RM_SESSION_ID_LEN + 1] = {};
  ASSERT_EQ(XZELO_RM_StartStream(url.c_str(), 0, "", 0, 0, &session, id), 0u);
  bool seen = false;
  for (int i = 0; i < 3000 && !seen; ++i) {
    seen = reported(static_cast<int32_t>(session), 5);
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(seen);
  XZELO_RM_StopStream(session);

  // Cleared: a second session's end reaches nobody.
  ASSERT_EQ(VEXTAL_SetRtspExceptionCallBack(nullptr), 1);
  {
    std::lock_guard<std::mutex> hold(g_lock);
    g_reports.clear();
  }
  u64 second = 0;
  ASSERT_EQ(XZELO_RM_StartStream(url.c_str(), 0, "", 0, 0, &second, id), 0u);
  XZELO_RM_StopStream(second);
  std::lock_guard<std::mutex> hold(g_lock);
  EXPECT_TRUE(g_reports.empty());
}

}  // namespace
