// Logins by address and talk starts against peers that answer only after the
// call deadline (set short here) or never: the call fails with the time-out
// code and leaves no login handle and no talk session behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sdk/api/media_api_test_support.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/base/call_deadline.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

using media_api_test::RegisteredDevice;
using media_api_test::registeredSessions;

constexpr uint32_t kStartDeadlineMs = 1000;
// What a talk start that gives up on its RTSP session fails with, as a live
// start does.
constexpr int32_t kErrStreamStart = 2001;

std::string toolPath(const char *name) { return std::string(TALVEX_SOURCE_DIR) + "/tools/" + name; }

size_t registeredDevices() {
  CSingleObject *sdk = GetSingleObject();
  CReadLockGuard guard(sdk->m_deviceLock);
  return sdk->m_mapDevice.size();
}

// A tool of tools/ serving on a port it prints.
struct Peer {
  testsupport::PeerProcess process;
  int port = 0;
  bool start(const char *script, const std::vector<std::string> &args) {
    std::vector<std::string> argv = {"/usr/bin/python3", toolPath(script)};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!process.start(argv)) return false;
    port = process.waitPort();
    return port > 0;
  }
};

void *loginV30(int port, const char *password, int32_t proto) {
  tagTALVEXDevLoginInfoV30 login{};
  std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
  login.dwPort = port;
  std::snprintf(login.szUserName, sizeof login.szUserName, "admin");
  std::snprintf(login.szPassword, sizeof login.szPassword, "%s", password);
  login.dwLoginProto = proto;
  login.dwDeviceType = TALVEX_DEV_TYPE_NVR;
  tagTALVEXLoginLockInfo lock{};
  return TALVEX_Login_V30(&login, &lock);
}

void *loginDirect(int port, const char *password, int32_t type) {
  tagTALVEXLoginV2Info v2{};
  v2.dwLoginType = type;
  std::snprintf(v2.szDevIP, sizeof v2.szDevIP, "127.0.0.1");
  std::snprintf(v2.szUserName, sizeof v2.szUserName, "admin");
  std::snprintf(v2.szPassword, sizeof v2.szPassword, "%s", password);
  v2.dwDevPort = port;
  return TALVEX_LoginV2(&v2);
}

class StartDeadline : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(TALVEX_Init());
    ASSERT_TRUE(TALVEX_SetCallDeadline(kStartDeadlineMs));
  }
  static void TearDownTestSuite() {
    TALVEX_SetCallDeadline(0);
    TALVEX_Cleanup();
  }

  // Every login form of the protocol fails with the time-out code and
  // registers nothing.
  static void expectLoginsTimeOut(int port, const char *password, bool onvif) {
    const struct {
      const char *name;
      bool onvif;
      int32_t directType;  // -1: TALVEX_Login_V30
    } kForms[] = {
        {"V30 ZEZE", false, -1},
        {"V30 ONVIF", true, -1},
        {"direct type 0", true, TALVEX_LOGIN_DIRECT},
        {"direct type 2", true, TALVEX_LOGIN_DIRECT_V2},
    };
    for (const auto &form : kForms) {
      if (form.onvif != onvif) continue;
      SCOPED_TRACE(form.name);
      const int32_t proto = onvif ? TALVEX_LOGIN_PROTO_ONVIF : TALVEX_LOGIN_PROTO_ZEZE;
      void *user = form.directType < 0 ? loginV30(port, password, proto)
                                       : loginDirect(port, password, form.directType);
      EXPECT_EQ(user, nullptr);
      if (user != nullptr) TALVEX_Logout(user);
      EXPECT_EQ(TALVEX_GetLastError(), kCallTimedOut);
      EXPECT_EQ(registeredDevices(), 0u);
    }
  }
};

TEST_F(StartDeadline, LoginToADeviceThatAnswersLateOrNeverTimesOut) {
  const struct {
    const char *name;
    const char *script;
    std::vector<std::string> args;
    bool onvif;
  } kCases[] = {
      // Accepts, reads, never answers: the web page an ONVIF login reads
      // first, or the ZEZE login.
      {"silent ZEZE device", "hostile_zeze_device.py", {"--stall-login"}, false},
      {"silent device, ONVIF", "hostile_zeze_device.py", {"--stall-login"}, true},
      // The login's success comes after the deadline.
      {"late ZEZE login", "hostile_zeze_device.py", {"--late-login", "3"}, false},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    Peer peer;
    ASSERT_TRUE(peer.start(c.script, c.args)) << peer.process.errors();
    expectLoginsTimeOut(peer.port, "admin123", c.onvif);
  }
}

TEST_F(StartDeadline, OnvifLoginWhoseSoapAnswersComeLateOrNeverTimesOut) {
  // Every SOAP answer is right, only too late: 3 s after the request, or
  // not within the test.
  for (const char *latency : {"3", "120"}) {
    SCOPED_TRACE(latency);
    onvif_test::OnvifSim sim;
    ASSERT_TRUE(sim.start());
    sim.config(std::string(R"({"latency": )") + latency + "}");
    expectLoginsTimeOut(sim.port, onvif_test::kSimPassword, true);
  }
}

TEST_F(StartDeadline, TalkStartWithAnRtspServerThatAnswersLateOrNeverTimesOut) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  const std::vector<std::string> kCases[] = {{"--silent"}, {"--late", "3"}};
  for (const auto &args : kCases) {
    SCOPED_TRACE(args[0]);
    Peer server;
    ASSERT_TRUE(server.start("hostile_rtsp_server.py", args)) << server.process.errors();
    sim.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Talk": {"json": )"
               R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", )"
               R"("Data": {"URL": "rtsp://127.0.0.1:)" +
               std::to_string(server.port) + R"(/talk"}}}}}})");
    RegisteredDevice device(sim);
    ASSERT_EQ(device.loginResult(), 0);
    void *h = TALVEX_StartInputVoiceSrv(device.handle(), 1);
    EXPECT_EQ(h, nullptr);
    if (h != nullptr) TALVEX_StopInputVoiceSrv(h);
    EXPECT_EQ(TALVEX_GetLastError(), kErrStreamStart);
    EXPECT_EQ(registeredSessions(), 0u);
  }
}

TEST_F(StartDeadline, TalkStartWhoseAddressRequestNeverAnswersTimesOut) {
  Peer peer;
  ASSERT_TRUE(peer.start("hostile_zeze_device.py", {"--stall"})) << peer.process.errors();
  CNetZEZE *device = new CNetZEZE();
  CLoginInfo info;
  info.m_strServerIP = "127.0.0.1";
  info.m_dwPort = static_cast<uint32_t>(peer.port);
  info.m_strUserName = "admin";
  info.m_strPassword = "admin123";
  info.m_enLoginProto = 1;
  int32_t lock[2] = {};
  ASSERT_EQ(device->login(info, 0, lock), 0);
  {
    CWriteLockGuard guard(GetSingleObject()->m_deviceLock);
    GetSingleObject()->m_mapDevice[device] = device;
  }
  void *h = TALVEX_StartInputVoiceSrv(device, 1);
  EXPECT_EQ(h, nullptr);
  if (h != nullptr) TALVEX_StopInputVoiceSrv(h);
  EXPECT_EQ(TALVEX_GetLastError(), kCallTimedOut);
  EXPECT_EQ(registeredSessions(), 0u);
  {
    CWriteLockGuard guard(GetSingleObject()->m_deviceLock);
    GetSingleObject()->m_mapDevice.erase(device);
  }
  // Gone, the device refuses the logout at once rather than letting it wait.
  peer.process.stop();
  device->logout();
  device->ReleaseRef();
}

}  // namespace
}  // namespace ns_RirIRE
