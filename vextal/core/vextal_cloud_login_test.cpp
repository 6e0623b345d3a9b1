// Cloud login against the cloud service simulator and the recorder
// simulator: on the device's local network, through its forwarded ports,
// and through a tunnel (the NAT-traversal library faked; its forwarded
// local ports relayed to the recorder by the test) with the late tunnel's
// callback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/peer_process.h"
#include "vextal/core/sdk_cloud.h"
#include "vextal/core/sdk_keepalive.h"
#include "vextal/core/sdk_neighbours.h"
#include "vextal/t2u/sdk_t2u.h"
#include "vextal/core/vextal_cloud_api.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace vextal {
namespace {

using t2u::SDK_T2U_Library;
using t2u::T2uLibrary;

class CloudSim {
 public:
  CloudSim() {
    char dir[] = "/tmp/vextal_cloudlogin_XXXXXX";
    dir_ = mkdtemp(dir);
    EXPECT_TRUE(peer_.start(
        {"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/vextal_cloud_sim.py", "--dir", dir_}));
    SDK_CLOUD_SetCaFile(peer_.waitLine("CA ").value_or(""));
    base = "https://127.0.0.1:" + std::to_string(peer_.waitPort());
  }
  ~CloudSim() { std::filesystem::remove_all(dir_); }
  void entry(const std::string &json) {
    std::string reply;
    EXPECT_EQ(SDK_CLOUD_HttpPost(base + "/__sim/config", nullptr, 0,
                                 "{\"entries\": [" + json + "]}", &reply),
              200);
  }
  std::string base;

 private:
  std::string dir_;
  testsupport::PeerProcess peer_;
};

// A TCP relay from a local port to a target port, as the tunnel would be.
class Relay {
 public:
  Relay(int port, int target) : target_(target) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    ok = bind(listen_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && listen(listen_, 8) == 0;
    thread_ = std::thread([this] { run(); });
  }
  ~Relay() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  bool ok = false;

 private:
  void run() {
    std::vector<std::thread> pipes;
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int in = accept(listen_, nullptr, nullptr);
      if (in < 0) continue;
      int out = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<uint16_t>(target_));
      if (connect(out, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(in);
        close(out);
        continue;
      }
      pipes.emplace_back([this, in, out] { pump(in, out); });
    }
    for (std::thread &t : pipes) t.join();
  }
  void pump(int a, int b) {
    char buf[8192];
    while (!stop_) {
      pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
      if (poll(p, 2, 50) <= 0) continue;
      bool done = false;
      for (int i = 0; i < 2 && !done; ++i) {
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t n = read(p[i].fd, buf, sizeof buf);
        if (n <= 0 || write(p[1 - i].fd, buf, static_cast<size_t>(n)) != n) done = true;
      }
      if (done) break;
    }
    close(a);
    close(b);
  }
  int listen_ = -1, target_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The fake library: per mode, whether the tunnel connects and when; its
// rules start relays to the recorder.
struct FakeCloud {
  std::map<int, bool> connects;  // mode -> connects (mode 1 waits for `release`)
  std::atomic<bool> release{false};
  int web = 0, vmp = 0;
  std::mutex lock;
  std::vector<std::unique_ptr<Relay>> relays;
  std::vector<std::thread> threads;
  std::map<LibcloudClient *, std::pair<void *, LibcloudTunnelConnectedCallBack>> cbs;
  int natTypeSet = -100;
};
FakeCloud *g_cloud = nullptr;

LibcloudClient *fakeCreate(const LibcloudClientInfo *info) {
  auto *c = new LibcloudClient{};
  c->deviceCount = 1;
  std::snprintf(c->devices[0].serialNumber, 64, "%s", info->serialNumber);
  std::snprintf(c->devices[0].callId, 64, "call");
  return c;
}
int fakeDelete(LibcloudClient *c) {
  delete c;
  return 0;
}
int fakeSetCb(LibcloudClient *c, void *user, LibcloudTunnelConnectedCallBack cb) {
  std::lock_guard<std::mutex> hold(g_cloud->lock);
  g_cloud->cbs[c] = {user, cb};
  return 0;
}
int fakeTry(LibcloudClient *c, const char *, int mode, const char *) {
  std::lock_guard<std::mutex> hold(g_cloud->lock);
  if (!g_cloud->connects[mode]) return 0;
  auto [user, cb] = g_cloud->cbs[c];
  g_cloud->threads.emplace_back([user = user, cb = cb, mode] {
    while (mode == 1 && !g_cloud->release.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    cb(user, "call", "x");
  });
  return 0;
}
int fakeRule(LibcloudContext *, const char *, int, const char *service, const char *addr,
             int port) {
  if (std::strcmp(addr, "127.0.0.1") != 0) return -1;
  int target = std::strcmp(service, "SdkMapPort") == 0 ? g_cloud->vmp
               : std::strcmp(service, "HttpPort") == 0 ? g_cloud->web
                                                       : 0;
  if (target == 0) return 0;
  auto relay = std::make_unique<Relay>(port, target);
  if (!relay->ok) return -1;
  std::lock_guard<std::mutex> hold(g_cloud->lock);
  g_cloud->relays.push_back(std::move(relay));
  return 0;
}
int fakeNetLost(LibcloudContext *, void *, NetLostCallBackFunc) { return 0; }
int fakeNatV1(const char *) { return 5; }
int fakeNat(const char *) { return -1; }
int fakeSetNat(int type) {
  g_cloud->natTypeSet = type;
  return 0;
}

std::string g_publicAddr;
int fakePublicIp(char out[20]) {
  std::snprintf(out, 20, "%s", g_publicAddr.c_str());
  return 0;
}

// Filled by the tunnel's thread, read by the test.
std::mutex g_lateUsersLock;
std::vector<int32_t> g_lateUsers;
void onCloudLogin(int32_t id, tagVEXTALDevLoginCBInfo *info, void *) {
  if (std::strcmp(info->szDevIP, "127.0.0.1") == 0 && info->lpUserID == id) {
    std::lock_guard<std::mutex> lock(g_lateUsersLock);
    g_lateUsers.push_back(id);
  }
}
std::vector<int32_t> lateUsers() {
  std::lock_guard<std::mutex> lock(g_lateUsersLock);
  return g_lateUsers;
}

class CloudLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    SDK_KeepAliveSettings().periodMs = 24u * 3600u * 1000u;
    if (SDK_Client() == nullptr) {
      ASSERT_EQ(SDK_Init(), 1);
    }
    SDK_ClearPublicIp();
    SDK_Neighbours().getPublicIp = fakePublicIp;
    g_cloud = &fake;
    fake.web = vmp.web;
    fake.vmp = vmp.vmp;
    T2uLibrary &lib = SDK_T2U_Library();
    saved = lib;
    lib.createClient = fakeCreate;
    lib.deleteClient = fakeDelete;
    lib.setConnectedCallBack = fakeSetCb;
    lib.tryConnect = fakeTry;
    lib.addRule = fakeRule;
    lib.setNetLost = fakeNetLost;
    lib.getNatTypeV1 = fakeNatV1;
    lib.getNatType = fakeNat;
    lib.setNatType = fakeSetNat;
    std::memset(&in, 0, sizeof in);
    std::snprintf(in.szAccount, 64, "owner");
    std::snprintf(in.szAccountPassword, 64, "PW");  // lowered before use
    std::snprintf(in.szDeviceName, 64, "front");
    std::snprintf(in.szServer, 64, "%s", cloud.base.c_str());
    in.lTunnelWait = 2;
  }
  void TearDown() override {
    fake.release = true;
    for (std::thread &t : fake.threads) t.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    SDK_T2U_Library() = saved;
    SDK_Neighbours().getPublicIp = nullptr;
    SDK_ClearPublicIp();  // the fake address goes with the fake hook
  }
  std::string entry(const std::string &ip, const std::string &np, int cm) {
    return "{\"pl\": \"http;sdk\", \"lp\": \"" + std::to_string(vmp.web) + ";" +
           std::to_string(vmp.vmp) + "\", \"np\": \"" + np + "\", \"ip\": \"" + ip +
           "\", \"li\": \"127.0.0.1\", \"du\": \"admin\", \"dp\": \"secret\", \"n\": \"front\","
           " \"sn\": \"SN1\", \"sip\": \"\", \"os\": \"true\", \"sm\": \"AB\", \"et\": "
           "\"1481472001\", \"ek\": \"key\", \"dvt\": \"1\", \"cm\": " +
           std::to_string(cm) + ", \"sc\": []}";
  }
  UserRef user(int32_t id) {
    UserRef u;
    EXPECT_EQ(SDK_FindUserCB(static_cast<uint32_t>(id), &u), 0);
    return u;
  }

  testing::VmpOpsSim vmp;
  CloudSim cloud;
  FakeCloud fake;
  T2uLibrary saved;
  tagVEXTALCloudLoginInfo in;
  tagVEXTALDeviceInfo info{};
};

TEST_F(CloudLogin, OnTheDevicesNetworkWithTheTokenMethodsTexts) {
  g_publicAddr = "198.51.100.9";
  cloud.entry(entry("198.51.100.9", "0;0", 0));
  int32_t id = VEXTAL_LoginCloud(&in, &info);
  ASSERT_GT(id, 0) << VEXTAL_GetLastError();
  EXPECT_EQ(info.abyInfo[13], 0);
  EXPECT_STREQ(in.szAccountPassword, "pw");
  UserRef u = user(id);
  EXPECT_EQ(u->tunnel, 0);
  EXPECT_EQ(u->authMethod, 1);
  EXPECT_STREQ(u->authMethodText, "AB");
  EXPECT_STREQ(u->authKey, "key");
  EXPECT_STREQ(u->authSerial, "SN1");
  EXPECT_EQ(SDK_ServerTime(), "1481472001");
  EXPECT_EQ(VEXTAL_Logout(id), 1);
}

// A cloud record names its keep-alive server by address and port alone, as
// the app's cloud host is named: the login reaches it over https (a
// plain-http request with the account's credentials would be refused), and
// an address that names plain http is still refused.
TEST_F(CloudLogin, AServerNamedWithoutSchemeIsReachedOverHttps) {
  g_publicAddr = "198.51.100.9";
  cloud.entry(entry("198.51.100.9", "0;0", 0));
  const std::string bare = cloud.base.substr(std::string("https://").size());
  std::snprintf(in.szServer, 64, "%s", bare.c_str());
  int32_t id = VEXTAL_LoginCloud(&in, &info);
  ASSERT_GT(id, 0) << VEXTAL_GetLastError();
  EXPECT_EQ(VEXTAL_Logout(id), 1);
  std::snprintf(in.szServer, 64, "http://%s", bare.c_str());
  EXPECT_EQ(VEXTAL_LoginCloud(&in, &info), -1);
}

TEST_F(CloudLogin, ThroughTheForwardedPorts) {
  g_publicAddr = "198.51.100.1";
  cloud.entry(entry("127.0.0.1", std::to_string(vmp.web) + ";" + std::to_string(vmp.vmp), 0));
  int32_t id = VEXTAL_LoginCloud(&in, &info);
  ASSERT_GT(id, 0) << VEXTAL_GetLastError();
  EXPECT_EQ(info.abyInfo[13], 0);
  EXPECT_EQ(user(id)->tunnel, 1);
  EXPECT_EQ(VEXTAL_Logout(id), 1);
}

TEST_F(CloudLogin, OfflineDeviceAndUnsupportedModeAndAFailedTunnel) {
  g_publicAddr = "198.51.100.1";
  std::string offline = entry("203.0.113.7", "0;0", 0);
  offline.replace(offline.find("\"os\": \"true\""), 12, "\"os\": \"false\"");
  cloud.entry(offline);
  EXPECT_EQ(VEXTAL_LoginCloud(&in, &info), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), 27);

  cloud.entry(entry("203.0.113.7", "0;0", 0));
  EXPECT_EQ(VEXTAL_LoginCloud(&in, &info), -1);  // the tunnel never connects
  EXPECT_EQ(VEXTAL_GetLastError(), 17);
  EXPECT_EQ(fake.natTypeSet, 5);  // the type just probed reaches the library
  EXPECT_EQ(info.abyInfo[13], 3);
}

TEST_F(CloudLogin, ThroughTheTunnelAndALateDirectTunnelReportsItsUser) {
  g_publicAddr = "198.51.100.1";
  ASSERT_EQ(VEXTAL_SetCloudLoginCallBack(onCloudLogin, nullptr), 1);
  g_lateUsers.clear();
  fake.connects[1] = true;
  fake.connects[2] = true;
  cloud.entry(entry("203.0.113.7", "0;0", 1));
  int32_t id = VEXTAL_LoginCloud(&in, &info);
  ASSERT_GT(id, 0) << VEXTAL_GetLastError();
  EXPECT_EQ(info.abyInfo[13], 2);  // the relay won
  UserRef u = user(id);
  EXPECT_EQ(u->tunnel, 1);
  EXPECT_EQ(u->nat, 1);
  EXPECT_NE(u->tunnelClient, nullptr);
  fake.release = true;  // now the hole-punched path connects too
  for (int i = 0; i < 1000 && lateUsers().empty(); ++i) SDK_Sleep(10);
  const std::vector<int32_t> late = lateUsers();
  ASSERT_EQ(late.size(), 1u);
  EXPECT_NE(late[0], id);
  EXPECT_EQ(VEXTAL_Logout(late[0]), 1);
  EXPECT_EQ(VEXTAL_Logout(id), 1);
}

}  // namespace
}  // namespace vextal
