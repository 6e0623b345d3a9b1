#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <chrono>
#include <cstring>
#include <string>

#include "testsupport/peer_process.h"
#include "vextal/base/sdk_client.h"
#include "vextal/base/sdk_deadline.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_cloud.h"
#include "vextal/core/sdk_neighbours.h"
#include "vextal/base/vextal_sdk_api.h"
#include "vextal/vmp/vmp_if.h"

using namespace vextal;

namespace {

// The SDK has no clean-up: it stays up for the rest of the process once
// started, so each test starts it only when no earlier test has.
bool SdkUp() { return SDK_Client() != nullptr || SDK_Init() == 1; }

class VmpSim {
 public:
  VmpSim() {
    EXPECT_TRUE(peer_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/vmp_sim.py"}));
    web = peer_.waitPort();
    vmp = std::stoi(peer_.waitLine("VMPPORT ").value_or("0"));
    silent = std::stoi(peer_.waitLine("SILENTPORT ").value_or("0"));
  }
  void config(const std::string &json) {
    std::string reply;
    SDK_CLOUD_HttpPost(base() + "/__sim/config", nullptr, 0, json, &reply);
  }
  void reset() {
    std::string reply;
    SDK_CLOUD_HttpPost(base() + "/__sim/reset", nullptr, 0, "{}", &reply);
  }
  // VMP requests of one code logged so far, as "port" names.
  std::vector<std::string> requests(int code, int *withIe = nullptr, int ie = -1) {
    std::string reply;
    SDK_CLOUD_HttpGet(base() + "/__sim/log", nullptr, 0, 5, &reply);
    std::vector<std::string> ports;
    cJSON *doc = cJSON_Parse(reply.c_str());
    const cJSON *e = nullptr;
    cJSON_ArrayForEach(e, doc) {
      const cJSON *c = cJSON_GetObjectItem(e, "code");
      if (!cJSON_IsNumber(c) || c->valueint != code) continue;
      ports.push_back(cJSON_GetObjectItem(e, "port")->valuestring);
      const cJSON *item = nullptr;
      cJSON_ArrayForEach(item, cJSON_GetObjectItem(e, "ies")) {
        if (withIe && cJSON_GetArrayItem(item, 0)->valueint == ie) ++*withIe;
      }
    }
    cJSON_Delete(doc);
    return ports;
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(web); }
  int web = 0, vmp = 0, silent = 0;

 private:
  testsupport::PeerProcess peer_;
};

int32_t login(const VmpSim &sim, const char *password = "secret",
              tagVEXTALDeviceInfo *info = nullptr) {
  tagVEXTALDeviceInfo scratch;
  return VEXTAL_Login("127.0.0.1", static_cast<uint16_t>(sim.web), "admin", password,
                      info ? info : &scratch);
}

int fakePublicIp(char out[20]) {
  std::strcpy(out, "203.0.113.9");
  return 0;
}

}  // namespace

TEST(VextalLogin, LoginInfoLogoutAndLookupsAfterIt) {
  ASSERT_TRUE(SdkUp());
  VmpSim sim;
  tagVEXTALDeviceInfo info;
  std::memset(&info, 0xEE, sizeof info);
  const int32_t id = login(sim, "secret", &info);
  ASSERT_GT(id, 100000000) << VEXTAL_GetLastError();
  EXPECT_EQ(info.abyInfo[0], 3);
  EXPECT_EQ(info.abyInfo[4], 4);
  EXPECT_EQ(info.abyInfo[5], 8);
  EXPECT_EQ(sim.requests(0), std::vector<std::string>{"vmp"});

  tagVEXTALLoginInfo li;
  ASSERT_EQ(VEXTAL_GetLoginInfo(id, &li), 1);
  EXPECT_STREQ(li.szAddress, "127.0.0.1");
  EXPECT_EQ(li.iPort, sim.web);
  EXPECT_EQ(li.ulLoginHandle, 7u);
  EXPECT_EQ(VEXTAL_GetLoginInfo(id, nullptr), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), 5);

  ASSERT_EQ(VEXTAL_Logout(id), 1);
  EXPECT_EQ(sim.requests(1).size(), 1u);
  EXPECT_EQ(VEXTAL_GetLoginInfo(id, &li), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), 104);
  EXPECT_EQ(VEXTAL_Logout(id), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), 104);
}

TEST(VextalLogin, RefusalsAreTranslatedAndNotRetried) {
  ASSERT_TRUE(SdkUp());
  const size_t users = SDK_UserCount();
  VmpSim sim;
  const std::pair<int, int> cases[] = {
      {50801, 101}, {50802, 104}, {50806, 102}, {50810, 801}, {50777, 1}};
  for (auto [device, sdk] : cases) {
    sim.reset();
    sim.config("{\"login_result\": " + std::to_string(device) + "}");
    EXPECT_EQ(login(sim), -1);
    EXPECT_EQ(VEXTAL_GetLastError(), sdk) << device;
    EXPECT_EQ(sim.requests(0).size(), 1u) << device;
  }
  sim.reset();
  EXPECT_EQ(login(sim, "wrong"), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), 101);
  EXPECT_EQ(SDK_UserCount(), users);  // failed logins free their records
}

TEST(VextalLogin, OddlyDeliveredRepliesAreTakenOnce) {
  ASSERT_TRUE(SdkUp());
  VmpSim sim;
  for (const char *mode : {"big_endian", "split", "garbage", "merged", "foreign_first"}) {
    sim.reset();
    sim.config(std::string("{\"") + mode + "\": true}");
    tagVEXTALDeviceInfo info{};
    const int32_t id = login(sim, "secret", &info);
    EXPECT_GT(id, 100000000) << mode << " " << VEXTAL_GetLastError();
    EXPECT_EQ(info.abyInfo[4], 4) << mode;
    tagVEXTALLoginInfo li;
    ASSERT_EQ(VEXTAL_GetLoginInfo(id, &li), 1) << mode;
    EXPECT_EQ(li.ulLoginHandle, 7u) << mode;
  }
}

TEST(VextalLogin, SilentSdkPortIsRetriedOnTheGivenPort) {
  ASSERT_TRUE(SdkUp());
  VmpSim sim;
  sim.config("{\"sdk_port\": \"silent\"}");
  EXPECT_GT(login(sim), 100000000) << VEXTAL_GetLastError();
  EXPECT_EQ(sim.requests(0), (std::vector<std::string>{"silent", "web"}));
}

TEST(VextalLogin, BrokenRepliesFailWithClearCodes) {
  ASSERT_TRUE(SdkUp());
  VmpSim sim;
  const std::pair<const char *, int> cases[] = {
      {"{\"short_ies\": true}", 20},
      {"{\"huge_body\": true}", 21},
      {"{\"web\": \"nonjson\"}", 602},
  };
  for (auto [setting, code] : cases) {
    sim.reset();
    sim.config(setting);
    EXPECT_EQ(login(sim), -1) << setting;
    EXPECT_EQ(VEXTAL_GetLastError(), code) << setting;
  }
}

TEST(VextalLogin, MissingWebPagesFallBackToTheGivenPort) {
  ASSERT_TRUE(SdkUp());
  VmpSim sim;
  sim.config("{\"web\": \"404\"}");
  EXPECT_GT(login(sim), 100000000) << VEXTAL_GetLastError();
  EXPECT_EQ(sim.requests(0), std::vector<std::string>{"web"});
}

TEST(VextalLogin, PasswordCipherOnlyWhereTheDeviceSettingAsks) {
  ASSERT_TRUE(SdkUp());
  VmpSim sim;
  sim.config("{\"key\": [3, 1000003]}");
  int cipherIes = 0;
  ASSERT_GT(login(sim), 0);
  sim.requests(0, &cipherIes, 697);
  EXPECT_EQ(cipherIes, 0);
  EXPECT_TRUE(sim.requests(6).empty());
  vmp::SDK_SetPasswordCipher("127.0.0.1", true);
  ASSERT_GT(login(sim), 0);
  sim.requests(0, &cipherIes, 697);
  EXPECT_EQ(cipherIes, 1);
  EXPECT_EQ(sim.requests(6).size(), 1u);
}

TEST(VextalLogin, DdnsNameAndServer) {
  ASSERT_TRUE(SdkUp());
  VmpSim sim;
  SDK_Neighbours().getPublicIp = fakePublicIp;
  SDK_ClearPublicIp();  // not one an earlier test's hook gave
  SDK_CLOUD_SetDdnsScheme("http");
  const std::string target = "front door/127.0.0.1:" + std::to_string(sim.web);
  tagVEXTALDeviceInfo info;
  EXPECT_GT(VEXTAL_Login(target.c_str(), 0, "admin", "secret", &info), 100000000)
      << VEXTAL_GetLastError();
  EXPECT_EQ(VEXTAL_Login(target.c_str(), 80, "admin", "secret", &info), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), 17);
  sim.config("{\"ddns\": {\"result\": 23}}");
  EXPECT_EQ(VEXTAL_Login(target.c_str(), 0, "admin", "secret", &info), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), 606);
}

TEST(VextalLogin, EmptyAddressAndUnknownHost) {
  ASSERT_TRUE(SdkUp());
  tagVEXTALDeviceInfo info;
  EXPECT_EQ(VEXTAL_Login("", 80, "a", "b", &info), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), 5);
  EXPECT_EQ(VEXTAL_Login("no-such-host.invalid", 80, "a", "b", &info), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), 17);
}

TEST(VextalCloud, PortListTexts) {
  PortList list;
  ASSERT_EQ(SDK_CLOUD_ParsePortList("http;rtsp;sdk", "80;554;6060", "8080;1554;16060", &list), 0);
  EXPECT_EQ(list.local[kPortHttp], 80u);
  EXPECT_EQ(list.local[kPortRtsp], 554u);
  EXPECT_EQ(list.local[kPortSdk], 6060u);
  EXPECT_EQ(list.nat[kPortSdk], 16060u);
  EXPECT_EQ(list.local[kPortLive], 0u);
  ASSERT_EQ(SDK_CLOUD_ParsePortList("http;foo", "80;81", "90;91", &list), 0);
  EXPECT_EQ(list.local[kPortHttp], 80u);
  EXPECT_EQ(SDK_CLOUD_ParsePortList("http;rtsp", "1", "2", &list), 604);
  EXPECT_EQ(list.local[kPortHttp], 80u);
  EXPECT_EQ(SDK_CLOUD_UrlEncode("Front door/1", 64), "Front+door%2F1");
  EXPECT_EQ(SDK_CLOUD_UrlEncode("abcdef", 3), "abc");
}

TEST(VextalCloud, VersionProbeGuessesFromThePortWhenUnreachable) {
  const std::pair<uint16_t, int> cases[] = {{81, 1}, {6060, 0}, {8000, 2}};
  for (auto [port, protocol] : cases) {
    int got = -1;
    char url[128];
    ASSERT_EQ(SDK_CLOUD_GetVersion("127.0.0.1", port, &got, url), 0);
    EXPECT_EQ(got, protocol) << port;
  }
}

TEST(VextalCloud, BasicCredentialsOnlyOverHttps) {
  VmpSim sim;
  std::string reply;
  EXPECT_EQ(SDK_CLOUD_HttpGet(sim.base() + "/Version.html", "u:p", 0, 5, &reply), 0);
  EXPECT_EQ(SDK_CLOUD_HttpGet(sim.base() + "/Version.html", nullptr, 0, 5, &reply), 200);
  EXPECT_EQ(SDK_CLOUD_HttpGet(sim.base() + "/nothing", nullptr, 0, 5, &reply), 404);
}

TEST(VextalCipher, PowersAndCharacters) {
  EXPECT_EQ(vmp::SDK_PowMod(7, 0, 13), 1u);
  EXPECT_EQ(vmp::SDK_PowMod(4, 13, 497), 445u);
  EXPECT_EQ(vmp::SDK_PowMod(2, 40, 0), 1ull << 40);
  EXPECT_EQ(vmp::SDK_PowMod(65, 65537, 4294967291u), [] {
    uint64_t r = 1;
    for (int i = 0; i < 65537; ++i) r = r * 65 % 4294967291u;
    return r;
  }());
  uint32_t out[20] = {};
  EXPECT_EQ(vmp::SDK_EncryptChars("ab", 2, 20, 0, 77, out), 0);
  EXPECT_EQ(out[0], 1u);
  EXPECT_EQ(out[1], 1u);
  EXPECT_EQ(vmp::SDK_EncryptChars("123456789012345678901", 21, 20, 3, 77, out), 112);
}

// Peers that answer the web port's pages or the login never, or one byte a
// second (tools/bad_peer.py): the login ends within its deadline, set short
// here, as a time-out.
TEST(VextalLogin, SilentOrTricklingPeerEndsTheLoginInTime) {
  ASSERT_TRUE(SdkUp());
  const uint32_t saved = SDK_LoginDeadlineMs().load();
  SDK_LoginDeadlineMs() = 2000;
  for (const char *mode : {"half-open", "trickle"}) {
    SCOPED_TRACE(mode);
    testsupport::PeerProcess peer;
    ASSERT_TRUE(peer.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/bad_peer.py", mode}));
    const int port = peer.waitPort();
    ASSERT_GT(port, 0) << peer.errors();
    tagVEXTALDeviceInfo info;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_LT(VEXTAL_Login("127.0.0.1", static_cast<uint16_t>(port), "admin", "secret", &info), 0);
    EXPECT_EQ(VEXTAL_GetLastError(), kErrTimeout);
    // Generous beside the 2 s deadline, and short of the 10 s and more
    // that the steps' own time-outs add up to.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
  }
  SDK_LoginDeadlineMs() = saved;
}
