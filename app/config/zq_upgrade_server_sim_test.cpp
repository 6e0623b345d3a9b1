// The upgrade server client against tools/cloud_sim.py's upgrade server
// (tools/cloud_sim_upgrade.py) over TLS on 127.0.0.1: a recorder's online
// cameras through one Query and one Update each, texts escaped on the wire,
// "True" no answer, a bad address refused, an untrusted server not asked.

#include <gtest/gtest.h>

#include "app/config/zq_upgrade_queries_test_support.h"
#include "app/config/zq_upgrade_server_client.h"
#include "platform/foundation/http_session.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace {

using namespace upgrade_test;

struct UpgradeServerOnCloudSim : ::testing::Test {
  testsupport::TestCertificates certs{"zq_upgrade_server_sim_test"};
  testsupport::PeerProcess sim;
  std::string host;
  std::unique_ptr<zqupgrade::ZQUpgradeServerClient> client;
  Rig rig;

  void SetUp() override {
    ASSERT_TRUE(certs.ok());
    ASSERT_TRUE(
        sim.start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                   "--port", "0", "--tls", certs.path("local.pem"), certs.path("local.key")}));
    const auto port = sim.waitLine("HTTPS ");
    ASSERT_TRUE(port) << sim.errors();
    host = "127.0.0.1:" + *port;
    client = std::make_unique<zqupgrade::ZQUpgradeServerClient>(certs.path("ca.pem"));
    rig.fakes.server = [this](const std::string &body, const std::string &url) {
      return client->queryWithPostBody(body, url);
    };
    rig.manager.services().query.hostName = [this] { return host; };
  }

  void say(const std::string &line) {
    ASSERT_TRUE(sim.writeInput(line + "\n"));
    ASSERT_TRUE(sim.waitLine("OK"));
  }

  // A recorder over the device SDK with `n` online cameras, the first of
  // model `firstModel`.
  Device recorder(int n, const std::string &firstModel = "IPC") {
    auto nvr = cloudDevice("N1", 1, "SDK3");
    std::vector<ZQFirmwareIdentity> cams;
    for (int i = 1; i <= n; ++i) {
      rig.fakes.channels[nvr->deviceId()].push_back(channelOf(nvr, i, true));
      cams.push_back({i, i == 1 ? firstModel : "IPC", "C" + std::to_string(i), "1.0"});
    }
    rig.fakes.sdk3Channels = cams;
    return nvr;
  }
  std::shared_ptr<ZQUpgradeInfoBean> cameraInfo(const Device &nvr, size_t i) {
    return rig.fakes.channels[nvr->deviceId()][i]->channelDetailInfo()->upgradeInfo();
  }
  // The next `n` requests the server took ("<t> <sn> <ev> <dt>").
  std::vector<std::string> requests(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      auto type = sim.waitLine("UPGRADE-TYPE ");
      EXPECT_EQ(type.value_or(""), "text/xml");
      out.push_back(sim.waitLine("UPGRADE ").value_or("(none)"));
    }
    return out;
  }
};

TEST_F(UpgradeServerOnCloudSim, TenOnlineCamerasOneQueryTenUpdatesEscaped) {
  auto nvr = recorder(10, "<a&b>");
  rig.manager.queryUpgradeInfoWithBean(nvr);
  rig.fakes.drainMain();
  const auto seen = requests(11);
  EXPECT_EQ(seen[0], "Query C1 - -");
  EXPECT_EQ(seen[1], "Update C1 1.0 &lt;a&amp;b&gt;");
  for (int i = 2; i <= 10; ++i) EXPECT_EQ(seen[i], "Update C" + std::to_string(i) + " 1.0 IPC");
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_TRUE(cameraInfo(nvr, i)->isNewFirmwareVersion());
    EXPECT_EQ(cameraInfo(nvr, i)->upgradeNewFirmwareVersion(), "9.9.9");
  }
  EXPECT_EQ(rig.fakes.posted.size(), 10u);
  EXPECT_TRUE(nvr->upgradeInfo()->isNewChannelFirmwareVersion());
  EXPECT_EQ(rig.fakes.defaults.stringFor("UPGRADE_CLOUD_SERVER_ADDRESS"), host);
}

TEST_F(UpgradeServerOnCloudSim, OnlyExactTrueCounts) {
  for (const char *uf : {"True", "false", "true"}) {
    SCOPED_TRACE(uf);
    say(std::string("upgrade-uf ") + uf);
    Rig fresh;
    fresh.fakes.server = rig.fakes.server;
    fresh.manager.services().query.hostName = [this] { return host; };
    auto nvr = cloudDevice("N9", 1, "SDK3");
    auto ch = channelOf(nvr, 1, true);
    fresh.fakes.channels[nvr->deviceId()].push_back(ch);
    fresh.fakes.sdk3Channels = std::vector<ZQFirmwareIdentity>{{1, "M", "C1", "1.0"}};
    fresh.manager.queryUpgradeInfoWithBean(nvr);
    requests(2);
    EXPECT_EQ(ch->channelDetailInfo()->upgradeInfo()->isNewFirmwareVersion(),
              std::string(uf) == "true");
  }
}

TEST_F(UpgradeServerOnCloudSim, AddressNotHostAndPortIsRefusedAndNotCached) {
  for (const char *ua : {"evil/path", "a b"}) {
    SCOPED_TRACE(ua);
    say(std::string("upgrade-ua ") + ua);
    EXPECT_FALSE(rig.manager.readUpgradeCloudServerWithSerialNumber("C1"));
    EXPECT_EQ(requests(1)[0], "Query C1 - -");
    EXPECT_FALSE(rig.fakes.defaults.has("UPGRADE_CLOUD_SERVER_ADDRESS"));
  }
  // No Update went out: the next request the server sees is the next Query.
  say("upgrade-ua host");
  EXPECT_EQ(rig.manager.readUpgradeCloudServerWithSerialNumber("C2"), host);
  EXPECT_EQ(requests(1)[0], "Query C2 - -");
}

TEST_F(UpgradeServerOnCloudSim, UntrustedServerGetsNoRequest) {
  zqupgrade::ZQUpgradeServerClient systemTrust;
  EXPECT_FALSE(
      systemTrust.queryWithPostBody(zqupgrade::queryBody("C1"), zqupgrade::serverURL(host)));
  EXPECT_EQ(systemTrust.session().config().connectTimeoutSeconds, 10.0);
  EXPECT_EQ(systemTrust.session().config().timeoutSeconds, 30.0);
  // The trusted client reaches the same server.
  EXPECT_TRUE(client->queryWithPostBody(zqupgrade::queryBody("C1"), zqupgrade::serverURL(host)));
  EXPECT_EQ(requests(1)[0], "Query C1 - -");
}

}  // namespace
