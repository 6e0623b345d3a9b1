// The login manager and its login threads on a scripted cloud: the direct
// attempt, one cloud connection, and the race of hole punching against relay
// with the order of the two set by the fake's gates; the simulated ZEZE
// device is what they log in to.
#include "sdk/api/login_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>

#include "sdk/api/cloud_fake_test_support.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/factory/device_factory.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using cloud_fake::state;

struct SwitchReport {
  std::mutex m;
  int count = 0;
  void *first = nullptr;
  tagTALVEXDevLoginCBInfo info{};
};
SwitchReport g_report;

void onSwitch(void *lpUserID, tagTALVEXDevLoginCBInfo *info, void *) {
  std::lock_guard<std::mutex> g(g_report.m);
  ++g_report.count;
  g_report.first = lpUserID;
  g_report.info = *info;
}

class LoginManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TALVEX_Init(), TRUE);
    sim_ = new zeze_test::SimDevice();
    ASSERT_TRUE(sim_->start());
    refuser_ = new zeze_test::SimDevice();
    ASSERT_TRUE(refuser_->start());
    refuser_->config(R"({"password": "not-this-one"})");
    // The code a device answers a refused login with.
    CZevAdoice *probe = createDeviceObject(1, 0);
    CLoginInfo info = refuser_->loginInfo();
    refusal_ = probe->login(info, 1, nullptr);
    probe->ReleaseRef();
  }
  static void TearDownTestSuite() {
    delete sim_;
    delete refuser_;
    EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  }
  void SetUp() override {
    ASSERT_NE(refusal_, 0);
    cloud_fake::install();
    state().nat = cloud_fake::natRecord(sim_->port);
    TALVEX_SetSwitchTurnCallBack(nullptr, nullptr);
    std::lock_guard<std::mutex> g(g_report.m);
    g_report.count = 0;
  }
  void TearDown() override { SetTalvexCloudCalls(nullptr); }

  static void *account() { return &state().account; }
  // A relay or punch script that reaches the simulated device.
  static cloud_fake::ConnScript reach(zeze_test::SimDevice *dev, UINT32 actual, bool gated) {
    cloud_fake::ConnScript c;
    c.actual = actual;
    c.port = dev->port;
    c.rtspPort = 8554;
    c.gated = gated;
    return c;
  }
  static cloud_fake::ConnScript refused(int32_t error = 8) {
    cloud_fake::ConnScript c;
    c.ok = false;
    c.error = error;
    return c;
  }
  // The manager after its threads ended (a login thread may outlive login).
  static void finish(CLoginManager &manager) {
    ASSERT_TRUE(cloud_fake::eventually([&] { return !manager.threadsAlive(); }));
  }
  static bool disconnected(int mode) {
    std::lock_guard<std::mutex> g(state().m);
    for (void *h : state().disconnected) {
      if (h == &state().connHandles[mode]) return true;
    }
    return false;
  }
  static size_t registered() {
    CReadLockGuard guard(GetSingleObject()->m_deviceLock);
    return GetSingleObject()->m_mapDevice.size();
  }

  static zeze_test::SimDevice *sim_;
  static zeze_test::SimDevice *refuser_;
  static int32_t refusal_;
};
zeze_test::SimDevice *LoginManagerTest::sim_ = nullptr;
zeze_test::SimDevice *LoginManagerTest::refuser_ = nullptr;
int32_t LoginManagerTest::refusal_ = 0;

// Behind the device's own NAT the direct attempt logs in on its LAN address
// with the caller's password; no cloud connection is made.
TEST_F(LoginManagerTest, DirectAttemptOnTheDevicesLan) {
  state().natIPOk = true;
  state().publicIP = "198.51.100.7";
  CLoginManager manager;
  ASSERT_EQ(manager.setDevLoginParam(account(), "cam-1", "admin123", false, 1, 0, 1), 0);
  CZevAdoice *device = manager.login(2);
  ASSERT_NE(device, nullptr) << manager.getError();
  EXPECT_EQ(device->getNetworkMode(), 2);
  EXPECT_EQ(device->getDevSN(), "SN0001");
  EXPECT_EQ(device->getLoginInfo().m_strServerIP, "127.0.0.1");
  EXPECT_EQ(device->getLoginInfo().m_strUserName, "admin");
  EXPECT_EQ(device->getLoginInfo().m_dwRtspPort, 5554u);  // the table's "rtsp" slot
  EXPECT_TRUE(state().connectModes.empty());
  EXPECT_FALSE(manager.threadsAlive());
  device->ReleaseRef();
}

// An ONVIF cloud device takes the same path: the direct attempt reaches it
// on its LAN address and logs in with the ONVIF device object, whose stream
// addresses then take the login's host and RTSP port.
TEST_F(LoginManagerTest, OnvifDeviceThroughTheDirectAttempt) {
  onvif_test::OnvifSim onvif;
  ASSERT_TRUE(onvif.start());
  state().nat = cloud_fake::natRecord(onvif.port);
  state().natIPOk = true;
  state().publicIP = "198.51.100.7";
  CLoginManager manager;
  ASSERT_EQ(manager.setDevLoginParam(account(), "cam-1", onvif_test::kSimPassword, false, 1, 0,
                                     TALVEX_LOGIN_PROTO_ONVIF),
            0);
  CZevAdoice *device = manager.login(2);
  ASSERT_NE(device, nullptr) << manager.getError();
  auto *camera = dynamic_cast<CNetOnvif *>(device);
  ASSERT_NE(camera, nullptr);
  int scopeReads = 0;
  for (const auto &e : onvif.journal()) scopeReads += e.op == "GetScopes" ? 1 : 0;
  EXPECT_GT(scopeReads, 0);
  EXPECT_EQ(device->getDevSN(), "SN0001");
  EXPECT_EQ(device->getLoginInfo().m_strServerIP, "127.0.0.1");
  EXPECT_TRUE(state().connectModes.empty());
  tagTALVEXVideoChlDetailInfoEx channels[4] = {};
  int32_t count = 4;
  ASSERT_EQ(device->queryVideoChlListEx(&count, channels), 0);
  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = 1;
  std::string url, user, password;
  ASSERT_EQ(device->getLivingStreamUrl(&preview, url, user, password), 0);
  // The device names its own address (127.0.0.3 in the simulator); the
  // stream goes through the port forward the login came in by.
  EXPECT_EQ(url, "rtsp://127.0.0.1:5554/h264");
  device->logout();
  device->ReleaseRef();
}

// Hole punching logs in first; the relay that succeeds later is closed and
// dropped, so only one handle exists.
TEST_F(LoginManagerTest, PunchWinsAndTheLateRelayIsDropped) {
  state().conn[5] = reach(sim_, 5, false);
  state().conn[4] = reach(sim_, 4, true);
  TALVEX_SetSwitchTurnCallBack(&onSwitch, nullptr);
  CLoginManager manager;
  ASSERT_EQ(manager.setDevLoginParam(account(), "cam-1", "admin123", false, 1, 0, 1), 0);
  const size_t before = registered();
  CZevAdoice *device = manager.login(2);
  ASSERT_NE(device, nullptr) << manager.getError();
  EXPECT_EQ(device->getNetworkMode(), 5);
  EXPECT_EQ(device->getCloudConnHandle(), &state().connHandles[5]);
  EXPECT_TRUE(device->getCloudLoginFlag());
  EXPECT_EQ(device->getLoginInfo().m_dwConnectMode, 3u);  // punched path
  cloud_fake::openGate(4);
  finish(manager);
  EXPECT_TRUE(disconnected(4));
  EXPECT_EQ(registered(), before);
  EXPECT_EQ(g_report.count, 0);
  device->ReleaseRef();
}

// Relay wins; the hole-punched login that succeeds later becomes a second
// handle, reported through the switch-over callback with its address, and
// says it was punched.
TEST_F(LoginManagerTest, RelayWinsAndTheLatePunchIsReported) {
  state().conn[5] = reach(sim_, 5, true);
  state().conn[4] = reach(sim_, 4, false);
  TALVEX_SetSwitchTurnCallBack(&onSwitch, nullptr);
  CLoginManager manager;
  ASSERT_EQ(manager.setDevLoginParam(account(), "cam-1", "admin123", false, 1, 0, 1), 0);
  CZevAdoice *device = manager.login(2);
  ASSERT_NE(device, nullptr) << manager.getError();
  EXPECT_EQ(device->getNetworkMode(), 4);
  cloud_fake::openGate(5);
  finish(manager);
  std::lock_guard<std::mutex> g(g_report.m);
  ASSERT_EQ(g_report.count, 1);
  EXPECT_EQ(g_report.first, account());
  auto *late = static_cast<CZevAdoice *>(g_report.info.lpUserID);
  ASSERT_NE(late, nullptr);
  EXPECT_NE(late, device);
  EXPECT_STREQ(g_report.info.szName, "cam-1");
  EXPECT_STREQ(g_report.info.szDevIP, "127.0.0.1");
  EXPECT_EQ(g_report.info.dwDevPort, sim_->port);
  EXPECT_EQ(late->getNetworkMode(), 5);
  EXPECT_EQ(late->getCloudConnHandle(), &state().connHandles[5]);
  EXPECT_FALSE(disconnected(5));
  EXPECT_EQ(TALVEX_Logout(late), TRUE);
  EXPECT_TRUE(disconnected(5));
  device->ReleaseRef();
}

// Without a switch-over callback a late punch is closed like a late relay.
TEST_F(LoginManagerTest, LatePunchWithoutCallbackIsDropped) {
  state().conn[5] = reach(sim_, 5, true);
  state().conn[4] = reach(sim_, 4, false);
  CLoginManager manager;
  ASSERT_EQ(manager.setDevLoginParam(account(), "cam-1", "admin123", false, 1, 0, 1), 0);
  const size_t before = registered();
  CZevAdoice *device = manager.login(2);
  ASSERT_NE(device, nullptr);
  cloud_fake::openGate(5);
  finish(manager);
  EXPECT_TRUE(disconnected(5));
  EXPECT_EQ(registered(), before);
  device->ReleaseRef();
}

// Failures and their codes: which thread's error the race reports, and the
// checks made before any connection.
TEST_F(LoginManagerTest, FailureCodes) {
  struct Case {
    const char *name;
    int32_t connectMode;
    const char *password;
    std::function<void()> script;
    int32_t error;
    bool connects;
  };
  const tagSKYHAVENDevNatInfo base = cloud_fake::natRecord(sim_->port);
  const Case cases[] = {
      {"race: punch cannot connect, relay refused", 1, "admin123",
       [&] {
         state().conn[5] = refused();
         state().conn[4] = reach(refuser_, 4, false);
       },
       refusal_, true},
      {"race: punch refused, relay cannot connect", 1, "admin123",
       [&] {
         state().conn[5] = reach(refuser_, 5, false);
         state().conn[4] = refused();
       },
       refusal_, true},
      {"race: neither connects", 1, "admin123",
       [&] {
         state().conn[5] = refused();
         state().conn[4] = refused();
       },
       200, true},
      {"offline", 2, "admin123", [&] { std::strcpy(state().nat.szOnlineStatus, "false"); }, 11600,
       false},
      {"no password and no dynamic password", 3, "", [] {}, 113, false},
      {"NAT information refused", 3, "admin123",
       [&] {
         state().natOk = false;
         state().lastError = 103;
       },
       101200, false},
      {"relay cannot connect", 3, "admin123", [&] { state().conn[4] = refused(8); }, 200, true},
      {"relay refused by the device", 3, "admin123",
       [&] { state().conn[4] = reach(refuser_, 4, false); }, refusal_, true},
      {"punch refused by the device", 2, "admin123",
       [&] { state().conn[5] = reach(refuser_, 5, false); }, refusal_, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    cloud_fake::install();
    state().nat = base;
    c.script();
    CLoginManager manager;
    ASSERT_EQ(manager.setDevLoginParam(account(), "cam-1", c.password, false, c.connectMode, 0, 1),
              0);
    EXPECT_EQ(manager.login(2), nullptr);
    EXPECT_EQ(manager.getError(), c.error);
    EXPECT_EQ(state().connectModes.empty(), !c.connects);
    finish(manager);
  }
  CLoginManager manager;
  EXPECT_EQ(manager.setDevLoginParam(nullptr, "cam-1", "x", false, 1, 0, 1), 101);
  EXPECT_EQ(manager.setRegisterLoginParam(nullptr, "code", "u", "p", 1, 1), 101);
}

// A device with a dynamic password: the password the device expects is
// computed from the NAT record's key, time and serial number; the device
// is then marked for the dynamic-password thread.
TEST_F(LoginManagerTest, DynamicPasswordOverPunchedTunnel) {
  zeze_test::SimDevice dyn;
  ASSERT_TRUE(dyn.start());
  dyn.config(R"({"dynamic": {"et": "1700000015", "ek": "k3y-42", "sn": "SN0001"}})");
  std::strcpy(state().nat.szSecretMode, "A");
  std::strcpy(state().nat.szEncryptKey, "k3y-42");
  state().conn[5] = reach(&dyn, 5, false);
  CLoginManager manager;
  ASSERT_EQ(manager.setDevLoginParam(account(), "cam-1", "", true, 2, 0, 1), 0);
  CZevAdoice *device = manager.login(2);
  ASSERT_NE(device, nullptr) << manager.getError();
  EXPECT_EQ(device->getNetworkMode(), 5);
  EXPECT_TRUE(device->isDynamicPasswd());
  device->ReleaseRef();

  // Without the key the password cannot be computed.
  state().nat.szEncryptKey[0] = '\0';
  CLoginManager keyless;
  ASSERT_EQ(keyless.setDevLoginParam(account(), "cam-1", "", true, 2, 0, 1), 0);
  EXPECT_EQ(keyless.login(2), nullptr);
  EXPECT_EQ(keyless.getError(), -1);
}

// A plain cloud login with the caller's password keeps that password: it is
// not handed to the dynamic-password thread to be replaced.
TEST_F(LoginManagerTest, PlainLoginKeepsTheCallersPassword) {
  state().conn[4] = reach(sim_, 4, false);
  CLoginManager manager;
  ASSERT_EQ(manager.setDevLoginParam(account(), "cam-1", "admin123", false, 3, 0, 1), 0);
  CZevAdoice *device = manager.login(2);
  ASSERT_NE(device, nullptr) << manager.getError();
  EXPECT_EQ(device->getNetworkMode(), 4);
  EXPECT_FALSE(device->isDynamicPasswd());
  EXPECT_TRUE(device->getCloudLoginFlag());
  EXPECT_EQ(device->getCloudNatIPAddr(), "203.0.113.9");
  device->ReleaseRef();
}

// The register-code form logs in with the caller's user name and password;
// a late punch is reported with a null account.
TEST_F(LoginManagerTest, RegisterCodeForm) {
  std::strcpy(state().nat.szLoginUser, "someone-else");
  state().conn[5] = reach(sim_, 5, true);
  state().conn[4] = reach(sim_, 4, false);
  TALVEX_SetSwitchTurnCallBack(&onSwitch, nullptr);
  CLoginManager manager;
  ASSERT_EQ(manager.setRegisterLoginParam(account(), "REG-CODE", "admin", "admin123", 1, 1), 0);
  CZevAdoice *device = manager.login(2);
  ASSERT_NE(device, nullptr) << manager.getError();
  EXPECT_EQ(device->getLoginInfo().m_strUserName, "admin");
  EXPECT_FALSE(device->getCloudLoginFlag());
  cloud_fake::openGate(5);
  finish(manager);
  std::lock_guard<std::mutex> g(g_report.m);
  ASSERT_EQ(g_report.count, 1);
  EXPECT_EQ(g_report.first, nullptr);
  EXPECT_STREQ(g_report.info.szName, "REG-CODE");
  EXPECT_EQ(TALVEX_Logout(g_report.info.lpUserID), TRUE);
  device->ReleaseRef();
}

// The reaper frees listed managers whose threads have ended, one per pass
// from the front, and leaves one whose thread still runs.
TEST_F(LoginManagerTest, ReaperFreesFinishedManagersOnly) {
  state().conn[5] = reach(sim_, 5, false);
  state().conn[4] = reach(sim_, 4, true);
  auto *running = new CLoginManager();
  ASSERT_EQ(running->setDevLoginParam(account(), "cam-1", "admin123", false, 1, 0, 1), 0);
  CZevAdoice *device = running->login(2);
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(running->threadsAlive());
  CSingleObject *sdk = GetSingleObject();
  const int before = CLoginManager::liveCount();
  for (CLoginManager *manager : {running, new CLoginManager(), new CLoginManager()}) {
    ListLoginManager(manager);
  }
  auto listed = [&] {
    CReadLockGuard guard(sdk->m_loginMgrLock);
    return sdk->m_listLoginManager.size();
  };
  ASSERT_TRUE(cloud_fake::eventually([&] { return listed() == 1; }));
  {
    CReadLockGuard guard(sdk->m_loginMgrLock);
    EXPECT_EQ(sdk->m_listLoginManager.front(), running);
  }
  // The reaper unlists a manager under the lock and frees it after: wait for
  // the free, not only the unlisting.
  EXPECT_TRUE(cloud_fake::eventually([&] { return CLoginManager::liveCount() == before; }));
  cloud_fake::openGate(4);
  ASSERT_TRUE(cloud_fake::eventually([&] { return listed() == 0; }));
  EXPECT_TRUE(cloud_fake::eventually([&] { return CLoginManager::liveCount() == before - 1; }));
  EXPECT_TRUE(disconnected(4));
  device->ReleaseRef();
}

}  // namespace
}  // namespace ns_RirIRE
