// A stream fault reaches the caller's alarm callback end to end: the SDK is
// started, a device simulated by tools/zeze_sim.py is logged in, its live
// stream comes from GStreamer's RTSP server (tools/rtsp_server.py), and the
// camera goes away while the stream plays.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/core/single_object.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

struct Alarms {
  std::atomic<int> count{0};
  std::atomic<uint32_t> type{0};
  std::atomic<int32_t> channel{-1};
  std::atomic<void *> handle{nullptr};
  std::atomic<void *> user{nullptr};
  std::atomic<bool> onReportThread{false};
};
Alarms g_alarms;

void OnAlarm(void *handle, int32_t channel, tagTALVEXAlarmInfo alarm, void *, int32_t, void *user) {
  // The player's own run messages arrive this way too; the stream faults
  // are the 4xx types.
  if (alarm.dwAlarmType < 401 || alarm.dwAlarmType > 471) return;
  CAlarmReportThread *thread = GetSingleObject()->m_pAlarmReportThread.load();
  g_alarms.onReportThread = thread != nullptr && thread->isDeliveryThread();
  g_alarms.type = alarm.dwAlarmType;
  g_alarms.channel = channel;
  g_alarms.handle = handle;
  g_alarms.user = user;
  ++g_alarms.count;
}

std::atomic<int> g_pictures{0};
void OnPicture(void *, tagTALVEXPictureDataV30 *, void *) { ++g_pictures; }

bool WaitFor(const std::function<bool()> &done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

std::string Envelope(const std::string &data) {
  return R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )" +
         data + "}}";
}

TEST(TalvexAlarmLive, StoppingTheCameraDuringLiveViewReachesTheAlarmCallback) {
  ASSERT_EQ(TALVEX_Init(), TRUE);
  testsupport::PeerProcess camera;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
  ASSERT_TRUE(camera.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                            "--password", "admin123"}));
  const int rtspPort = camera.waitPort();
  ASSERT_GT(rtspPort, 0) << camera.errors();
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  const std::string url = "rtsp://127.0.0.1:" + std::to_string(rtspPort) + "/h264";
  sim.config(R"({"live_rsa": "refuse", "routes": {)"
             R"("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL": {"json": )" +
             Envelope(R"({"URL": ")" + url + R"(", "LoginName": "admin", "PIN": "admin123"})") +
             "}}}");

  tagTALVEXDevLoginInfoV30 login{};
  strcpy(login.szIPAddr, "127.0.0.1");
  login.dwPort = sim.port;
  strcpy(login.szUserName, "admin");
  strcpy(login.szPassword, "admin123");
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  tagTALVEXLoginLockInfo lock{};
  void *device = TALVEX_Login_V30(&login, &lock);
  ASSERT_NE(device, nullptr) << TALVEX_GetLastError();
  int user = 0;
  ASSERT_EQ(TALVEX_SetAlarmCallBack(device, &OnAlarm, &user), TRUE);

  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = 1;
  preview.dwLinkMode = 0;
  preview.dwTransType = 1;
  void *play = TALVEX_RealPlay(device, &preview, nullptr, nullptr);
  ASSERT_NE(play, nullptr) << TALVEX_GetLastError();
  EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(play, &OnPicture, 1, nullptr));
  ASSERT_TRUE(WaitFor([] { return g_pictures.load() > 0; }));

  camera.stop();
  ASSERT_TRUE(WaitFor([] { return g_alarms.count.load() > 0; }));
  EXPECT_TRUE(g_alarms.onReportThread.load());
  EXPECT_EQ(g_alarms.handle.load(), play);
  EXPECT_EQ(g_alarms.user.load(), &user);
  EXPECT_EQ(g_alarms.channel.load(), 1);
  EXPECT_GE(g_alarms.type.load(), 401u);
  EXPECT_LE(g_alarms.type.load(), 471u);

  EXPECT_EQ(TALVEX_StopRealPlay(play), TRUE);
  EXPECT_EQ(TALVEX_Logout(device), TRUE);
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
}

}  // namespace
}  // namespace ns_RirIRE
