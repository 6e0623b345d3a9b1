#include "vextal/core/sdk_upgrade.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"
#include "vextal/core/log_capture_test_support.h"
#include "vextal/base/sdk_client.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_keepalive.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

using namespace vextal;
using vextal::testing::VmpOpsSim;
using vextal_test::captureLog;
using vextal_test::countLogged;

namespace {

// The "cmd" of every command the recorder received, in order.
std::vector<int> commands(VmpOpsSim &sim) {
  std::vector<int> out;
  for (const auto &r : sim.webRequests("/cgi-bin/main-cgi")) {
    cJSON *doc = cJSON_Parse(r.body.c_str() + 5);
    out.push_back(cJSON_GetObjectItem(doc, "cmd")->valueint);
    cJSON_Delete(doc);
  }
  return out;
}

std::string bodyOf(VmpOpsSim &sim, int cmd) {
  for (const auto &r : sim.webRequests("/cgi-bin/main-cgi"))
    if (r.body.find("\"cmd\":" + std::to_string(cmd) + ",") != std::string::npos) return r.body;
  return "";
}

class Upgrade : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDK_KeepAliveSettings().periodMs = 24u * 3600u * 1000u;
    SDK_KeepAliveSettings().encryptPeriodMs = 24u * 3600u * 1000u;
    SDK_UpgradeSettings().checkWaitMs = 1;
    SDK_UpgradeSettings().rateWaitMs = 1;
    if (SDK_Client() == nullptr) {
      ASSERT_EQ(SDK_Init(), 1);
    }
    VEXTAL_SetAppLogCallBack(captureLog);
  }
  void SetUp() override {
    id_ = sim_.login();
    ASSERT_GT(id_, 0);
    ASSERT_EQ(SDK_FindUserCB(static_cast<uint32_t>(id_), &user_), 0);
    // A readable session user name for the bodies.
    std::memset(user_->vmp.session + 4, 0, 20);
    std::memcpy(user_->vmp.session + 4, "admin", 5);
    sim_.reset();
  }
  void TearDown() override { VEXTAL_Logout(id_); }
  // The upgrade thread touches the user only to clear its flag at its end.
  bool upgradeEnded() {
    for (int i = 0; i < 4000 && user_->upgrading.load() != 0; ++i) SDK_Sleep(5);
    return user_->upgrading.load() == 0;
  }
  VmpOpsSim sim_;
  int32_t id_ = 0;
  UserRef user_;
};

TEST_F(Upgrade, BodiesAreCompactWithTheCommandsOwnMembersFirst) {
  NvrContext ctx;
  std::strcpy(ctx.userName, "admin");
  ctx.loginHandle = 7;
  EXPECT_EQ(HTTP_NVR_Body(ctx, 292, nullptr),
            R"(json={"cmd":292,"szUserName":"admin","u32UserLoginHandle":7})");
  cJSON *members = cJSON_CreateObject();
  cJSON_AddStringToObject(members, "szURL", "http://fw/x");
  cJSON_AddNumberToObject(members, "u32SoftwareSize", 10);
  EXPECT_EQ(HTTP_NVR_Body(ctx, 291, members),
            R"(json={"szURL":"http://fw/x","u32SoftwareSize":10,"cmd":291,)"
            R"("szUserName":"admin","u32UserLoginHandle":7})");
  cJSON_Delete(members);
}

TEST_F(Upgrade, VersionCheckAnswersPerUpdateState) {
  struct Case {
    const char *config;
    int sdk;    // SDK_HTTP_CheckDeviceVersion
    int iface;  // VEXTAL_CheckDeviceVersion
    const char *text;
    size_t polls;
  } cases[] = {
      {R"({"update_states": [1, 1, 0], "ver_num": 3})", 0, 0, "V5.1.0", 3},
      {R"({"update_states": [0], "ver_num": 0})", kErrNewest, 0, "", 1},
      {R"({"update_states": [1]})", kErrCheckFailed, kErrCheckFailed, "", 5},
      {R"({"update_states": [0], "ver_num": 3, "web": "404"})", kErrCheckFailed, kErrCheckFailed,
       "", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.config);
    for (int iface = 0; iface < 2; ++iface) {
      sim_.reset();
      sim_.config(c.config);
      char text[256] = "stale";
      if (iface) {
        EXPECT_EQ(VEXTAL_CheckDeviceVersion(id_, text), c.iface);
      } else {
        text[0] = 0;
        EXPECT_EQ(SDK_HTTP_CheckDeviceVersion(*user_, text), c.sdk);
      }
      EXPECT_STREQ(text, c.text);
      auto cmds = commands(sim_);
      if (c.polls == 0) continue;
      ASSERT_EQ(cmds.size(), c.polls + 1);
      EXPECT_EQ(cmds[0], 258);
    }
  }
  EXPECT_GE(countLogged("checking too many times, abort"), 2);
}

TEST_F(Upgrade, UpgradeResumesARunningDownloadThenStartsNewOnes) {
  NvrContext ctx;
  ASSERT_TRUE(SDK_NvrContext(*user_, &ctx));
  ASSERT_EQ(SDK_LastDownloadPath(ctx), "/var/updir");

  // A download already running (40 %) with a remembered path: no new one.
  sim_.config(R"({"update_states": [0], "rates": [40, 70, 100]})");
  ASSERT_EQ(VEXTAL_UpgradeDevice(id_), 1);
  ASSERT_TRUE(upgradeEnded());
  EXPECT_EQ(commands(sim_), (std::vector<int>{258, 259, 259, 292, 292, 292, 256}));
  EXPECT_NE(
      bodyOf(sim_, 256).find(R"("szUpgradeCmd":"upgradebegin","szFileNamePath":"/var/updir")"),
      std::string::npos);
  EXPECT_EQ(SDK_LastDownloadPath(ctx), "");

  // The remembered path was used up: the next upgrade starts a download.
  sim_.reset();
  sim_.config(R"({"update_states": [0], "rates": [40, 100]})");
  ASSERT_EQ(VEXTAL_UpgradeDevice(id_), 1);
  ASSERT_TRUE(upgradeEnded());
  EXPECT_EQ(commands(sim_), (std::vector<int>{258, 259, 259, 292, 291, 292, 256}));
  EXPECT_NE(
      bodyOf(sim_, 291).find(R"({"szURL":"http://fw.example/fw.bin","u32SoftwareSize":4096,)"),
      std::string::npos);
  EXPECT_NE(bodyOf(sim_, 256).find(R"("szFileNamePath":"/mnt/up/fw.bin")"), std::string::npos);
  EXPECT_EQ(SDK_LastDownloadPath(ctx), "/mnt/up/fw.bin");

  // Another recorder keeps its own path.
  NvrContext other = ctx;
  other.httpPort = ctx.httpPort + 1;
  EXPECT_EQ(SDK_LastDownloadPath(other), "/var/updir");
}

TEST_F(Upgrade, UpgradeEndsOnARefusedDownloadOrThreeFailedProgressReads) {
  struct Case {
    const char *config;
    std::vector<int> cmds;
  } cases[] = {
      // No remembered download for this device after a first start.
      {R"({"update_states": [0], "rates": [0], "code_291": 1})", {258, 259, 259, 292, 291}},
      {R"({"update_states": [0], "rates": [0, null, null, null]})",
       {258, 259, 259, 292, 291, 292, 292, 292}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.config);
    sim_.reset();
    sim_.config(c.config);
    ASSERT_EQ(VEXTAL_UpgradeDevice(id_), 1);
    ASSERT_TRUE(upgradeEnded());
    EXPECT_EQ(commands(sim_), c.cmds);
  }
  EXPECT_GE(countLogged("HTTP_NVR_StartDownload failed"), 1);
  EXPECT_GE(countLogged("Continued ErrCount >= 3, break"), 1);
}

TEST_F(Upgrade, UpgradeRefusalsAndTheRunningFlag) {
  sim_.config(R"({"update_states": [0], "ver_num": 0})");
  EXPECT_EQ(VEXTAL_UpgradeDevice(id_), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNewest);
  sim_.reset();
  sim_.config(R"({"update_states": [1]})");
  EXPECT_EQ(VEXTAL_UpgradeDevice(id_), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrCheckFailed);
  EXPECT_EQ(commands(sim_).size(), 6u);
  sim_.reset();
  user_->upgrading = 1;
  EXPECT_EQ(VEXTAL_UpgradeDevice(id_), 1);
  EXPECT_TRUE(commands(sim_).empty());
  user_->upgrading = 0;
  user_->protocol = 1;
  EXPECT_EQ(VEXTAL_UpgradeDevice(id_), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNotSupported);
  user_->protocol = 0;
}

TEST_F(Upgrade, BodiesNeverReachTheLog) {
  sim_.config(R"({"update_states": [0], "ver_num": 0})");
  char text[256];
  VEXTAL_CheckDeviceVersion(id_, text);
  EXPECT_EQ(countLogged("szUserName"), 0);
  EXPECT_EQ(countLogged("u32UserLoginHandle"), 0);
}

TEST_F(Upgrade, NetworkDiagnosisBodiesPerProtocol) {
  tagVEXTALNetDiagInfo diag{64, 4, 10, "http://target.example/t"};
  ASSERT_EQ(VEXTAL_SetNetworkDiag(id_, &diag), 1);
  auto reqs = sim_.webRequests("/cgi-bin/main-cgi");
  ASSERT_EQ(reqs.size(), 1u);
  NvrContext ctx;
  ASSERT_TRUE(SDK_NvrContext(*user_, &ctx));
  EXPECT_EQ(reqs[0].body,
            R"(json={"cmd":826,"szUserName":"admin","u32UserLoginHandle":)" +
                std::to_string(ctx.loginHandle) +
                R"(,"size":64,"num":4,"duration":10,"url":"http://target.example/t"})");

  user_->protocol = 1;
  ASSERT_EQ(VEXTAL_SetNetworkDiag(id_, &diag), 1);
  auto puts = sim_.webRequests("/ZEZE/System/NetworkTomography");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].body,
            "Json=\n{\n\t\"size\":\t64,\n\t\"num\":\t4,\n\t\"duration\":\t10,\n\t\"url\":\t"
            "\"http://target.example/t\"\n}");
  EXPECT_GE(countLogged("data diag \nstarted"), 1);
  sim_.config(R"({"diag_status": 400})");
  EXPECT_EQ(VEXTAL_SetNetworkDiag(id_, &diag), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNotSupported);
  user_->protocol = -1;
  EXPECT_EQ(VEXTAL_SetNetworkDiag(id_, &diag), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), 1);
  user_->protocol = 0;
  const uint16_t port = user_->httpPort;
  user_->httpPort = static_cast<uint16_t>(testsupport::unusedPort());
  EXPECT_EQ(VEXTAL_SetNetworkDiag(id_, &diag), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrSend);
  user_->httpPort = port;
}

}  // namespace
