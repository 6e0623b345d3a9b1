// The ONVIF device object's login against cameras whose clock is off, that
// ask HTTP Digest on their SOAP services (alone or with the UsernameToken),
// that refuse the password, and over one kept-alive connection: logins to
// the first stream address against tools/onvif_sim.py.
#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_manage.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/records/net_zeze_records.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;
using onvif_test::OnvifSimSuite;

class NetOnvifAuth : public OnvifSimSuite<NetOnvifAuth> {
 protected:
  // Login, channel table and the first stream address; the login's result.
  int loginToStream(const CLoginInfo &info, std::string &url) {
    CNetOnvif dev;
    const int rc = dev.login(info, 0, nullptr);
    if (rc != 0) return rc;
    tagTALVEXPreviewInfo preview{};
    preview.dwChannelID = 1;
    std::string user, password;
    EXPECT_EQ(dev.getLivingStreamUrl(&preview, url, user, password), 0);
    return 0;
  }
  // Requests whose password the device judged: its token (auth "wsse"),
  // or its answer to the Digest challenge, which the device checks first.
  int passwordTries(const std::string &auth) {
    int n = 0;
    for (const OnvifSim::Entry &e : signedRequests()) {
      n += (auth == "wsse" ? e.secured : e.digest) ? 1 : 0;
    }
    return n;
  }
  // The SOAP requests of the journal, but for the clock reads that need no
  // credentials (the plain page GETs carry none either).
  std::vector<OnvifSim::Entry> signedRequests() {
    std::vector<OnvifSim::Entry> out;
    for (const OnvifSim::Entry &e : sim_->journal()) {
      if (e.op != "GetSystemDateAndTime" && e.op != "GET") out.push_back(e);
    }
    return out;
  }
};

// A device 1 h ahead or 30 s behind (with a window tighter than that), one
// that asks Digest only (MD5 or SHA-256), one that asks both, and one whose
// Digest nonces serve two requests each: the login reaches the stream address.
TEST_F(NetOnvifAuth, SkewedClocksAndDigestReachTheStream) {
  const char *cases[] = {
      R"({"clock_offset": 3600})",
      R"({"clock_offset": -30, "created_window": 10})",
      R"({"auth": "digest"})",
      R"({"auth": "digest", "digest_algorithm": "SHA-256"})",
      R"({"auth": "both", "clock_offset": -3600})",
      R"({"auth": "both", "digest_nonce_uses": 2})",
  };
  for (const char *config : cases) {
    sim_->reset();
    sim_->config(config);
    std::string url;
    ASSERT_EQ(loginToStream(sim_->loginInfo(), url), 0) << config;
    EXPECT_NE(url.find("/h264"), std::string::npos) << config << " " << url;
  }
}

// A wrong password costs the device one try per login, whichever form
// carries it and whether the login's calls go in turn (a near device) or at
// the same time (every answer 100 ms late): a refused Digest answer is not
// sent again, a refused token only when the clock, read again, moved, and
// the calls waiting beside the refused one send nothing.
TEST_F(NetOnvifAuth, WrongPasswordCostsOneTryPerLogin) {
  for (const char *latency : {"0", "0.1"}) {
    for (const char *auth : {"wsse", "digest", "both"}) {
      const std::string config =
          std::string(R"({"auth": ")") + auth + R"(", "latency": )" + latency + "}";
      sim_->reset();
      sim_->config(config);
      CLoginInfo info = sim_->loginInfo();
      info.m_strPassword = "not-the-password";
      CNetOnvif dev;
      EXPECT_EQ(dev.login(info, 0, nullptr), 11201) << config;
      EXPECT_EQ(passwordTries(auth), 1) << config;
      // The next login is another try, and again only one.
      EXPECT_EQ(dev.login(info, 0, nullptr), 11201) << config;
      EXPECT_EQ(passwordTries(auth), 2) << config;
    }
  }
}

// A device whose clock jumps after the login refuses the next token dated
// on the old one: its clock is read again and the call sent once more.
TEST_F(NetOnvifAuth, AClockThatMovedIsReadAgain) {
  COnvifManager manager;
  ASSERT_EQ(manager.probeDeviceUrl(sim_->loginInfo()), 0);
  ASSERT_EQ(manager.login(CLoginInfo(), 0, 0), 0);
  sim_->config(R"({"clock_offset": 3600})");
  COnvifDeviceInfo info;
  EXPECT_EQ(manager.getDeviceInfo(info), 0);
  EXPECT_EQ(sim_->count("GetDeviceInformation"), 2);
}

// A device that never challenged gets no Authorization header; one that
// did gets its nonce answered on every later request (counted up), so only
// the first request goes without.
TEST_F(NetOnvifAuth, DigestOnlyAfterAChallengeAndOncePerNonce) {
  std::string url;
  ASSERT_EQ(loginToStream(sim_->loginInfo(), url), 0);
  for (const OnvifSim::Entry &e : signedRequests()) EXPECT_FALSE(e.digest) << e.op;

  sim_->reset();
  sim_->config(R"({"auth": "digest"})");
  ASSERT_EQ(loginToStream(sim_->loginInfo(), url), 0);
  const std::vector<OnvifSim::Entry> requests = signedRequests();
  ASSERT_GT(requests.size(), 4u);
  int bare = 0;
  for (const OnvifSim::Entry &e : requests) bare += e.digest ? 0 : 1;
  EXPECT_EQ(bare, 1);
  EXPECT_FALSE(requests.front().digest);
}

// With every answer 100 ms late, a login to the first stream address keeps
// to the few connections of its link (calls made at the same time take one
// each) and the version page's, instead of one per request.
TEST_F(NetOnvifAuth, RequestsShareOneKeptAliveConnection) {
  sim_->config(R"({"latency": 0.1})");
  std::string url;
  ASSERT_EQ(loginToStream(sim_->loginInfo(), url), 0);
  const std::vector<OnvifSim::Entry> requests = sim_->journal();
  std::set<int> connections;
  for (const OnvifSim::Entry &e : requests) connections.insert(e.conn);
  EXPECT_GT(requests.size(), 8u);
  EXPECT_LE(connections.size(), COnvifLink::kMaxIdle + 1) << requests.size() << " requests";
  RecordProperty("round_trips", static_cast<int>(requests.size()));
  RecordProperty("connections", static_cast<int>(connections.size()));
}

// Calls made at the same time each take a context of their own and all
// succeed, also while they share one Digest nonce; without Digest (whose
// 401s close connections) no more connections open than calls run at once.
TEST_F(NetOnvifAuth, ConcurrentCallsTakeContextsOfTheirOwn) {
  for (const char *auth : {"wsse", "both"}) {
    sim_->reset();
    sim_->config(std::string(R"({"latency": 0.05, "auth": ")") + auth + "\"}");
    COnvifManager manager;
    ASSERT_EQ(manager.probeDeviceUrl(sim_->loginInfo()), 0);
    ASSERT_EQ(manager.login(CLoginInfo(), 0, 0), 0) << auth;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&manager, &failures] {
        for (int i = 0; i < 3; ++i) {
          COnvifDeviceInfo info;
          if (manager.getDeviceInfo(info) != 0) ++failures;
        }
      });
    }
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(failures.load(), 0) << auth;
    std::set<int> connections;
    for (const OnvifSim::Entry &e : sim_->journal()) connections.insert(e.conn);
    if (std::string(auth) == "wsse") {
      EXPECT_LE(connections.size(), 4u);
    }
  }
}

// The password changed on the camera after the login: the stream address
// asked with the old one is refused as a wrong password (11201, the code
// of every refused login), not as a bad parameter, so that the viewer says
// why and does not ask again and again.
TEST_F(NetOnvifAuth, AStreamAddressRefusedAfterAPasswordChangeSaysSo) {
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = 1;
  std::string url, user, password;
  ASSERT_EQ(dev.getLivingStreamUrl(&preview, url, user, password), 0);
  sim_->config(R"({"password": "Changed-On-The-Camera-7"})");
  EXPECT_EQ(dev.getLivingStreamUrl(&preview, url, user, password), 11201);
}

// The password changed on the camera while it is logged in: the first
// request the camera refuses, whichever of the device's loops sends it
// (the keep-alive, the pull point, a pane's stream address), is the last
// to carry the old password; none of them sends anything after it. (A
// Digest answer the device turns away with a new nonce is answered once
// more with that one, as the old nonce may only have aged: two requests.)
// The password changed back, the next login is answered and so are the
// loops.
TEST_F(NetOnvifAuth, AfterARefusalTheDevicesLoopsSendNothingUntilALogin) {
  const std::vector<std::string> loops = {"keep-alive", "pull", "stream"};
  const struct {
    const char *auth;
    int refused;
  } kinds[] = {{"wsse", 1}, {"digest", 2}};
  for (const auto &[auth, refused] : kinds) {
    for (size_t first = 0; first < loops.size(); ++first) {
      SCOPED_TRACE(std::string(auth) + ", first " + loops[first]);
      sim_->reset();
      sim_->config(std::string(R"({"zeze": false, "pull_only": true, "auth": ")") + auth + R"("})");
      CNetOnvif dev;
      ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
      tagTALVEXPreviewInfo preview{};
      preview.dwChannelID = 1;
      const auto ask = [&](const std::string &loop) {
        if (loop == "keep-alive") {
          std::string data;
          return dev.keepAlive(data);
        }
        if (loop == "pull") {
          int32_t count = 4;
          tagTALVEXAlarmInfo alarms[4] = {};
          return dev.pullAlarm(0, &count, alarms);
        }
        std::string url, user, password;
        return dev.getLivingStreamUrl(&preview, url, user, password);
      };
      for (const std::string &loop : loops) ASSERT_EQ(ask(loop), 0) << loop;

      sim_->config(R"({"password": "Changed-On-The-Camera-7"})");
      EXPECT_NE(ask(loops[first]), 0);
      const size_t sent = sim_->journal().size();
      for (int round = 0; round < 3; ++round) {
        for (const std::string &loop : loops) EXPECT_NE(ask(loop), 0) << loop;
      }
      EXPECT_EQ(sim_->refusedCount(), refused);
      EXPECT_EQ(sim_->journal().size(), sent);

      sim_->config(std::string(R"({"password": ")") + onvif_test::kSimPassword + R"("})");
      ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
      for (const std::string &loop : loops) EXPECT_EQ(ask(loop), 0) << loop;
      EXPECT_EQ(sim_->refusedCount(), refused);
    }
  }
}

// An account without the rights for one operation is refused that one
// only: the calls the device answered before go on being answered.
TEST_F(NetOnvifAuth, AnOperationRefusedForItsRightsStopsNothingElse) {
  COnvifManager manager;
  ASSERT_EQ(manager.probeDeviceUrl(sim_->loginInfo()), 0);
  ASSERT_EQ(manager.login(CLoginInfo(), 0, 0), 0);
  std::list<COnvifMediaProfile> profiles;
  ASSERT_EQ(manager.getProfiles(profiles), 0);
  sim_->config(R"({"faults": {"GetDeviceInformation": "NotAuthorized"}})");
  for (int round = 0; round < 2; ++round) {
    COnvifDeviceInfo info;
    EXPECT_NE(manager.getDeviceInfo(info), 0);
    profiles.clear();
    EXPECT_EQ(manager.getProfiles(profiles), 0);
  }
  EXPECT_EQ(sim_->count("GetDeviceInformation"), 2);
}

}  // namespace
}  // namespace ns_RirIRE
