// A SOAP camera's live view end to end: the camera simulator answers the
// login and GetStreamUri, GStreamer's RTSP server (Digest) serves the
// stream, the SDK's RTSP client receives it and the player takes it in.
// Also the XP layer's URI checks, handles and port search.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <string>

#include "testsupport/peer_process.h"
#include "vextal/base/sdk_convert.h"
#include "vextal/core/sdk_keepalive.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/soap/soap_cam_test_support.h"
#include "wire/url.h"
#include "vextal/soap/soap_client.h"
#include "vextal/soap/soap_layer.h"
#include "vextal/soap/soap_xp.h"
#include "vextal/base/vextal_sdk_media_api.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace vextal::soap {
namespace {

const auto *const kStopRtsp = ::testing::AddGlobalTestEnvironment(new testing::StopRtspClient);

void countBytes(int32_t, const uint8_t *, uint32_t len, uint32_t, uint32_t, void *user) {
  static_cast<std::atomic<uint64_t> *>(user)->fetch_add(len);
}

TEST(SoapXp, HostOfAUriIsADottedAddress) {
  struct Case {
    const char *uri;
    int code;
    const char *host;
  } cases[] = {
      {"rtsp://192.168.1.20:554/a", 0, "192.168.1.20"},
      {"rtsp://192.168.1.20/a", 0, "192.168.1.20"},
      {"rtsp://camera.local/a", kSoapParamInvalid, ""},
      {"rtsp://0.0.0.0/a", kSoapParamInvalid, ""},
      {"rtsp://255.255.255.255/a", kSoapParamInvalid, ""},
  };
  for (const Case &c : cases) {
    char host[64] = {};
    EXPECT_EQ(MW_SDK_GetIpFromUri(c.uri, host), c.code) << c.uri;
    EXPECT_STREQ(host, c.host) << c.uri;
  }
}

TEST(SoapXp, CredentialsGoInAndACloudLoginUsesItsUserId) {
  SoapSession s;
  std::snprintf(s.login.szUserName, 64, "admin");
  std::snprintf(s.login.szPassword, 64, "pw");
  std::snprintf(s.login.szUserID, 48, "U-9");
  char uri[256] = "rtsp://1.2.3.4:554/a";
  EXPECT_EQ(MW_SDK_AddAuthToUri(&s, uri), 0);
  EXPECT_STREQ(uri, "rtsp://admin:pw@1.2.3.4:554/a");
  std::snprintf(s.login.szUserName, 64, "DDNSfront");
  std::snprintf(uri, sizeof uri, "rtsp://1.2.3.4/a");
  EXPECT_EQ(MW_SDK_AddAuthToUri(&s, uri), 0);
  EXPECT_STREQ(uri, "rtsp://U-9:pw@1.2.3.4/a");
  EXPECT_EQ(MW_SDK_AddAuthToUri(nullptr, uri), kSoapParamInvalid);
}

// Credentials go into the address percent-encoded, as the RTSP client reads
// them back: a password with ":@/%" reaches the camera whole and the
// address keeps its host; one that no longer fits the address is refused,
// the address left as it was, rather than cut.
TEST(SoapXp, CredentialsArePercentEncodedAndNeverCut) {
  char uri[256] = "rtsp://1.2.3.4:554/a";
  ASSERT_EQ(MW_SDK_PutCredentialsInUri("ad:m@n", "p:@/%w", uri), 0);
  EXPECT_STREQ(uri, "rtsp://ad%3Am%40n:p%3A%40%2F%25w@1.2.3.4:554/a");
  ns_RirIRE::UrlParts parts;
  ASSERT_TRUE(ns_RirIRE::SplitUrl(uri, parts));
  EXPECT_EQ(parts.host, "1.2.3.4");
  EXPECT_EQ(parts.port, 554);
  const size_t colon = parts.userInfo.find(':');
  std::string user, password;
  ASSERT_TRUE(ns_RirIRE::UrlPercentDecode(parts.userInfo.substr(0, colon), user));
  ASSERT_TRUE(ns_RirIRE::UrlPercentDecode(parts.userInfo.substr(colon + 1), password));
  EXPECT_EQ(user, "ad:m@n");
  EXPECT_EQ(password, "p:@/%w");
  char longUri[256] = {};
  std::snprintf(longUri, sizeof longUri, "rtsp://1.2.3.4/%0200d", 0);
  const std::string before = longUri;
  EXPECT_EQ(MW_SDK_PutCredentialsInUri("admin", "%%%%%%%%%%%%%%%%%%%%", longUri),
            kSoapParamInvalid);
  EXPECT_EQ(before, longUri);
}

TEST(SoapXp, AnAtSignCannotMoveTheStreamAwayFromTheCheckedHost) {
  ASSERT_EQ(MW_SDK_XP_Init(), 0);
  const char *uris[] = {
      "rtsp://admin:pw@1.2.3.4/x@198.51.100.7/a",  // "@" in the camera's path
      "rtsp://ad@min:pw@1.2.3.4/a",                // "@" in the user name
      "rtsp://admin:p/w@1.2.3.4/a",                // "/" in the password
      "rtsp://admin:pw@198.51.100.7/a",            // another host
  };
  for (const char *uri : uris) {
    LiveNode stream;
    stream.linkMode = 1;
    EXPECT_EQ(MW_SDK_XP_OpenUriStream(uri, "127.0.0.1", 0, "1.2.3.4", 0, &stream),
              kSoapParamInvalid)
        << uri;
    EXPECT_EQ(stream.rtspSession, -1) << uri;
  }
}

TEST(SoapXp, HandlesRunFromOneAndSkipTheLastValue) {
  uint32_t a = 0, b = 0;
  EXPECT_EQ(MW_SDK_XP_NewStreamHandle(&a), 0);
  EXPECT_EQ(MW_SDK_XP_NewStreamHandle(&b), 0);
  EXPECT_EQ(b, a + 1);
  EXPECT_NE(a, 4294967295u);
  EXPECT_EQ(MW_SDK_XP_NewStreamHandle(nullptr), 2);
}

TEST(SoapXp, PortSearchStaysInItsRangeAndSkipsBusyPorts) {
  uint16_t first = 0, second = 0;
  int s1 = -1;
  ASSERT_EQ(MW_SDK_BindUsablePort(0, 53000, 53999, &first, &s1), 0);
  EXPECT_GE(first, 53000);
  EXPECT_LT(first, 53999);
  // The bound port is busy: the next search takes another, two further on
  // or later.
  ASSERT_EQ(MW_SDK_GetUsablePort(0, 53000, 53999, &second), 0);
  EXPECT_NE(second, first);
  EXPECT_GE(second, 53000);
  EXPECT_LT(second, 53999);
  close(s1);
  uint16_t p = 0;
  EXPECT_EQ(MW_SDK_GetUsablePort(0, 53100, 53999, &p), kSoapParamInvalid);
  EXPECT_EQ(MW_SDK_GetUsablePort(2, 53000, 53999, &p), kXpNoPort);
  EXPECT_EQ(MW_SDK_GetUsablePort(0, 53000, 53999, nullptr), kSoapParamInvalid);
}

class SoapLive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDK_KeepAliveSettings().periodMs = 24u * 3600u * 1000u;
    if (SDK_Client() == nullptr) {
      ASSERT_EQ(SDK_Init(), 1);
    }
    ASSERT_EQ(SOAP_Init(), 0);
  }
};

// The password holds what a URL cuts at (":@/%"): it reaches the RTSP
// server whole.
TEST_F(SoapLive, ACameraPlaysLiveThroughGetStreamUriAndTheRtspClient) {
  const char *kPassword = "se:c@r/e%t";
  testing::SoapCam cam;
  ASSERT_TRUE(cam.start());
  cam.configure(std::string(R"({"password": ")") + kPassword + "\"}");
  testsupport::PeerProcess rtsp;
  ASSERT_TRUE(
      rtsp.start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py",
                  "--auth", "digest", "--user", "admin", "--password", kPassword}));
  int rtspPort = rtsp.waitPort();
  ASSERT_GT(rtspPort, 0);
  // The camera reports an address it cannot be reached at; the SDK uses
  // the address it logged in to and the RTSP port it knows.
  cam.configure(R"({"stream_uri": "rtsp://10.0.0.5:554/h264"})");

  UserRef user;
  ASSERT_EQ(SDK_AddUserCB(&user), 0);
  user->protocol = 1;
  user->rtspPort = static_cast<uint16_t>(rtspPort);
  std::snprintf(user->user, sizeof user->user, "admin");
  std::snprintf(user->password, sizeof user->password, "%s", kPassword);
  int32_t id = SOAP_Login("127.0.0.1", static_cast<uint16_t>(cam.port()), "admin", kPassword,
                          user.get(), nullptr);
  ASSERT_GT(id, 0);

  tagVEXTALRealPlayInfo info{};
  info.lChannel = 1;
  info.lStreamIndex = 1;
  info.lLinkMode = 1;
  info.lPacketSlots = 50;
  info.lDecodeWaitMs = 100;
  const uint64_t before = MW_SDK_XP_ForwardedBytes();
  int32_t handle = VEXTAL_RealPlay(id, &info, nullptr, nullptr, 0);
  ASSERT_GT(handle, 0) << VEXTAL_GetLastError();
  for (int i = 0; i < 2000 && MW_SDK_XP_ForwardedBytes() < before + 20000; ++i) SDK_Sleep(5);
  EXPECT_GE(MW_SDK_XP_ForwardedBytes(), before + 20000);
  EXPECT_EQ(VEXTAL_StopRealPlay(handle), 1);

  // Over UDP the port comes from the search and the player's port receives
  // the device's datagrams itself.
  info.lLinkMode = 0;
  std::atomic<uint64_t> received{0};
  handle = VEXTAL_RealPlay(id, &info, countBytes, &received, 0);
  ASSERT_GT(handle, 0) << VEXTAL_GetLastError();
  for (int i = 0; i < 2000 && received.load() < 20000; ++i) SDK_Sleep(5);
  EXPECT_GE(received.load(), 20000u);
  EXPECT_EQ(VEXTAL_StopRealPlay(handle), 1);
  SDK_DelUserCB(user);
}

TEST_F(SoapLive, ARecorderInRtspModePlaysItsLiveUrl) {
  ::vextal::testing::VmpOpsSim recorder;
  testsupport::PeerProcess rtsp;
  ASSERT_TRUE(rtsp.start({"/usr/bin/python3",
                          std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_mount_server.py", "--mount",
                          "/unicast/c3/s1/live=/h264"}));
  int rtspPort = rtsp.waitPort();
  ASSERT_GT(rtspPort, 0);
  int32_t id = recorder.login();
  ASSERT_GT(id, 0);
  UserRef user;
  ASSERT_EQ(SDK_FindUserCB(static_cast<uint32_t>(id), &user), 0);
  user->rtspPort = static_cast<uint16_t>(rtspPort);

  tagVEXTALRealPlayInfo info{};
  info.lChannel = 3;
  info.lStreamIndex = 2;
  info.lLinkMode = 1;
  info.lPacketSlots = 50;
  info.lDecodeWaitMs = 100;
  const uint64_t before = MW_SDK_XP_ForwardedBytes();
  int32_t handle = VEXTAL_RealPlay(id, &info, nullptr, nullptr, 1);
  ASSERT_GT(handle, 0) << VEXTAL_GetLastError();
  for (int i = 0; i < 2000 && MW_SDK_XP_ForwardedBytes() < before + 20000; ++i) SDK_Sleep(5);
  EXPECT_GE(MW_SDK_XP_ForwardedBytes(), before + 20000);
  // The keep-alive's renewed dynamic password reaches the stream's session.
  int session = -1;
  SDK_ForEachLiveCB([&](LiveNode &n) {
    if (n.userId == static_cast<uint32_t>(id)) session = n.rtspSession;
  });
  auto setPassword = SDK_KeepAliveHooks().XRM_SetPassword.load();
  ASSERT_NE(setPassword, nullptr);
  EXPECT_EQ(setPassword(session, "0123456789abcdef0123456789abcdef"), 0);
  EXPECT_EQ(VEXTAL_StopRealPlay(handle), 1);
  EXPECT_EQ(setPassword(session, "0123456789abcdef0123456789abcdef"), 100);
  EXPECT_EQ(VEXTAL_Logout(id), 1);
}

// A replay range of a recorder in RTSP mode: the SDK's address names the
// hour, PLAY asks for it, the pictures flow and the controls reach the
// server.
TEST_F(SoapLive, ARecorderInRtspModePlaysAReplayRange) {
  tagVEXTALPlayBackInfo info{};
  info.stBegin = {2024, 1, 1, 0, 0, 0};
  info.stEnd = {2024, 1, 1, 1, 0, 0};
  info.lChannel = 3;
  info.lStreamIndex = 1;
  info.lPacketSlots = 50;
  info.lDecodeWaitMs = 100;
  uint32_t begin = 0, end = 0;
  SDK_DateToTime(info.stBegin, &begin, 0);
  SDK_DateToTime(info.stEnd, &end, 0);
  ASSERT_EQ(end - begin, 3600u);
  const std::string path = "/c3/b" + std::to_string(begin) + "/e" + std::to_string(end) + "/replay";

  ::vextal::testing::VmpOpsSim recorder;
  testsupport::PeerProcess rtsp;
  ASSERT_TRUE(rtsp.start({"/usr/bin/python3",
                          std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py",
                          "--mount", path}));
  int rtspPort = rtsp.waitPort();
  ASSERT_GT(rtspPort, 0);
  int32_t id = recorder.login();
  ASSERT_GT(id, 0);
  UserRef user;
  ASSERT_EQ(SDK_FindUserCB(static_cast<uint32_t>(id), &user), 0);
  user->rtspPort = static_cast<uint16_t>(rtspPort);

  const uint64_t before = MW_SDK_XP_ForwardedBytes();
  int32_t viaRtsp = 0;
  int32_t handle = VEXTAL_PlayBackByTime(id, &info, 1, &viaRtsp);
  ASSERT_GT(handle, 0) << VEXTAL_GetLastError();
  EXPECT_EQ(viaRtsp, 1);
  auto play = rtsp.waitLine("PLAY ");
  ASSERT_TRUE(play.has_value());
  // The hour the address names, as UTC clock times.
  char range[80];
  auto clock = [](uint32_t seconds, char *out) {
    time_t t = seconds;
    tm utc{};
    gmtime_r(&t, &utc);
    std::strftime(out, 20, "%Y%m%dT%H%M%SZ", &utc);
  };
  char from[20], to[20];
  clock(begin, from);
  clock(end, to);
  std::snprintf(range, sizeof range, "range=clock=%s-%s ", from, to);
  EXPECT_NE(play->find(range), std::string::npos) << *play;
  for (int i = 0; i < 2000 && MW_SDK_XP_ForwardedBytes() < before + 20000; ++i) SDK_Sleep(5);
  EXPECT_GE(MW_SDK_XP_ForwardedBytes(), before + 20000);
  EXPECT_EQ(VEXTAL_PlayBackControl(handle, PLAY_CONTROL_STATUS_PAUSE, nullptr, 0, nullptr, nullptr),
            1)
      << VEXTAL_GetLastError();
  EXPECT_TRUE(rtsp.waitLine("PAUSE").has_value());
  EXPECT_EQ(VEXTAL_StopPlayBack(handle), 1);
  EXPECT_EQ(VEXTAL_Logout(id), 1);
}

}  // namespace
}  // namespace vextal::soap
