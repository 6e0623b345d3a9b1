// The ONVIF device object's login extras against tools/onvif_sim.py: the
// device's ports at login, its RSA key, the dynamic password and the public
// address, and its cloud calls through a fake cloud SDK set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/core/single_object.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/zeze/net_zeze_media.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;
using onvif_test::OnvifSimSuite;

// What the fake cloud SDK was asked, and what it answers.
struct CloudLog {
  std::vector<UINT32> liveChannels;
  std::string request, live, serial;
  BOOL answer = 1;
  const char *cloudTime = "";
} g_cloud;

BOOL FakeLiveID(void *, UINT32 channel, UINT32, UINT32, UINT32, char *serial, char *liveID,
                UINT32 *) {
  g_cloud.liveChannels.push_back(channel);
  g_cloud.serial = serial;
  if (g_cloud.answer) std::strcpy(liveID, "live-1");
  return g_cloud.answer;
}
BOOL FakeKeepAlive(void *, char *request, char *live) {
  g_cloud.request = request;
  g_cloud.live = live;
  return 1;
}
BOOL FakeNatInfo(void *, char *, INT32, INT32, tagSKYHAVENDevNatInfo *info) {
  std::snprintf(info->szCloudTime, sizeof info->szCloudTime, "%s", g_cloud.cloudTime);
  return 1;
}
BOOL FakeM3u8(void *, tagSKYHAVENFindVideoTimeCond *cond, char *, tagSKYHAVENVideoM3u8Info *) {
  g_cloud.liveChannels.push_back(cond->dwChannelID);
  return g_cloud.answer ? 5 : 0;  // any true value
}

class NetOnvifKeys : public OnvifSimSuite<NetOnvifKeys> {
 protected:
  void SetUp() override {
    OnvifSimSuite::SetUp();
    g_cloud = CloudLog{};
    CZezeCloudCalls calls{};
    calls.getLiveID = &FakeLiveID;
    calls.addKeepAlivePullStreamParam = &FakeKeepAlive;
    calls.getDeviceNatInfo = &FakeNatInfo;
    calls.getVideoM3u8Info = &FakeM3u8;
    before_ = SetZezeCloudCalls(&calls);
  }
  void TearDown() override { SetZezeCloudCalls(&before_); }
  int zezeCount(const std::string &request) { return sim_->zezeCount(request); }
  CZezeCloudCalls before_{};
};

// The login reads the device's protocol ports when no page gave them.
TEST_F(NetOnvifKeys, LoginTakesTheDevicesPorts) {
  sim_->config(R"({"protocols": [["HTTP", true, [8080]], ["HTTPS", true, [443]], )"
               R"(["RTSP", true, [8554]]]})");
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  EXPECT_EQ(dev.getHttpPort(), 8080);
  EXPECT_EQ(dev.getRtspPort(), 8554);
  tagTALVEXUpnpNatState state{};
  ASSERT_EQ(dev.readNetworkPorts(state), 0);
  EXPECT_EQ(state.size, 3);
  EXPECT_EQ(state.ports[1].protocolType, 1);
  EXPECT_EQ(state.ports[1].port, 443);
}

// V1.1 answered: authentication mode 2 and no V1.0 request; an older device
// answers V1.0 only: mode 0. A device object keeps its device's answer, so
// each case is a device object of its own.
TEST_F(NetOnvifKeys, RsaKeyTriesTheNewFormFirst) {
  const struct {
    const char *config;
    int32_t mode;
    int v10;
  } cases[] = {{R"({"rsa_v11": true})", 2, 0}, {R"({"rsa_v11": false})", 0, 1}};
  for (const auto &c : cases) {
    CNetOnvif dev;
    ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
    sim_->zezeConfig(c.config);
    CLoginInfo info = dev.getLoginInfo();
    info.m_enAuthMode = 7;
    const int v10 = zezeCount("GET /ZEZE/V1.0/System/Security/RSA");
    ASSERT_EQ(dev.getRSAPublicKey(info), 0) << c.config;
    EXPECT_EQ(info.m_enAuthMode, c.mode) << c.config;
    EXPECT_FALSE(info.m_strRSAPublicKeyN.empty()) << c.config;
    // Each request counts with its Digest challenge.
    EXPECT_EQ(zezeCount("GET /ZEZE/V1.0/System/Security/RSA") > v10, c.v10 > 0) << c.config;
  }
}

// A dynamic password that cannot be computed leaves every holder's
// password; a new one set reaches all of them.
TEST_F(NetOnvifKeys, DynamicPasswordAndPasswordChange) {
  CNetOnvif dev;
  dev.setLoginInfo(sim_->loginInfo());
  EXPECT_FALSE(dev.isDynamicPasswd());
  dev.setDynamicPasswdInfo("SN-1", "A", "");
  EXPECT_TRUE(dev.isDynamicPasswd());
  EXPECT_NE(dev.calcDynamicPasswd(), 0);
  std::string password;
  dev.getDynamicPasswd(password);
  EXPECT_EQ(password, onvif_test::kSimPassword);
  EXPECT_EQ(dev.m_oZezeManager.getLoginInfo().m_strPassword, onvif_test::kSimPassword);
  dev.setLoginPassword("Other-1");
  dev.getDynamicPasswd(password);
  EXPECT_EQ(password, "Other-1");
  EXPECT_EQ(dev.m_oZezeManager.getLoginInfo().m_strPassword, "Other-1");
  EXPECT_EQ(dev.m_onvifManager.getLoginInfo().m_strPassword, "Other-1");
}

TEST_F(NetOnvifKeys, AccessorsAndPublicAddress) {
  CNetOnvif dev;
  CLoginInfo info = sim_->loginInfo();
  dev.setLoginInfo(info);
  std::string text;
  EXPECT_EQ(dev.getUserName(text), 0);
  EXPECT_EQ(text, onvif_test::kSimUser);
  EXPECT_EQ(dev.getDeviceIP(text), 0);
  EXPECT_EQ(text, "127.0.0.1");
  int32_t port = 0;
  EXPECT_EQ(dev.getDevicePort(&port), 0);
  EXPECT_EQ(port, sim_->port);
  EXPECT_EQ(dev.getDevicePort(nullptr), 102);
  EXPECT_EQ(dev.setCloudDevSN(nullptr), 101);
  EXPECT_EQ(dev.setCloudDevSN("198.51.100.7"), 0);
  int handle = 0;
  EXPECT_EQ(dev.setLoginContext(nullptr), 101);
  EXPECT_EQ(dev.getLoginContext(), nullptr);
  EXPECT_EQ(dev.setLoginContext(&handle), 0);
  EXPECT_EQ(dev.getCloudHandle(), &handle);
  EXPECT_EQ(dev.setCloudLoginFlag(true), 0);
  EXPECT_TRUE(dev.getCloudLoginFlag());
  dev.setLoginMode(3);
  EXPECT_EQ(dev.getLoginMode(), 3);
  dev.setWanAlarmFailCount(2);
  EXPECT_EQ(dev.getWanAlarmFailCount(), 2);
  EXPECT_FALSE(dev.isWanAlarmEnabled());
  dev.setDevSN("SN-9");
  EXPECT_EQ(dev.getDevSN(), "SN-9");
  dev.setCloudDevSNType(3);
  EXPECT_EQ(dev.cloudDevSNType(), 3);
  // The ZEZE device's flag: the setter leaves everything as it was.
  uint32_t mode = 9;
  dev.getConnectMode(&mode);
  dev.setDevFlag(1);
  uint32_t after = 9;
  dev.getConnectMode(&after);
  EXPECT_EQ(after, mode);
  dev.getConnectMode(nullptr);
}

// Only a cloud login that reached the device directly takes its stream
// addresses on the login host and RTSP port.
TEST_F(NetOnvifKeys, ForwardedStreamAddressOfADirectCloudLogin) {
  CNetOnvif dev;
  CLoginInfo info;
  info.m_strServerIP = "203.0.113.5";
  info.m_dwRtspPort = 10554;
  dev.setLoginInfo(info);
  const std::string lan = "rtsp://192.168.1.64:554/profile1";
  EXPECT_EQ(dev.forwardedStreamUrl(lan), lan);  // not a cloud login
  int cloud = 0;
  dev.setCloudHandle(&cloud);
  EXPECT_EQ(dev.forwardedStreamUrl(lan), "rtsp://203.0.113.5:10554/profile1");
  EXPECT_EQ(dev.forwardedStreamUrl("rtsp://203.0.113.5:554/p"), "rtsp://203.0.113.5:554/p");
  info.m_dwConnectMode = 2;  // relayed: the relay rewrite applies instead
  dev.setLoginInfo(info);
  EXPECT_EQ(dev.forwardedStreamUrl(lan), lan);
}

// A camera counts its cloud channels from 0; a refusal is 2001, a missing
// buffer 102; the keep-alive pair goes in the cloud SDK's order.
TEST_F(NetOnvifKeys, CloudCallsThroughTheReplaceableSet) {
  sim_->config(R"({"maker_paths": true, "scope_set": "maker_nvr"})");
  CNetOnvif recorder;
  ASSERT_EQ(recorder.login(sim_->loginInfo(), 0, nullptr), 0);
  sim_->reset();
  sim_->config(R"({"scopes": [["Fixed", "onvif://www.onvif.org/register_status/1"], )"
               R"(["Fixed", "onvif://www.onvif.org/register_server/x"], )"
               R"(["Fixed", "onvif://www.onvif.org/regist_id/7"], )"
               R"(["Fixed", "onvif://www.onvif.org/type/IPC"]]})");
  CNetOnvif camera;
  ASSERT_EQ(camera.login(sim_->loginInfo(), 0, nullptr), 0);
  ASSERT_EQ(camera.getDeviceType(), 1);
  camera.setDynamicPasswdInfo("SN-7", "A", "key");
  char live[64] = {};
  EXPECT_EQ(camera.getCloudLiveID(4, 0, 0, live, nullptr), 0);
  EXPECT_STREQ(live, "live-1");
  EXPECT_EQ(g_cloud.serial, "SN-7");
  EXPECT_EQ(recorder.getCloudLiveID(4, 0, 0, live, nullptr), 0);
  EXPECT_EQ(g_cloud.liveChannels, (std::vector<UINT32>{0, 4}));
  EXPECT_EQ(camera.getCloudLiveID(4, 0, 0, nullptr, nullptr), 102);
  g_cloud.answer = 0;
  EXPECT_EQ(camera.getCloudLiveID(4, 0, 0, live, nullptr), 2001);
  tagSKYHAVENFindVideoTimeCond cond{6, 0, 0};
  tagSKYHAVENVideoM3u8Info m3u8{};
  EXPECT_EQ(camera.getVideoM3u8Info(&cond, &m3u8), 0);
  g_cloud.answer = 1;
  EXPECT_EQ(camera.getVideoM3u8Info(&cond, &m3u8), 1);
  EXPECT_EQ(cond.dwChannelID, 0u);

  camera.addKeepAlivePullStream("live-1", "req-1");
  EXPECT_EQ(g_cloud.request, "req-1");
  EXPECT_EQ(g_cloud.live, "live-1");

  // A cloud answer without a time is -1 and leaves the SDK's cloud time.
  CSingleObject *sdk = CreateSingleObject();
  ASSERT_NE(sdk, nullptr);
  const std::string timeBefore = sdk->getCloudSrvTime();
  EXPECT_EQ(camera.updateCloudTime(), -1);
  EXPECT_EQ(sdk->getCloudSrvTime(), timeBefore);
  DestroySingleObject();
}

}  // namespace
}  // namespace ns_RirIRE

namespace ns_RirIRE {
namespace {

// Port 0: the device service is found by a unicast probe of the login
// address; its answer's address (on another host) is taken on the probed
// host, and the login goes on there.
TEST(NetOnvifProbeLogin, PortZeroLogsInByProbe) {
  onvif_test::OnvifSim sim;
  ASSERT_TRUE(sim.start("127.0.0.2"));
  testsupport::PeerProcess responder;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/onvif_sim_probe.py";
  ASSERT_TRUE(responder.start(
      {"/usr/bin/python3", script, "--host", "127.0.0.2", "--xaddrs",
       "http://192.168.77.5:" + std::to_string(sim.port) + "/onvif/device_service"}));
  const int port = responder.waitPort();
  ASSERT_GT(port, 0);
  const uint16_t savedPort = CDiscoveryOnvif::probePort();
  CDiscoveryOnvif::probePort() = static_cast<uint16_t>(port);
  CLoginInfo info = sim.loginInfo();
  info.m_dwPort = 0;
  CNetOnvif dev;
  EXPECT_EQ(dev.login(info, 0, nullptr), 0);
  CDiscoveryOnvif::probePort() = savedPort;
  std::string url;
  dev.getDeviceUrl(url);
  EXPECT_EQ(url, "http://127.0.0.2:" + std::to_string(sim.port) + "/onvif/device_service");
  EXPECT_EQ(dev.getVideoChnNum(), 1);
  EXPECT_TRUE(responder.waitLine("PROBE ").has_value());
}

}  // namespace
}  // namespace ns_RirIRE
