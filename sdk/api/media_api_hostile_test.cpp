// Live and playback starts and logins against peers that misbehave on purpose
// (tools/hostile_rtsp_server.py, tools/hostile_zeze_device.py): each fails
// with its code, and the caller has its answer before the call deadline (set
// short here) has run out, whatever the peer does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "sdk/api/media_api_test_support.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/base/call_deadline.h"
#include "sdk/media/net_media.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

using Clock = std::chrono::steady_clock;
using media_api_test::RegisteredDevice;
using media_api_test::registeredSessions;

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr uint32_t kDeadlineMs = 3000;
// What a loaded machine may add to the deadline before the call returns.
constexpr auto kMargin = std::chrono::milliseconds(2500);
constexpr auto kLatest = std::chrono::milliseconds(kDeadlineMs) + kMargin;
// What the viewer names: a reply that cannot be read, no reply in time.
constexpr int32_t kErrUnreadableReply = 202;

std::string envelope(const std::string &data) {
  return R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )" +
         data + "}}";
}

std::string tool(const char *name) { return std::string(TALVEX_SOURCE_DIR) + "/tools/" + name; }

tagTALVEXPreviewInfo tcpPreview() {
  tagTALVEXPreviewInfo p{};
  p.dwChannelID = 1;
  p.dwLinkMode = 1;
  p.dwTransType = 1;
  return p;
}

// TALVEX_RealPlay on `device`: the handle (stopped at once) and how long the
// call took; the last error is left for the caller.
void *timedRealPlay(void *device, Clock::duration &took) {
  tagTALVEXPreviewInfo p = tcpPreview();
  const Clock::time_point begin = Clock::now();
  void *h = TALVEX_RealPlay(device, &p, nullptr, nullptr);
  took = Clock::now() - begin;
  return h;
}

long long ms(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

class HostilePeers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NE(CreateSingleObject(), nullptr);
    CNetMedia::init(0);
    ASSERT_TRUE(TALVEX_SetCallDeadline(kDeadlineMs));
  }
  static void TearDownTestSuite() {
    TALVEX_SetCallDeadline(0);
    CNetMedia::cleanup();
    DestroySingleObject();
  }
  void TearDown() override { EXPECT_EQ(registeredSessions(), 0u); }
};

TEST_F(HostilePeers, RtspServerRepliesFailTheLiveStartAtOnceOrAtTheDeadline) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  const struct {
    std::vector<std::string> args;
    int32_t code;
  } kCases[] = {
      {{"--huge-header-line"}, kErrUnreadableReply},
      {{"--endless-reply"}, kErrUnreadableReply},
      {{"--content-length", "100000000000000000000"}, kErrUnreadableReply},
      {{"--content-length=-100"}, kErrUnreadableReply},
      {{"--content-length", "abc"}, kErrUnreadableReply},
      {{"--sdp-lines", "10000"}, kErrUnreadableReply},
      // Another service's bytes where the reply is due.
      {{"--not-rtsp"}, kErrUnreadableReply},
      // A stream service back half up: "200 OK" to everything, with a
      // video track no rtpmap names; nothing to start from.
      {{"--half-up"}, kErrUnreadableReply},
      // Answers DESCRIBE, then nothing, or a head that never ends and
      // never grows long: only the deadline ends the wait.
      {{"--stall-after", "DESCRIBE"}, kCallTimedOut},
      {{"--trickle-reply"}, kCallTimedOut},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.args[0]);
    testsupport::PeerProcess server;
    std::vector<std::string> argv = {"/usr/bin/python3", tool("hostile_rtsp_server.py")};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ASSERT_TRUE(server.start(argv));
    const int port = server.waitPort();
    ASSERT_GT(port, 0) << server.errors();
    sim.config(R"({"live_rsa": "refuse", "routes": {)"
               R"("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL": {"json": )" +
               envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(port) +
                        R"(/live", "LoginName": "admin", "PIN": "admin123"})") +
               "}}}");
    RegisteredDevice device(sim);
    ASSERT_EQ(device.loginResult(), 0);
    Clock::duration took{};
    void *h = timedRealPlay(device.handle(), took);
    EXPECT_EQ(h, nullptr);
    if (h != nullptr) TALVEX_StopRealPlay(h);
    EXPECT_EQ(TALVEX_GetLastError(), c.code);
    EXPECT_LT(took, kLatest) << ms(took) << " ms";
    EXPECT_TRUE(server.waitLine("REQUEST DESCRIBE").has_value());
  }
}

// A recording's start whose stream server answers up to SETUP and never
// answers the PLAY (a server of the standard methods: FASTPLAY refused):
// the start ends by the deadline over the replay address's request and
// the session's, with the time-out, as a live start does.
TEST_F(HostilePeers, APlaybackStartWhosePlayIsNeverAnsweredEndsAtTheDeadline) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  testsupport::PeerProcess server;
  ASSERT_TRUE(server.start({"/usr/bin/python3", tool("hostile_rtsp_server.py"), "--no-fastplay",
                            "--stall-after", "SETUP"}));
  const int port = server.waitPort();
  ASSERT_GT(port, 0) << server.errors();
  sim.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/RecordURL": )"
             R"({"json": )" +
             envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(port) + R"(/replay"})") +
             "}}}");
  RegisteredDevice device(sim);
  ASSERT_EQ(device.loginResult(), 0);
  tagTALVEXPlayBackInfo pb{};
  pb.dwChannelID = 1;
  pb.tBeginTime = 1700000000;
  pb.tEndTime = 1700003600;
  pb.tPlayTime = 1700000060;
  pb.dwLinkMode = 1;
  pb.dwPlaySpeed = 9;
  const Clock::time_point begin = Clock::now();
  void *h = TALVEX_PlayBackByTime(device.handle(), &pb);
  const Clock::duration took = Clock::now() - begin;
  EXPECT_EQ(h, nullptr);
  if (h != nullptr) TALVEX_StopPlayBack(h);
  EXPECT_EQ(TALVEX_GetLastError(), kCallTimedOut);
  EXPECT_LT(took, kLatest) << ms(took) << " ms";
  EXPECT_TRUE(server.waitLine("REQUEST PLAY").has_value()) << server.output();
}

// A CNetZEZE logged in to a hostile device, registered as a login handle.
struct HostileDevice {
  testsupport::PeerProcess peer;
  CNetZEZE *device = nullptr;
  int32_t loginResult = -1;
  int port = 0;

  bool start(const std::vector<std::string> &args) {
    std::vector<std::string> argv = {"/usr/bin/python3", tool("hostile_zeze_device.py")};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!peer.start(argv)) return false;
    port = peer.waitPort();
    return port > 0;
  }
  void login() {
    device = new CNetZEZE();
    CLoginInfo info;
    info.m_strServerIP = "127.0.0.1";
    info.m_dwPort = static_cast<uint32_t>(port);
    info.m_strUserName = "admin";
    info.m_strPassword = "admin123";
    info.m_enLoginProto = 1;
    int32_t lock[2] = {};
    loginResult = device->login(info, 0, lock);
    CSingleObject *sdk = GetSingleObject();
    CWriteLockGuard guard(sdk->m_deviceLock);
    sdk->m_mapDevice[device] = device;
  }
  ~HostileDevice() {
    if (device == nullptr) return;
    CSingleObject *sdk = GetSingleObject();
    {
      CWriteLockGuard guard(sdk->m_deviceLock);
      sdk->m_mapDevice.erase(device);
    }
    device->ReleaseRef();
  }
};

TEST_F(HostilePeers, DeviceThatMisbehavesAfterTheLoginFailsTheLiveStartByTheDeadline) {
  const std::vector<std::string> kCases[] = {
      {"--stall"},
      {"--endless-reply"},
      {"--huge-header-line"},
      {"--content-length", "100000000000000000000"},
  };
  for (const auto &args : kCases) {
    SCOPED_TRACE(args[0]);
    HostileDevice d;
    ASSERT_TRUE(d.start(args)) << d.peer.errors();
    d.login();
    ASSERT_EQ(d.loginResult, 0);
    Clock::duration took{};
    void *h = timedRealPlay(d.device, took);
    EXPECT_EQ(h, nullptr);
    if (h != nullptr) TALVEX_StopRealPlay(h);
    EXPECT_NE(TALVEX_GetLastError(), 0);
    EXPECT_LT(took, kLatest) << ms(took) << " ms";
  }
}

TEST_F(HostilePeers, LoginToADeviceThatNeverAnswersEndsAtTheDeadline) {
  HostileDevice d;
  ASSERT_TRUE(d.start({"--stall-login"})) << d.peer.errors();
  tagTALVEXDevLoginInfoV30 login{};
  std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
  login.dwPort = d.port;
  std::snprintf(login.szUserName, sizeof login.szUserName, "admin");
  std::snprintf(login.szPassword, sizeof login.szPassword, "admin123");
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  login.dwDeviceType = TALVEX_DEV_TYPE_NVR;
  tagTALVEXLoginLockInfo lock{};
  const Clock::time_point begin = Clock::now();
  void *user = TALVEX_Login_V30(&login, &lock);
  const Clock::duration took = Clock::now() - begin;
  EXPECT_EQ(user, nullptr);
  if (user != nullptr) TALVEX_Logout(user);
  EXPECT_NE(TALVEX_GetLastError(), 0);
  EXPECT_LT(took, kLatest) << ms(took) << " ms";
}

}  // namespace
}  // namespace ns_RirIRE
