// The call frame against tools/onvif_sim.py: faults of every kind become one
// SDK code, hostile replies fail without harm, and the UsernameToken is what
// the device checks (fresh nonce per request, wsu:Id written when empty).
#include "sdk/onvif/onvif_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sdk/base/call_deadline.h"
#include "sdk/onvif/device_onvif.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "soapH.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;

// The prefixes of a table, in order, joined by blanks.
std::string prefixes(OnvifNamespaceSet set) {
  std::string out;
  for (const Namespace *ns = onvifNamespaces(set); ns->id != nullptr; ++ns) {
    EXPECT_STRNE(ns->ns, "http://www.onvif.org/ver10/error") << ns->id;
    out += (out.empty() ? "" : " ") + std::string(ns->id);
  }
  return out;
}

TEST(OnvifNamespaces, EverySetInItsOrder) {
  const std::string base =
      "SOAP-ENV SOAP-ENC xsi xsd wsa wsdd chan wsa5 OLD-SOAP-ENV c14n wsu xenc wsc ds wsse xmime "
      "xop tt wsrfbf wstop wsrfr";
  const struct {
    OnvifNamespaceSet set;
    std::string ids;
  } cases[] = {
      {OnvifNamespaceSet::kDevice, "SOAP-ENV SOAP-ENC xsd wsu wsse tt tds tse xop xmime"},
      {OnvifNamespaceSet::kMedia, "SOAP-ENV SOAP-ENC xsd wsu wsse tt trt ns1"},
      {OnvifNamespaceSet::kPTZ, "SOAP-ENV SOAP-ENC xsd wsu wsse tt tptz"},
      {OnvifNamespaceSet::kDeviceIO, "SOAP-ENV SOAP-ENC xsd wsu wsse tt tmd"},
      {OnvifNamespaceSet::kImaging, base + " timg"},
      {OnvifNamespaceSet::kAnalytics, base + " tad tan"},
      {OnvifNamespaceSet::kReplay, base + " trp"},
      {OnvifNamespaceSet::kSearch, base + " tse"},
      {OnvifNamespaceSet::kReceiver, base + " trv"},
      {OnvifNamespaceSet::kDisplay, base + " tls"},
      {OnvifNamespaceSet::kEvents,
       "SOAP-ENV SOAP-ENC xsi xsd chan wsa5 OLD-SOAP-ENV c14n wsu xenc wsc ds wsse wsrfbf wstop "
       "wsrfr tev wsnt"},
      {OnvifNamespaceSet::kExtension,
       "SOAP-ENV SOAP-ENC xsi xsd wsa chan wsa5 OLD-SOAP-ENV c14n wsu xenc wsc ds wsse tplt xmime "
       "xop tt wsrfbf wsnt wstop tpl"},
  };
  for (const auto &c : cases) EXPECT_EQ(prefixes(c.set), c.ids);
  EXPECT_STREQ(onvifNamespaces(OnvifNamespaceSet::kMedia)[0].ns,
               "http://www.w3.org/2003/05/soap-envelope");
  EXPECT_STREQ(onvifNamespaces(OnvifNamespaceSet::kMedia)[0].in,
               "http://schemas.xmlsoap.org/soap/envelope/");
}

class OnvifFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new OnvifSim;
    ASSERT_TRUE(sim_->start());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    device_.setLoginInfo(sim_->loginInfo());
    device_.setDevUrl(sim_->url("/onvif/device_service"));
  }
  static OnvifSim *sim_;
  CDeviceOnvif device_;
};
OnvifSim *OnvifFrame::sim_ = nullptr;

TEST_F(OnvifFrame, FaultsBecomeOneCodeEach) {
  const struct {
    const char *fault;
    int code;
  } cases[] = {
      {"401body", 11201},
      {"401empty", 114},
      {"NotAuthorized", 11201},
      {"weak", 11219},
      {"InvalidArgVal", 102},
      {"NoProfile", 102},
      {"ActionNotSupported", 113},
      {"OperationProhibited", -1},
      {"soap11", 114},
      {"oversized", kOnvifReplyTooLarge},
      {"bomb", kOnvifBadReply},
  };
  for (const auto &c : cases) {
    sim_->config(std::string(R"({"faults": {"GetDeviceInformation": ")") + c.fault + "\"}}");
    COnvifDeviceInfo info;
    const int rc = device_.getDeviceInfo(info);
    EXPECT_EQ(rc, c.code) << c.fault;
    EXPECT_TRUE(info.manufacturer.empty()) << c.fault;
  }
}

TEST_F(OnvifFrame, HostileRepliesFailAndNothingIsRead) {
  // A reply over the size bound and one declaring entities must fail, never
  // succeed with what the parser made of them.
  for (const char *fault : {"oversized", "bomb"}) {
    sim_->config(std::string(R"({"faults": {"GetDeviceInformation": ")") + fault + "\"}}");
    COnvifDeviceInfo info;
    EXPECT_NE(device_.getDeviceInfo(info), 0) << fault;
  }
  sim_->reset();
  // Deep nesting of elements nobody reads is skipped (without recursion):
  // the call neither fails nor runs out of stack.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<tds:X>";
  for (int i = 0; i < 100000; ++i) deep += "</tds:X>";
  sim_->config("{\"replies\": {\"GetDeviceInformation\": \"<tds:Model>m</tds:Model>" + deep +
               "\"}}");
  COnvifDeviceInfo info;
  EXPECT_EQ(device_.getDeviceInfo(info), 0);
  EXPECT_EQ(info.model, "m");
  // More list entries than the bound.
  std::string many;
  for (int i = 0; i < 10001; ++i) {
    many +=
        "<tds:Scopes><tt:ScopeDef>Fixed</tt:ScopeDef><tt:ScopeItem>s</tt:ScopeItem></tds:Scopes>";
  }
  sim_->config("{\"replies\": {\"GetScopes\": \"" + many + "\"}}");
  std::vector<std::string> scopes;
  EXPECT_NE(device_.getScopes(scopes), 0);
  EXPECT_TRUE(scopes.empty());
}

TEST_F(OnvifFrame, SilentAndTricklingDevicesEndTheCall) {
  OnvifCallLimits saved = onvifCallLimits();
  onvifCallLimits().transferTimeout = 2;
  for (const char *fault : {"stall", "trickle"}) {
    sim_->config(std::string(R"({"faults": {"GetDeviceInformation": ")") + fault + "\"}}");
    COnvifDeviceInfo info;
    EXPECT_EQ(device_.getDeviceInfo(info), 114) << fault;
  }
  onvifCallLimits() = saved;
}

TEST_F(OnvifFrame, EmptyAddressSendsNothing) {
  device_.setDevUrl("");
  COnvifDeviceInfo info;
  EXPECT_EQ(device_.getDeviceInfo(info), -1);
  EXPECT_TRUE(sim_->journal().empty());
}

TEST_F(OnvifFrame, TokenOutsideTheDevicesTimeWindowIsRefused) {
  // A device whose clock disagrees with the phone's refuses the Created time.
  sim_->config(R"({"created_window": -1})");
  COnvifDeviceInfo info;
  EXPECT_EQ(device_.getDeviceInfo(info), 11201);
  // The time query carries no token and is answered all the same.
  COnvifSystemTimeInfo time;
  EXPECT_EQ(device_.getSystemTime(time), 0);
}

TEST_F(OnvifFrame, WrongPasswordIsRefused) {
  CLoginInfo login = sim_->loginInfo();
  login.m_strPassword = "not-the-password";
  device_.setLoginInfo(login);
  COnvifDeviceInfo info;
  EXPECT_EQ(device_.getDeviceInfo(info), 11201);
}

TEST_F(OnvifFrame, EveryRequestCarriesAFreshAcceptedToken) {
  // The simulator accepts a nonce once: two calls in the same second both
  // succeed only when their nonces differ.
  COnvifDeviceInfo a, b;
  ASSERT_EQ(device_.getDeviceInfo(a), 0);
  ASSERT_EQ(device_.getDeviceInfo(b), 0);
  EXPECT_EQ(a.manufacturer, "SimVendor");
  EXPECT_EQ(b.model, "SIM-CAM-1");
  const auto journal = sim_->journal();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_TRUE(journal[0].secured);
}

TEST_F(OnvifFrame, TokenIdIsWrittenEvenWhenEmpty) {
  COnvifDeviceInfo info;
  ASSERT_EQ(device_.getDeviceInfo(info), 0);
  std::string body = sim_->lastBody("GetDeviceInformation");
  EXPECT_NE(body.find("wsu:Id=\"\""), std::string::npos) << body;
  EXPECT_NE(body.find("mustUnderstand=\"true\""), std::string::npos) << body;
  CLoginInfo login = sim_->loginInfo();
  login.m_strTokenID = "tok-7";
  device_.setLoginInfo(login);
  ASSERT_EQ(device_.getDeviceInfo(info), 0);
  body = sim_->lastBody("GetDeviceInformation");
  EXPECT_NE(body.find("wsu:Id=\"tok-7\""), std::string::npos) << body;
}

TEST_F(OnvifFrame, RefusedConnectionIs114) {
  device_.setDevUrl("http://127.0.0.1:1/onvif/device_service");
  COnvifDeviceInfo info;
  EXPECT_EQ(device_.getDeviceInfo(info), 114);
}

TEST_F(OnvifFrame, CallsOnOneObjectRunSideBySide) {
  // Every call has its own context and token: calls of several threads on
  // one object, while the login information is replaced, all get through.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([this, &failures] {
      for (int i = 0; i < 40; ++i) {
        COnvifDeviceInfo info;
        if (device_.getDeviceInfo(info) != 0 || info.manufacturer != "SimVendor") ++failures;
      }
    });
  }
  for (int i = 0; i < 100; ++i) device_.setLoginInfo(sim_->loginInfo());
  for (auto &t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(sim_->journal().size(), 240u);
}

TEST_F(OnvifFrame, ManyCallsLeaveNothingBehind) {
  // Run under the sanitizer build: any context or reply not released shows
  // as a leak at exit.
  for (int i = 0; i < 1000; ++i) {
    COnvifDeviceInfo info;
    ASSERT_EQ(device_.getDeviceInfo(info), 0) << i;
  }
}

// Connections opened ahead are the ones later calls made at the same time
// go out on: no call opens one of its own.
TEST_F(OnvifFrame, CallsAtOnceTakeTheConnectionsOpenedAhead) {
  // Answers late enough that the calls are all under way together.
  sim_->config(R"({"latency": 0.05})");
  COnvifDeviceInfo info;
  ASSERT_EQ(device_.getDeviceInfo(info), 0);
  const int before = sim_->journal().back().conn;
  // The simulator numbers connections as they arrive; the journal's own
  // request comes on one more.
  const int firstAhead = before + 2;
  EXPECT_EQ(COnvifCall::openAhead(device_, device_.getDevUrl(), 3), 3u);
  EXPECT_EQ(device_.link().idleCount(), 4u);
  std::vector<int> results(4, -1);
  std::vector<std::function<void()>> calls;
  for (int &rc : results) {
    calls.push_back([this, &rc] {
      COnvifDeviceInfo one;
      rc = device_.getDeviceInfo(one);
    });
  }
  device_.link().together(calls);
  for (const int rc : results) EXPECT_EQ(rc, 0);
  std::set<int> connections;
  const std::vector<OnvifSim::Entry> journal = sim_->journal();
  for (size_t i = 1; i < journal.size(); ++i) connections.insert(journal[i].conn);
  EXPECT_EQ(connections.size(), 4u);
  for (const int conn : connections) {
    EXPECT_TRUE(conn == before || (conn >= firstAhead && conn < firstAhead + 3)) << conn;
  }
  EXPECT_EQ(COnvifCall::openAhead(device_, "", 3), 0u);
}

// Tasks run at once on threads that hold what is left of the caller's
// deadline (none without one); a device serving one connection at a time
// gets them one after another, in order, on the calling thread. While the
// account is not proved, the first runs alone, on the calling thread, and
// the others then at once.
TEST(OnvifLinkTogether, AtOnceUnderTheDeadlineOrInTurn) {
  for (const bool oneAtATime : {false, true}) {
    for (const bool proved : {true, false}) {
      COnvifLink link;
      link.setOneAtATime(oneAtATime);
      if (proved) COnvifLink::AccountTry(link, "account").verdict(COnvifLink::Verdict::kAnswered);
      for (const bool deadline : {false, true}) {
        std::unique_ptr<CCallDeadline> scope;
        if (deadline) scope = std::make_unique<CCallDeadline>(60000);
        std::vector<int64_t> left(3, -2);
        std::vector<std::thread::id> ids(3);
        std::vector<int> order;
        std::mutex lock;
        std::vector<std::function<void()>> tasks;
        for (int i = 0; i < 3; ++i) {
          tasks.push_back([&, i] {
            left[i] = CCallDeadline::remainingMs();
            ids[i] = std::this_thread::get_id();
            std::lock_guard<std::mutex> hold(lock);
            order.push_back(i);
          });
        }
        link.together(tasks);
        const std::set<std::thread::id> threads(ids.begin(), ids.end());
        EXPECT_EQ(ids[0], std::this_thread::get_id());
        EXPECT_EQ(threads.size(), oneAtATime ? 1u : proved ? 3u : 2u);
        if (oneAtATime) {
          EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
        }
        if (!proved) {
          EXPECT_EQ(order.front(), 0);
        }
        for (const int64_t ms : left) {
          if (deadline) {
            EXPECT_GT(ms, 0);
            EXPECT_LE(ms, 60000);
          } else {
            EXPECT_EQ(ms, -1);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace ns_RirIRE
