// The flat media, search and PTZ functions on an ONVIF login: the ONVIF
// simulator hands out addresses of GStreamer's RTSP servers
// (tools/rtsp_server.py, tools/rtsp_replay_server.py), and the real player
// and RTSP client play them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_test_support.h"
#include "sdk/core/single_object.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "testsupport/peer_process.h"

using namespace ns_RirIRE;

namespace {

struct Pictures {
  std::atomic<int> count{0};
  std::atomic<int> width{0};
};

void onPicture(void *, tagTALVEXPictureDataV30 *picture, void *user) {
  auto *pictures = static_cast<Pictures *>(user);
  pictures->width = picture->dwPicWidth;
  ++pictures->count;
}

// At most 20 s, so that a broken stream fails instead of hanging.
bool waitPictures(const Pictures &pictures, int atLeast) {
  for (int i = 0; i < 200; ++i) {
    if (pictures.count.load() >= atLeast) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Channel 1 of a device object logged in outside the flat login plays live
// pictures while the object is registered as a login handle; the object is
// logged out and released after.
void expectLivePlaysThenLogOut(CNetOnvif *device) {
  CSingleObject *sdk = GetSingleObject();
  {
    CWriteLockGuard guard(sdk->m_deviceLock);
    sdk->m_mapDevice[device] = device;
  }
  tagTALVEXPreviewInfo p{};
  p.dwChannelID = 1;
  p.dwLinkMode = 1;
  void *h = TALVEX_RealPlay(device, &p, nullptr, nullptr);
  EXPECT_NE(h, nullptr) << TALVEX_GetLastError();
  if (h != nullptr) {
    Pictures pictures;
    EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, onPicture, 1, &pictures));
    EXPECT_TRUE(waitPictures(pictures, 3));
    EXPECT_TRUE(TALVEX_StopRealPlay(h));
  }
  {
    CWriteLockGuard guard(sdk->m_deviceLock);
    sdk->m_mapDevice.erase(device);
  }
  device->logout();
  device->ReleaseRef();
}

class OnvifMediaFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { EXPECT_TRUE(TALVEX_Cleanup()); }
  void SetUp() override {
    const std::string tools = std::string(TALVEX_SOURCE_DIR) + "/tools/";
    ASSERT_TRUE(
        live_.start({"/usr/bin/python3", tools + "rtsp_server.py", "--auth", "digest", "--user",
                     onvif_test::kSimUser, "--password", onvif_test::kSimPassword}));
    livePort_ = live_.waitPort();
    ASSERT_GT(livePort_, 0) << live_.errors();
    ASSERT_TRUE(replay_.start({"/usr/bin/python3", tools + "rtsp_replay_server.py", "--user",
                               onvif_test::kSimUser, "--password", onvif_test::kSimPassword}));
    replayPort_ = replay_.waitPort();
    ASSERT_GT(replayPort_, 0) << replay_.errors();
    ASSERT_TRUE(sim_.start());
  }
  void TearDown() override {
    if (user_ != nullptr) {
      EXPECT_TRUE(TALVEX_Logout(user_));
    }
  }
  void login(const std::string &config) {
    sim_.config(config);
    tagTALVEXDevLoginInfoV30 login{};
    std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
    login.dwPort = sim_.port;
    std::snprintf(login.szUserName, sizeof login.szUserName, "%s", onvif_test::kSimUser);
    std::snprintf(login.szPassword, sizeof login.szPassword, "%s", onvif_test::kSimPassword);
    login.dwLoginProto = TALVEX_LOGIN_PROTO_ONVIF;
    tagTALVEXLoginLockInfo lock{};
    user_ = TALVEX_Login_V30(&login, &lock);
    ASSERT_NE(user_, nullptr) << TALVEX_GetLastError();
    // The app reads the channel list after the login, which builds the
    // channel table the stream and PTZ operations look their tokens up in.
    tagTALVEXVideoChlDetailInfoEx channels[4] = {};
    int32_t count = 4;
    ASSERT_TRUE(TALVEX_QueryVideoChlDetailListEx(user_, &count, channels)) << TALVEX_GetLastError();
  }
  // A playback by time delivers pictures, its address asked with one more
  // request `op` of the simulator.
  void expectPlays(tagTALVEXPlayBackInfo &play, const char *op) {
    auto count = [&] {
      int n = 0;
      for (const auto &e : sim_.journal()) n += e.op == op ? 1 : 0;
      return n;
    };
    const int before = count();
    void *h = TALVEX_PlayBackByTime(user_, &play);
    ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
    EXPECT_EQ(count(), before + 1) << op;
    Pictures pictures;
    EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, onPicture, 1, &pictures));
    EXPECT_TRUE(waitPictures(pictures, 3)) << op;
    EXPECT_TRUE(TALVEX_StopPlayBack(h));
  }
  std::string rtsp(int port, const char *path) const {
    return "rtsp://127.0.0.1:" + std::to_string(port) + path;
  }

  testsupport::PeerProcess live_;
  testsupport::PeerProcess replay_;
  int livePort_ = 0;
  int replayPort_ = 0;
  onvif_test::OnvifSim sim_;
  void *user_ = nullptr;
};

// Live video of an ONVIF channel: the profile's stream address, played with
// the login's credentials.
TEST_F(OnvifMediaFlow, RealPlayDeliversPictures) {
  login(R"({"stream_uri": ")" + rtsp(livePort_, "/h264") + R"("})");
  tagTALVEXPreviewInfo p{};
  p.dwChannelID = 1;
  p.dwLinkMode = 1;
  void *h = TALVEX_RealPlay(user_, &p, nullptr, nullptr);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  Pictures pictures;
  EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, onPicture, 1, &pictures));
  EXPECT_TRUE(waitPictures(pictures, 5));
  EXPECT_EQ(pictures.width.load(), 320);
  EXPECT_TRUE(TALVEX_StopRealPlay(h));
}

// The same live video from cameras whose clock is an hour ahead or 30 s
// behind (with a window tighter than that) and from cameras that ask HTTP
// Digest on their SOAP services, alone or with the UsernameToken.
TEST_F(OnvifMediaFlow, RealPlayWithSkewedClockOrDigest) {
  for (const char *mode :
       {R"("clock_offset": 3600)", R"("clock_offset": -30, "created_window": 10)",
        R"("auth": "digest")", R"("auth": "both")"}) {
    sim_.reset();
    login(std::string("{") + mode + R"(, "stream_uri": ")" + rtsp(livePort_, "/h264") + R"("})");
    if (HasFatalFailure()) return;
    tagTALVEXPreviewInfo p{};
    p.dwChannelID = 1;
    p.dwLinkMode = 1;
    void *h = TALVEX_RealPlay(user_, &p, nullptr, nullptr);
    ASSERT_NE(h, nullptr) << mode << " " << TALVEX_GetLastError();
    Pictures pictures;
    EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, onPicture, 1, &pictures));
    EXPECT_TRUE(waitPictures(pictures, 3)) << mode;
    EXPECT_TRUE(TALVEX_StopRealPlay(h));
    EXPECT_TRUE(TALVEX_Logout(user_));
    user_ = nullptr;
  }
}

// A record search finds the recording; the channel's replay address and the
// maker's record address of the condition both play.
TEST_F(OnvifMediaFlow, FoundRecordingsPlay) {
  const std::string recordPath =
      "/ZEZE/V1.0/Channels/1/Media/Video/Streams/RecordURL?Begin=100&End=200&Types=0"
      "&Position=0&TransType=0&ServerID=0";
  login(R"({"replay_uri": ")" + rtsp(replayPort_, "/replay") +
        R"(", "search_replies": [{"state": "Completed", "results": [
            {"token": "Rec_A", "time": 100, "begin": 100, "end": 200},
            {"token": "Rec_A", "time": 200, "begin": 100, "end": 200}]}],
        "pages": {")" +
        recordPath + R"(": {"Response": {"ResponseCode": 0, "StatusCode": 0, "Data": {"URL": ")" +
        rtsp(replayPort_, "/replay") + R"("}}}}})");
  tagTALVEXPlayBackInfo play{};
  play.dwChannelID = 1;
  play.tBeginTime = 100;
  play.tEndTime = 200;
  play.tPlayTime = 100;
  play.dwLinkMode = 1;
  play.dwPlaySpeed = 9;
  char byChannel[260] = {};
  char byCond[260] = {};
  // Before a search the channel has no recording: the playback takes the
  // maker's record address of the condition.
  EXPECT_FALSE(TALVEX_GetReplayUrl(user_, 1, 0, byChannel));
  ASSERT_TRUE(TALVEX_GetReplayUrl_V30(user_, &play, byCond)) << TALVEX_GetLastError();
  EXPECT_EQ(std::string(byCond), rtsp(replayPort_, "/replay"));
  expectPlays(play, "GET");

  tagTALVEXFileFindCond cond{};
  cond.udwChannelID = 1;
  cond.tBeginTime = 0;
  cond.tEndTime = 1000;
  void *find = TALVEX_FindFile(user_, &cond);
  ASSERT_NE(find, nullptr) << TALVEX_GetLastError();
  tagTALVEXFindData data{};
  ASSERT_TRUE(TALVEX_FindNextFile(find, &data)) << TALVEX_GetLastError();
  EXPECT_EQ(data.tBeginTime, 100);
  EXPECT_EQ(data.tEndTime, 200);
  EXPECT_FALSE(TALVEX_FindNextFile(find, &data));
  EXPECT_TRUE(TALVEX_FindClose(find));

  // Now the recording found gives the channel's ONVIF replay address, which
  // the playback takes first.
  ASSERT_TRUE(TALVEX_GetReplayUrl(user_, 1, 0, byChannel)) << TALVEX_GetLastError();
  EXPECT_EQ(std::string(byChannel), rtsp(replayPort_, "/replay"));
  expectPlays(play, "GetReplayUri");
}

// PTZ through the flat functions: speed / 9 with the command's signs, the
// stop code's flags, presets set, go and remove, and a long preset list.
TEST_F(OnvifMediaFlow, PtzControlAndPresets) {
  login("{}");
  auto flat = [this](const char *op) {
    std::string body;
    for (char ch : sim_.lastBody(op)) {
      if (ch != '\n' && ch != '\t') body += ch;
    }
    return body;
  };
  ASSERT_TRUE(TALVEX_PTZControl_Other(user_, 1, 0x0702, 9)) << TALVEX_GetLastError();
  EXPECT_NE(flat("PTZContinuousMove").find(R"(<tt:PanTilt x="-1" y="1")"), std::string::npos)
      << flat("PTZContinuousMove");
  ASSERT_TRUE(TALVEX_PTZControl_Other(user_, 1, 0x0908, 9));
  EXPECT_NE(flat("PTZStop").find("<tptz:PanTilt>true</tptz:PanTilt><tptz:Zoom>false</tptz:Zoom>"),
            std::string::npos);
  EXPECT_FALSE(TALVEX_PTZControl_Other(user_, 1, 0x0600, 9));
  EXPECT_EQ(TALVEX_GetLastError(), 102);

  ASSERT_TRUE(TALVEX_PTZPreset_Other(user_, 1, TALVEX_PTZ_PRESET_SET, "gate", 5));
  ASSERT_TRUE(TALVEX_PTZPreset_Other(user_, 1, TALVEX_PTZ_PRESET_GOTO, nullptr, 5));
  auto list = std::make_unique<tagTALVEXPresetList>();
  ASSERT_TRUE(TALVEX_GetPTZPresetList(user_, 1, list.get())) << TALVEX_GetLastError();
  ASSERT_EQ(list->dwSize, 1);
  EXPECT_EQ(list->astPreset[0].dwPresetID, 5);
  ASSERT_TRUE(TALVEX_PTZPreset_Other(user_, 1, TALVEX_PTZ_PRESET_DELETE, nullptr, 5));
  EXPECT_NE(sim_.lastBody("PTZRemovePreset").find(">5<"), std::string::npos);

  sim_.config(R"({"ptz_presets": 300})");
  ASSERT_TRUE(TALVEX_GetPTZPresetList(user_, 1, list.get())) << TALVEX_GetLastError();
  EXPECT_EQ(list->dwSize, 300);
  EXPECT_EQ(list->astPreset[255].dwPresetID, 256);
}

// A relayed connection to an IPv6 device: the device's own stream address
// is rewritten to the login host in brackets and the RTSP port, and plays.
// (The server asks for no password; the next test has one ask.)
TEST(OnvifMediaFlowV6, RelayedIpv6LivePlays) {
  ASSERT_TRUE(TALVEX_Init());
  testsupport::PeerProcess rtspServer;
  ASSERT_TRUE(rtspServer.start({"/usr/bin/python3",
                                std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py", "--addr",
                                "::1", "--auth", "none"}));
  const int rtspPort = rtspServer.waitPort();
  ASSERT_GT(rtspPort, 0) << rtspServer.errors();
  onvif_test::OnvifSim sim;
  ASSERT_TRUE(sim.start("::1"));
  auto *device = new CNetOnvif();
  CLoginInfo info = sim.loginInfo();
  info.m_enLoginProto = 0;
  info.m_dwConnectMode = 2;
  info.m_dwRtspPort = static_cast<uint32_t>(rtspPort);
  ASSERT_EQ(device->login(info, 0, nullptr), 0);
  info = device->getLoginInfo();
  info.m_dwRtspPort = static_cast<uint32_t>(rtspPort);
  device->setLoginInfo(info);
  expectLivePlaysThenLogOut(device);
  EXPECT_TRUE(TALVEX_Cleanup());
}

// A relayed stream plays with the password the device object now holds for
// the connection (a dynamic password replaces the caller's), which the RTSP
// server asks for.
TEST(OnvifMediaFlowRelay, RelayedLivePlaysWithTheConnectionsPassword) {
  ASSERT_TRUE(TALVEX_Init());
  const char *kConnectionPassword = "Dyn-9f3a51";
  testsupport::PeerProcess rtspServer;
  ASSERT_TRUE(rtspServer.start(
      {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py", "--auth",
       "digest", "--user", onvif_test::kSimUser, "--password", kConnectionPassword}));
  const int rtspPort = rtspServer.waitPort();
  ASSERT_GT(rtspPort, 0) << rtspServer.errors();
  onvif_test::OnvifSim sim;
  ASSERT_TRUE(sim.start());
  auto *device = new CNetOnvif();
  CLoginInfo info = sim.loginInfo();
  info.m_enLoginProto = 0;
  info.m_dwConnectMode = 2;
  ASSERT_EQ(device->login(info, 0, nullptr), 0);
  info = device->getLoginInfo();
  info.m_dwRtspPort = static_cast<uint32_t>(rtspPort);
  device->setLoginInfo(info);
  // The connection's password changes on the device and in the device object.
  sim.config(std::string(R"({"password": ")") + kConnectionPassword + R"("})");
  device->setLoginPassword(kConnectionPassword);
  expectLivePlaysThenLogOut(device);
  EXPECT_TRUE(TALVEX_Cleanup());
}

}  // namespace
