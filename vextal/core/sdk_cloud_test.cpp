#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"
#include "vextal/core/sdk_cloud.h"
#include "vextal/base/sdk_runtime.h"

using namespace vextal;

namespace {

std::vector<std::string> g_lines;
void keepLine(int, const char *, int, const char *text) { g_lines.push_back(text); }

class CloudSim {
 public:
  CloudSim() {
    char dir[] = "/tmp/vextal_cloud_XXXXXX";
    dir_ = mkdtemp(dir);
    EXPECT_TRUE(peer_.start(
        {"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/vextal_cloud_sim.py", "--dir", dir_}));
    ca = peer_.waitLine("CA ").value_or("");
    base = "https://127.0.0.1:" + std::to_string(peer_.waitPort());
    SDK_CLOUD_SetCaFile(ca);
  }
  ~CloudSim() { std::filesystem::remove_all(dir_); }
  void config(const std::string &json) {
    std::string reply;
    EXPECT_EQ(SDK_CLOUD_HttpPost(base + "/__sim/config", nullptr, 0, json, &reply), 200);
  }
  std::string ca, base;

 private:
  std::string dir_;
  testsupport::PeerProcess peer_;
};

const char *kTwoEntries =
    "{\"entries\": [{\"pl\": \"sdk\", \"lp\": \"1\", \"np\": \"2\", \"ip\": \"first\", \"sc\": []},"
    " {\"pl\": \"sdk\", \"lp\": \"3\", \"np\": \"4\", \"ip\": \"second\", \"sc\": [\"x\"]}]}";

}  // namespace

TEST(VextalCloudLookup, AccountEntryOverVerifiedTls) {
  CloudSim sim;
  SDK_SetLogHook(keepLine);
  NatInfo info;
  ASSERT_EQ(SDK_CLOUD_GetNatInfo(0, "owner", "pw", "front", sim.base, &info), 0);
  EXPECT_EQ(info.ports.local[kPortHttp], 80u);
  EXPECT_EQ(info.ports.nat[kPortSdk], 16060u);
  EXPECT_STREQ(info.szDeviceIpNat, "203.0.113.7");
  EXPECT_STREQ(info.devUser, "admin");
  EXPECT_STREQ(info.devPassword, "devpass");
  EXPECT_STREQ(info.szDeviceType, "1");
  EXPECT_EQ(info.connMode, 2);

  NatInfo refused;
  EXPECT_EQ(SDK_CLOUD_GetNatInfo(0, "owner", "wrong", "front", sim.base, &refused), 601);

  sim.config(kTwoEntries);
  const std::pair<int, const char *> picks[] = {{0, "first"}, {1, "second"}};
  for (auto [selector, ip] : picks) {
    NatInfo two;
    ASSERT_EQ(SDK_CLOUD_GetNatInfo(selector, "owner", "pw", "front", sim.base, &two), 0);
    EXPECT_STREQ(two.szDeviceIpNat, ip) << selector;
  }
  for (const auto &line : g_lines) {
    EXPECT_EQ(line.find("devpass"), std::string::npos) << line;
    EXPECT_EQ(line.find("owner:pw"), std::string::npos) << line;
  }
  SDK_SetLogHook(nullptr);
}

TEST(VextalCloudLookup, UntrustedCertificateIsRefused) {
  CloudSim sim;
  SDK_CLOUD_SetCaFile("/etc/ssl/certs/ca-certificates.crt");  // trusts public CAs only
  NatInfo info;
  EXPECT_EQ(SDK_CLOUD_GetNatInfo(0, "owner", "pw", "front", sim.base, &info), 601);
  EXPECT_EQ(SDK_CLOUD_GetDevInfo(sim.base, "front", &info), 601);
}

TEST(VextalCloudLookup, DdnsLookupByName) {
  CloudSim sim;
  NatInfo info;
  ASSERT_EQ(SDK_CLOUD_GetDevInfo(sim.base, "front door", &info), 0);
  EXPECT_STREQ(info.devName, "front+door");
  EXPECT_STREQ(info.localIp, "192.168.1.20");
  EXPECT_EQ(info.ports.local[kPortSdk], 6060u);
  sim.config("{\"ddns_result\": 23}");
  EXPECT_EQ(SDK_CLOUD_GetDevInfo(sim.base, "front", &info), 606);
  sim.config("{\"ddns_result\": 5}");
  EXPECT_EQ(SDK_CLOUD_GetDevInfo(sim.base, "front", &info), 1);
}
