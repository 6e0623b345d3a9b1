// The ONVIF manager against tools/onvif_sim.py (device services) and
// tools/onvif_sim_probe.py (the unicast discovery answer).
#include "sdk/onvif/onvif_manage.h"

#include <gtest/gtest.h>

#include <string>

#include "sdk/onvif/onvif_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;

class OnvifManager : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new OnvifSim;
    ASSERT_TRUE(sim_->start());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override { sim_->reset(); }
  int count(const std::string &op) {
    int n = 0;
    for (const auto &e : sim_->journal()) n += e.op == op ? 1 : 0;
    return n;
  }
  static OnvifSim *sim_;
};
OnvifSim *OnvifManager::sim_ = nullptr;

TEST(OnvifManagerUrl, LoginPortGivesTheDeviceUrlWithoutTraffic) {
  const struct {
    const char *address;
    uint32_t type;
    const char *url;
  } cases[] = {
      {"fe80::1", 1, "http://[fe80::1]:8080/onvif/device_service"},
      {"10.0.0.5", 0, "http://10.0.0.5:8080/onvif/device_service"},
      // An IPv6 literal the login did not mark as one still gets its brackets.
      {"::1", 0, "http://[::1]:8080/onvif/device_service"},
  };
  for (const auto &c : cases) {
    COnvifManager manager;
    CLoginInfo info;
    info.m_strServerIP = c.address;
    info.m_dwIPType = c.type;
    info.m_dwPort = 8080;
    ASSERT_EQ(manager.probeDeviceUrl(info), 0);
    EXPECT_EQ(manager.getDeviceUrl(), c.url);
    EXPECT_EQ(manager.getDevUrl(), c.url);
    EXPECT_EQ(manager.getLoginInfo().m_strServerIP, c.address);
  }
}

// The same over the IPv6 loopback: the device URL built from the login's
// address and port reaches the device, and so do the services it names.
TEST(OnvifManagerUrl, LoginPortOnAnIPv6Literal) {
  OnvifSim sim6;
  if (!sim6.start("::1")) GTEST_SKIP() << "no IPv6 loopback";
  for (const uint32_t type : {0u, 1u}) {
    CLoginInfo info = sim6.loginInfo();
    info.m_dwIPType = type;
    COnvifManager manager;
    ASSERT_EQ(manager.probeDeviceUrl(info), 0);
    EXPECT_EQ(manager.getDeviceUrl(), sim6.url("/onvif/device_service")) << type;
    ASSERT_EQ(manager.login(CLoginInfo(), 0, 0), 0) << type;
    std::list<std::string> tokens;
    EXPECT_EQ(manager.getVideoSources(tokens), 0) << type;
    EXPECT_FALSE(tokens.empty()) << type;
  }
}

TEST(OnvifManagerUrl, HostOnlyRewriteKeepsPortAndPath) {
  EXPECT_EQ(onvifUrlWithHost("http://192.168.1.10:8899/onvif/device_service", "10.0.0.5", false),
            "http://10.0.0.5:8899/onvif/device_service");
  EXPECT_EQ(onvifUrlWithHost("http://u@192.168.1.10/onvif/x?y=1", "fe80::1", true),
            "http://[fe80::1]/onvif/x?y=1");
  EXPECT_EQ(onvifUrlWithHost("http://[fe80::2]:81/a", "10.0.0.5", false), "http://10.0.0.5:81/a");
  EXPECT_EQ(onvifUrlWithHost("no scheme", "10.0.0.5", false), "");
}

TEST_F(OnvifManager, LoginPutsEveryServiceOnTheLoginHostAndPort) {
  COnvifManager manager;
  ASSERT_EQ(manager.probeDeviceUrl(sim_->loginInfo()), 0);
  ASSERT_EQ(manager.login(CLoginInfo(), 0, 0), 0);
  EXPECT_EQ(count("GetCapabilities"), 1);
  // The device names 127.0.0.3, where nothing listens: these calls only
  // succeed on the login host.
  std::list<std::string> tokens;
  EXPECT_EQ(manager.getVideoSources(tokens), 0);
  COnvifPTZStatus status;
  EXPECT_EQ(manager.getPTZStatus(std::string("Profile_1"), status), 0);
  EXPECT_TRUE(manager.isSupportRecording());
  std::string uri;
  EXPECT_EQ(manager.getReplayUrl(std::string("RecordMediaProfileToken"), 1, 0, uri), 0);
  EXPECT_EQ(count("GetVideoSources"), 1);
  EXPECT_EQ(count("GetReplayUri"), 1);
}

TEST_F(OnvifManager, ReplayIntegersAreSwapped) {
  COnvifManager manager;
  ASSERT_EQ(manager.probeDeviceUrl(sim_->loginInfo()), 0);
  ASSERT_EQ(manager.login(CLoginInfo(), 0, 0), 0);
  std::string udp;
  std::string rtsp;
  // The caller's first integer is the transport: 0 UDP, 1 RTSP.
  ASSERT_EQ(manager.getReplayUrl(std::string("RecordMediaProfileToken"), 0, 1, udp), 0);
  ASSERT_EQ(manager.getReplayUrl(std::string("RecordMediaProfileToken"), 1, 0, rtsp), 0);
  std::string bodies;
  for (const auto &e : sim_->journal())
    if (e.op == "GetReplayUri") bodies += e.body + "\n";
  EXPECT_NE(bodies.find(">UDP<"), std::string::npos) << bodies;
  EXPECT_NE(bodies.find(">RTSP<"), std::string::npos) << bodies;
}

TEST_F(OnvifManager, MakerDeviceUsesTheFixedTable) {
  COnvifManager manager;
  ASSERT_EQ(manager.probeDeviceUrl(sim_->loginInfo()), 0);
  ASSERT_EQ(manager.login(CLoginInfo(), 1, 101), 0);
  EXPECT_EQ(count("GetCapabilities"), 0);
  EXPECT_FALSE(manager.getMediaUrl().empty());
}

// A maker's device serves at its fixed paths only (anything else is 404):
// its type takes the fixed table, another device's capabilities name the same
// paths, and either way the requests land there. Its scopes are the maker's.
TEST_F(OnvifManager, MakerDeviceAnswersAtItsFixedPaths) {
  const struct {
    int32_t vendorClass;
    int32_t deviceType;
    int capabilities;
  } cases[] = {{1, 101, 0}, {1, 1, 0}, {0, 0, 1}};
  for (const auto &c : cases) {
    sim_->reset();
    sim_->config(R"({"maker_paths": true, "scope_set": "maker_nvr"})");
    COnvifManager manager;
    ASSERT_EQ(manager.probeDeviceUrl(sim_->loginInfo()), 0);
    ASSERT_EQ(manager.login(CLoginInfo(), c.vendorClass, c.deviceType), 0) << c.deviceType;
    EXPECT_EQ(count("GetCapabilities"), c.capabilities);
    std::list<std::string> tokens;
    EXPECT_EQ(manager.getVideoSources(tokens), 0) << c.deviceType;
    COnvifPTZStatus status;
    EXPECT_EQ(manager.getPTZStatus(std::string("Profile_1"), status), 0) << c.deviceType;
    std::vector<std::string> scopes;
    ASSERT_EQ(manager.getScopes(scopes), 0);
    std::string all;
    for (const auto &s : scopes) all += s + " ";
    EXPECT_NE(all.find("onvif://www.onvif.org/type/Net_Video_Recorder"), std::string::npos) << all;
    EXPECT_NE(all.find("onvif://www.onvif.org/ActiveCode/AC-7788"), std::string::npos) << all;
    std::string paths;
    for (const auto &e : sim_->journal()) paths += e.op + "@" + e.path + " ";
    EXPECT_NE(paths.find("GetVideoSources@/onvif/media "), std::string::npos) << paths;
    EXPECT_NE(paths.find("@/onvif/ptz "), std::string::npos) << paths;
  }
}

TEST_F(OnvifManager, DeviceClockFarOffStillTakesRightCredentials) {
  // Beyond the device's window of 300 s either way; within 5 s nothing shifts.
  for (const int offset : {-3600, 3600, 4}) {
    sim_->config("{\"clock_offset\": " + std::to_string(offset) + "}");
    COnvifManager manager;
    ASSERT_EQ(manager.probeDeviceUrl(sim_->loginInfo()), 0);
    ASSERT_EQ(manager.login(CLoginInfo(), 0, 0), 0) << offset;
    std::list<std::string> tokens;
    EXPECT_EQ(manager.getVideoSources(tokens), 0) << offset;
    if (offset == 4) {
      EXPECT_EQ(manager.clockOffset(), 0);
    } else {
      EXPECT_NEAR(static_cast<double>(manager.clockOffset()), offset, 2.0);
    }
  }
}

// The capabilities and the services list read before the maker and type
// were known give the login what asking for them then would have: the
// same result, the same addresses, the same later services lookup, and no
// request of their own.
TEST_F(OnvifManager, AddressesReadAheadAsIfAskedAtLogin) {
  const struct {
    const char *scenario;
    int32_t vendorClass;
    int32_t deviceType;
    bool withServices;
  } cases[] = {
      {"{}", 0, 0, false},
      {"{}", 0, 0, true},
      {"{}", 1, 4, false},
      {R"({"maker_paths": true, "scope_set": "maker_nvr"})", 1, 101, false},
      {R"({"media2_only": true})", 0, 0, false},
      {R"({"media2_only": true})", 1, 4, false},
      {R"({"media2_only": true})", 0, 0, true},
      {R"({"faults": {"GetCapabilities": "ActionNotSupported"}})", 0, 0, true},
      {R"({"media2_only": true, "faults": {"GetServices": "ActionNotSupported"}})", 0, 0, true},
      {R"({"media2_only": true, "faults": {"GetServices": "ActionNotSupported"}})", 1, 4, false},
  };
  for (const auto &c : cases) {
    std::string asked;
    for (const bool ahead : {false, true}) {
      const std::string what = std::string(c.scenario) + " " + std::to_string(c.deviceType) +
                               (c.withServices ? " with services" : "") +
                               (ahead ? " read ahead" : "");
      sim_->reset();
      sim_->config(c.scenario);
      COnvifManager manager;
      ASSERT_EQ(manager.probeDeviceUrl(sim_->loginInfo()), 0);
      COnvifManager::AddressReads reads;
      if (ahead) {
        for (const auto &read : manager.readAddresses(reads)) read();
      }
      const size_t before = sim_->journal().size();
      const int rc = manager.login(CLoginInfo(), c.vendorClass, c.deviceType, c.withServices,
                                   ahead ? &reads : nullptr);
      if (ahead) {
        const std::vector<OnvifSim::Entry> journal = sim_->journal();
        for (size_t i = before; i < journal.size(); ++i) {
          EXPECT_NE(journal[i].op, "GetCapabilities") << what;
          EXPECT_NE(journal[i].op, "GetServices") << what;
        }
      }
      const size_t beforeLookup = sim_->journal().size();
      manager.getMedia2Services("127.0.0.1", 0, sim_->port);
      const size_t lookups = sim_->journal().size() - beforeLookup;
      const std::string seen =
          std::to_string(rc) + " " + manager.getMediaUrl() + " " + manager.getMedia2Url() + " " +
          manager.getEventsUrl() + " " + manager.getPTZUrl() + " " + manager.getImagingUrl() + " " +
          manager.getSearchUrl() + " " + manager.CDeviceOnvif::getReplayUrl() + " " +
          manager.getTalvexPlusUrl() + " " + manager.getDisplayUrl() + " " +
          manager.getReceiverUrl() + " " + manager.getAnalysisUrl() + " " +
          manager.getDeviceIOUrl() + " lookups " + std::to_string(lookups);
      if (!ahead) {
        asked = seen;
      } else {
        EXPECT_EQ(seen, asked) << what;
      }
    }
  }
}

// ---- the unicast probe ------------------------------------------------

struct ProbeCase {
  const char *mode;
  int rc;
  const char *deviceUrl;
};

class OnvifProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(OnvifProbe, OnlyTheProbedHostsAnswerToThisProbeCounts) {
  const ProbeCase &c = GetParam();
  testsupport::PeerProcess responder;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/onvif_sim_probe.py";
  ASSERT_TRUE(
      responder.start({"/usr/bin/python3", script, "--host", "127.0.0.2", "--mode", c.mode}));
  const int port = responder.waitPort();
  ASSERT_GT(port, 0);
  const uint16_t savedPort = CDiscoveryOnvif::probePort();
  const int savedWait = CDiscoveryOnvif::answerWaitSeconds();
  CDiscoveryOnvif::probePort() = static_cast<uint16_t>(port);
  CDiscoveryOnvif::answerWaitSeconds() = 1;
  COnvifManager manager;
  CLoginInfo info;
  info.m_strServerIP = "127.0.0.2";
  info.m_dwPort = 0;
  EXPECT_EQ(manager.probeDeviceUrl(info), c.rc) << c.mode;
  EXPECT_EQ(manager.getDeviceUrl(), c.deviceUrl) << c.mode;
  const auto probeLine = responder.waitLine("PROBE ");
  ASSERT_TRUE(probeLine.has_value());
  EXPECT_EQ(probeLine->rfind("urn:uuid:", 0), 0u) << *probeLine;
  EXPECT_NE(probeLine->find(" dn:NetworkVideoTransmitter dn=1 wsa=1"), std::string::npos)
      << *probeLine;
  CDiscoveryOnvif::probePort() = savedPort;
  CDiscoveryOnvif::answerWaitSeconds() = savedWait;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OnvifProbe,
    ::testing::Values(ProbeCase{"answer", 0, "http://127.0.0.2:8899/onvif/device_service"},
                      ProbeCase{"two", 0, "http://127.0.0.2:8899/onvif/device_service"},
                      ProbeCase{"twomatches", 0, "http://127.0.0.2:8899/onvif/device_service"},
                      ProbeCase{"noxaddrs", 0, ""}, ProbeCase{"silent", kOnvifProbeNoAnswer, ""},
                      ProbeCase{"wrong", kOnvifProbeNoAnswer, ""},
                      ProbeCase{"other", kOnvifProbeNoAnswer, ""}),
    [](const ::testing::TestParamInfo<ProbeCase> &info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace ns_RirIRE
