// The tunnel client over a fake NAT-traversal library: one attempt, the
// forwarding rules, the race of the two modes, MD5.
#include "vextal/t2u/sdk_t2u.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/peer_process.h"

namespace vextal::t2u {
namespace {

// What the fake library was asked and how it behaves per mode.
struct Fake {
  std::mutex lock;
  std::vector<std::string> rules;     // "service addr port"
  std::map<int, int> connectAfterMs;  // mode -> delay; absent: never connects
  std::string deviceSerial = "SN-1";  // the device entry the library holds
  int refuseService = -1;             // index of the rule refused with -2
  int rulesSeen = 0;
  int created = 0;
  int deleted = 0;
  LibcloudClientInfo lastInfo{};
};
Fake *g_fake = nullptr;

LibcloudClient *fakeCreate(const LibcloudClientInfo *info) {
  auto *c = new LibcloudClient{};
  c->deviceCount = 1;
  std::snprintf(c->devices[0].serialNumber, 64, "%s", g_fake->deviceSerial.c_str());
  std::snprintf(c->devices[0].callId, 64, "call-1");
  std::lock_guard<std::mutex> hold(g_fake->lock);
  g_fake->lastInfo = *info;
  ++g_fake->created;
  return c;
}
int fakeDelete(LibcloudClient *c) {
  {
    std::lock_guard<std::mutex> hold(g_fake->lock);
    ++g_fake->deleted;
  }
  delete c;
  return 0;
}
std::map<LibcloudClient *, std::pair<void *, LibcloudTunnelConnectedCallBack>> g_cbs;
int fakeSetCb(LibcloudClient *c, void *user, LibcloudTunnelConnectedCallBack cb) {
  std::lock_guard<std::mutex> hold(g_fake->lock);
  g_cbs[c] = {user, cb};
  return 0;
}
std::vector<std::thread> g_threads;
// A delay of -1 connects once the test releases it (after the race has
// answered), so which mode is late never depends on timing.
std::atomic<bool> g_release{false};
int fakeTry(LibcloudClient *c, const char *, int mode, const char *) {
  std::lock_guard<std::mutex> hold(g_fake->lock);
  auto it = g_fake->connectAfterMs.find(mode);
  if (it == g_fake->connectAfterMs.end()) return 0;
  auto [user, cb] = g_cbs[c];
  int delay = it->second;
  g_threads.emplace_back([user, cb, delay] {
    if (delay < 0) {
      while (!g_release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    cb(user, "call-1", "stun");
  });
  return 0;
}
int fakeAddRule(LibcloudContext *, const char *, int, const char *service, const char *addr,
                int port) {
  std::lock_guard<std::mutex> hold(g_fake->lock);
  int index = g_fake->rulesSeen++;
  g_fake->rules.push_back(std::string(service) + " " + addr + " " + std::to_string(port));
  return index == g_fake->refuseService ? -2 : 0;
}
int fakeNetLost(LibcloudContext *, void *, NetLostCallBackFunc) { return 0; }

class T2u : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fake = &fake;
    T2uLibrary &lib = SDK_T2U_Library();
    saved = lib;
    lib.createClient = fakeCreate;
    lib.deleteClient = fakeDelete;
    lib.setConnectedCallBack = fakeSetCb;
    lib.tryConnect = fakeTry;
    lib.addRule = fakeAddRule;
    lib.setNetLost = fakeNetLost;
    for (int i = 0; i < 6; ++i) std::snprintf(texts.text[i], 64, "t%d", i);
    std::snprintf(texts.text[3], 64, "SN-1");
  }
  void TearDown() override {
    g_release = true;
    for (std::thread &t : g_threads) t.join();
    g_release = false;
    g_threads.clear();
    // The race's threads end on their own; wait for their last deletes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SDK_T2U_Library() = saved;
  }
  Fake fake;
  T2uLibrary saved;
  T2uTexts texts;
};

TEST_F(T2u, AnAttemptForwardsFourServicesOnLoopbackInOrder) {
  fake.connectAfterMs[1] = 10;
  T2uClient *c = sdk_t2u_create();
  ASSERT_EQ(SDK_T2U_SetWaitTime(c, 5), 0);
  EXPECT_EQ(SDK_T2U_SetWaitTime(c, -1), -1);
  // A busy local port is skipped.
  int busy = SDK_T2U_Counters().http.load() + 1;
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(busy));
  bool held = bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
  T2uPorts ports;
  ASSERT_EQ(sdk_t2u_tryT2uConnectV1(c, texts, &ports, 1), 0);
  close(s);
  if (held) {
    EXPECT_GT(ports.http, busy);
  }
  ASSERT_EQ(fake.rules.size(), 5u);
  const char *services[] = {"HttpPort", "RTSPPort", "MediaPort", "SdkMapPort", "HttpMapPort"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(fake.rules[i].rfind(std::string(services[i]) + " 127.0.0.1 ", 0), 0u)
        << fake.rules[i];
  }
  EXPECT_EQ(fake.rules[0], "HttpPort 127.0.0.1 " + std::to_string(ports.http));
  EXPECT_EQ(fake.rules[1], "RTSPPort 127.0.0.1 " + std::to_string(ports.rtsp));
  EXPECT_EQ(fake.rules[2], "MediaPort 127.0.0.1 " + std::to_string(ports.live));
  EXPECT_EQ(fake.rules[3], "SdkMapPort 127.0.0.1 " + std::to_string(ports.sdk));
  // The configuration texts go in the library's order: 1, 2, 6, 3, 4, 5.
  EXPECT_STREQ(fake.lastInfo.userName, "t0");
  EXPECT_STREQ(fake.lastInfo.password, "t1");
  EXPECT_STREQ(fake.lastInfo.serverUrl, "t5");
  EXPECT_STREQ(fake.lastInfo.deviceName, "t2");
  EXPECT_STREQ(fake.lastInfo.serialNumber, "SN-1");
  EXPECT_STREQ(fake.lastInfo.stunServer, "t4");
  sdk_t2u_destroy(c);
  EXPECT_EQ(fake.deleted, 1);
}

TEST_F(T2u, ARefusedRuleReportsNoPortAndAnotherDevicesTunnelForwardsNothing) {
  fake.connectAfterMs[1] = 10;
  fake.refuseService = 1;  // RTSP
  T2uClient *c = sdk_t2u_create();
  SDK_T2U_SetWaitTime(c, 5);
  T2uPorts ports;
  ASSERT_EQ(sdk_t2u_tryT2uConnectV1(c, texts, &ports, 1), 0);
  EXPECT_EQ(ports.rtsp, 0);
  EXPECT_NE(ports.http, 0);
  EXPECT_NE(ports.sdk, 0);
  sdk_t2u_destroy(c);

  fake.rules.clear();
  fake.deviceSerial = "SN-other";
  c = sdk_t2u_create();
  SDK_T2U_SetWaitTime(c, 1);
  EXPECT_EQ(sdk_t2u_tryT2uConnectV1(c, texts, &ports, 1), -1);
  EXPECT_TRUE(fake.rules.empty());
  sdk_t2u_destroy(c);
}

TEST_F(T2u, RuleRetriesAreBounded) {
  SDK_T2U_Counters().attempts = 3;
  fake.refuseService = -1;
  struct Refuse {
    static int add(LibcloudContext *, const char *, int, const char *, const char *, int) {
      return -1;
    }
  };
  SDK_T2U_Library().addRule = Refuse::add;
  std::atomic<int> counter{40000};
  EXPECT_EQ(SDK_T2U_AddRule(nullptr, "SN-1", "HttpPort", counter), -1);
  EXPECT_EQ(counter.load(), 40003);
  SDK_T2U_Counters().attempts = 64;
}

TEST_F(T2u, HolePunchingWinsAndTheLateRelayIsDestroyed) {
  fake.connectAfterMs[1] = 0;
  fake.connectAfterMs[2] = -1;
  int mode = 0;
  T2uPorts ports;
  T2uClient *winner = nullptr;
  ASSERT_EQ(TryT2UConnectWithTwoMode(1, 3, texts, &mode, &ports, &winner), 0);
  EXPECT_EQ(mode, 1);
  ASSERT_NE(winner, nullptr);
  EXPECT_NE(ports.sdk, 0);
  g_release = true;
  auto deleted = [&] {
    std::lock_guard<std::mutex> hold(fake.lock);
    return fake.deleted;
  };
  for (int i = 0; i < 400 && deleted() < 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(deleted(), 1);  // the relay's
  EXPECT_EQ(fake.created, 2);
  sdk_t2u_destroy(winner);  // the caller owns the winner
}

TEST_F(T2u, RelayWinsAndALateDirectTunnelIsHandedOver) {
  fake.connectAfterMs[1] = -1;
  fake.connectAfterMs[2] = 0;
  std::atomic<T2uClient *> late{nullptr};
  int mode = 0;
  T2uPorts ports;
  T2uClient *winner = nullptr;
  ASSERT_EQ(TryT2UConnectWithTwoMode(1, 3, texts, &mode, &ports, &winner,
                                     [&](T2uClient *c, const T2uPorts &) { late = c; }),
            0);
  EXPECT_EQ(mode, 2);
  g_release = true;
  for (int i = 0; i < 200 && late.load() == nullptr; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_NE(late.load(), nullptr);
  sdk_t2u_destroy(late.load());
  sdk_t2u_destroy(winner);
}

TEST_F(T2u, BothModesFailOnce) {
  int mode = 0;
  T2uPorts ports;
  T2uClient *winner = nullptr;
  EXPECT_EQ(TryT2UConnectWithTwoMode(1, 1, texts, &mode, &ports, &winner), -1);
  EXPECT_EQ(winner, nullptr);
  std::lock_guard<std::mutex> hold(fake.lock);
  EXPECT_EQ(fake.deleted, fake.created);
}

TEST(T2uMd5, HexDigestOfTheRfcSamples) {
  char out[33];
  MD5_HexDigest(reinterpret_cast<const uint8_t *>(""), 0, out);
  EXPECT_STREQ(out, "d41d8cd98f00b204e9800998ecf8427e");
  MD5_HexDigest(reinterpret_cast<const uint8_t *>("abc"), 3, out);
  EXPECT_STREQ(out, "900150983cd24fb0d6963f7d28e17f72");
}

// Which STUN forms the public-address query asks, and the form it keeps.
std::vector<std::string> g_forms;
bool g_firstOk = false, g_secondOk = false;
int mapFirst(const char *, int, const char *, int, char *addr, int *port) {
  g_forms.push_back("first");
  if (!g_firstOk) return -1;
  std::snprintf(addr, 16, "198.51.100.7");
  *port = 3001;
  return 0;
}
int mapSecond(const char *, int, const char *, int, char *addr, int *port) {
  g_forms.push_back("second");
  if (!g_secondOk) return -1;
  std::snprintf(addr, 16, "198.51.100.8");
  *port = 4001;
  return 0;
}

TEST(T2uStun, PublicAddressTriesTheKnownFormOrBothInTurn) {
  struct Case {
    int version;
    bool second, first;
    int rc;
    std::vector<std::string> forms;
    int versionAfter;
    const char *addr;
  } cases[] = {
      {-1, true, false, 0, {"second"}, 1, "198.51.100.8"},
      {-1, false, true, 0, {"second", "first"}, 0, "198.51.100.7"},
      {-1, false, false, -2, {"second", "first"}, -1, ""},
      {0, true, true, 0, {"first"}, 0, "198.51.100.7"},
      {1, false, true, -2, {"second"}, 1, ""},
  };
  T2uLibrary saved = SDK_T2U_Library();
  SDK_T2U_Library().getMappedAddress = mapFirst;
  SDK_T2U_Library().getMappedAddressV1 = mapSecond;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.version);
    g_forms.clear();
    g_secondOk = c.second;
    g_firstOk = c.first;
    SDK_T2U_StunVersion() = c.version;
    char addr[20] = {};
    int port = 0;
    EXPECT_EQ(SDK_T2U_GetPublicIP("stun.example", addr, &port), c.rc);
    EXPECT_EQ(g_forms, c.forms);
    EXPECT_EQ(SDK_T2U_StunVersion().load(), c.versionAfter);
    EXPECT_STREQ(addr, c.addr);
  }
  char addr[20];
  int port;
  EXPECT_EQ(SDK_T2U_GetPublicIP(nullptr, addr, &port), -1);
  EXPECT_EQ(SDK_T2U_GetPublicIP("stun.example", nullptr, &port), -1);
  SDK_T2U_Library() = saved;
  SDK_T2U_StunVersion() = -1;
}

// The real STUN client against the cloud simulator's server of the second
// form.
TEST(T2uStun, PublicAddressFromTheCloudSimulator) {
  testsupport::PeerProcess sim;
  ASSERT_TRUE(sim.start(
      {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py", "--port", "0"}));
  const int simPort = sim.waitPort();
  ASSERT_GT(simPort, 0);
  SDK_T2U_StunVersion() = -1;
  const std::string server = "127.0.0.1:" + std::to_string(simPort);
  char addr[20] = {};
  int port = 0;
  ASSERT_EQ(SDK_T2U_GetPublicIP(server.c_str(), addr, &port), 0);
  EXPECT_STREQ(addr, "127.0.0.1");
  EXPECT_GT(port, 0);
  EXPECT_EQ(SDK_T2U_StunVersion().load(), 1);
  SDK_T2U_StunVersion() = -1;
}

}  // namespace
}  // namespace vextal::t2u
