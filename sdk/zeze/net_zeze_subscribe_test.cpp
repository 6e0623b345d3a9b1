// The device-wide event subscription of CNetZEZE: the LAN path against the
// simulated device, the WAN path's decisions with the WAN alarm connection's
// operations faked on the unserved path, and the lock that keeps a renewal
// from running between a cancellation and the subscription replacing it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/zeze/catalogue/catalogue_table.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "sdk/zeze/zeze_unserved.h"

namespace ns_RirIRE {
namespace {

constexpr const char *kPath = "/ZEZE/V1.0/System/Event/Subscription";
constexpr uint32_t kFirstID = 2147483653u;
constexpr int kUnknownSubscription = 40004;

// The WAN alarm connection's subscription operations, faked: each call is
// noted as text, and answers from the queue of its kind (0 when empty).
struct WanFake {
  std::vector<std::string> calls;
  std::deque<int> subscribe, renew, cancel;
  uint32_t nextID = 500;
  int subscribeID = -1, cancelID = -1, renewID = -1;
  // The people-library family's LAN operations.
  int libSubscribeID = -1, libRenewID = -1, libCancelID = -1;
  std::deque<int> libSubscribe;
  uint32_t nextLibID = 900;
};

int Next(std::deque<int> &q) {
  if (q.empty()) return 0;
  const int rc = q.front();
  q.pop_front();
  return rc;
}

int WanHook(int op, std::initializer_list<const void *> args, void *ctx) {
  auto *f = static_cast<WanFake *>(ctx);
  const void *const *a = args.begin();
  if (op == f->subscribeID) {
    const uint32_t type = *static_cast<const uint32_t *>(a[0]);
    const int32_t mode = *static_cast<const int32_t *>(a[1]);
    uint32_t *id = *static_cast<uint32_t *const *>(a[2]);
    f->calls.push_back("subscribe " + std::to_string(type) + " " + std::to_string(mode));
    const int rc = Next(f->subscribe);
    if (rc == 0) *id = f->nextID++;
    return rc;
  }
  if (op == f->renewID || op == f->cancelID) {
    const int32_t mode = *static_cast<const int32_t *>(a[0]);
    const uint32_t id = *static_cast<const uint32_t *>(a[1]);
    const bool renew = op == f->renewID;
    f->calls.push_back(std::string(renew ? "renew " : "cancel ") + std::to_string(mode) + " " +
                       std::to_string(id));
    return Next(renew ? f->renew : f->cancel);
  }
  if (op == f->libSubscribeID) {
    const auto *cond = *static_cast<const tagstTALVEXZezeSubscribeCond *const *>(a[0]);
    // The family fills a whole result record.
    auto *result = *static_cast<tagstTALVEXEventSubscribeResult *const *>(a[1]);
    f->calls.push_back("lib subscribe " + std::to_string(cond->udwType));
    const int rc = Next(f->libSubscribe);
    if (rc == 0) {
      std::memset(result, 0x5A, sizeof *result);
      result->udwSubscribeID = f->nextLibID++;
    }
    return rc;
  }
  if (op == f->libRenewID || op == f->libCancelID) {
    const uint32_t id = *static_cast<const uint32_t *>(a[0]);
    f->calls.push_back(std::string(op == f->libRenewID ? "lib renew " : "lib cancel ") +
                       std::to_string(id));
    return 0;
  }
  return kZezeNotSupported;
}

bool WanServed() {
  for (size_t i = 0; i < kCatalogueUnservedOpCount; ++i) {
    if (std::strcmp(kCatalogueUnservedOps[i].name, "CWanAlarm::subscribeWan") == 0) return false;
  }
  return true;
}

class DeviceSubscription : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    wan_.subscribeID = catalogueFamilyOpId("CWanAlarm", "subscribeWan");
    wan_.renewID = catalogueFamilyOpId("CWanAlarm", "reNewWan");
    wan_.cancelID = catalogueFamilyOpId("CWanAlarm", "unSubscribeWan");
    wan_.libSubscribeID = catalogueFamilyOpId("CPeopleLibZEZE", "subscibeZezeAlarm");
    wan_.libRenewID = catalogueFamilyOpId("CPeopleLibZEZE", "reNewZezeAlarm");
    wan_.libCancelID = catalogueFamilyOpId("CPeopleLibZEZE", "unSubscribeZezeAlarm");
    setZezeUnservedHook(&WanHook, &wan_);
  }
  void TearDown() override { setZezeUnservedHook(nullptr, nullptr); }

  // Logs in; `nat` is the address the device sees this host at.
  void login(const char *nat) {
    sim_.config(std::string(R"({"nat_ip": ")") + nat + "\"}");
    CLoginInfo info = sim_.loginInfo();
    info.m_enLoginProto = 1;
    ASSERT_EQ(dev_->login(info, 0, nullptr), 0);
    ASSERT_EQ(dev_->getNatIPAddr(), 0);
  }
  // Method and path of every subscription request the device answered.
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    cJSON *log = sim_.log();
    for (const cJSON *e = log ? log->child : nullptr; e; e = e->next) {
      const std::string path = cJSON_GetObjectItem(e, "path")->valuestring;
      if (path.rfind(kPath, 0) != 0) continue;
      // The challenged first try of a Digest round is left out.
      const cJSON *auth = cJSON_GetObjectItem(cJSON_GetObjectItem(e, "headers"), "Authorization");
      if (!cJSON_IsString(auth) || !std::strstr(auth->valuestring, "response=")) continue;
      out.push_back(std::string(cJSON_GetObjectItem(e, "method")->valuestring) + " " + path);
    }
    cJSON_Delete(log);
    return out;
  }
  std::string at(uint32_t id) { return std::string(kPath) + "/" + std::to_string(id); }

  zeze_test::SimDevice sim_;
  WanFake wan_;
  std::unique_ptr<CNetZEZE> dev_ = std::make_unique<CNetZEZE>();
};

TEST_F(DeviceSubscription, LanSubscribeRenewCancel) {
  login("127.0.0.1");
  // Nothing subscribed: nothing renewed or cancelled, nothing sent.
  EXPECT_EQ(dev_->reNew(), 0);
  EXPECT_EQ(dev_->reNew_V30(), 0);
  EXPECT_EQ(dev_->unSubscribe(), 0);
  EXPECT_EQ(dev_->unSubscribe_V30(), 0);
  EXPECT_TRUE(sent().empty());

  // Any type asked for, the LAN subscription asks for all.
  ASSERT_EQ(dev_->subscribe(3), 0);
  zeze_test::Seen body;
  zeze_test::FamilyProbe(sim_).last(body);
  EXPECT_EQ(body.compact().find(R"("Type":15)") != std::string::npos, true) << body.body;
  EXPECT_FALSE(dev_->isWanSubscribed());
  EXPECT_EQ(dev_->reNew(), 0);
  EXPECT_EQ(dev_->reNew_V30(), 0);  // the same subscription, renewed for both
  EXPECT_EQ(dev_->unSubscribe(), 0);
  EXPECT_EQ(dev_->reNew(), 0);  // nothing left to renew
  EXPECT_EQ(sent(), (std::vector<std::string>{"POST " + std::string(kPath), "PUT " + at(kFirstID),
                                              "PUT " + at(kFirstID), "DELETE " + at(kFirstID)}));
  EXPECT_TRUE(wan_.calls.empty());
}

TEST_F(DeviceSubscription, LanRenewalRefusedSubscribesAnew) {
  login("127.0.0.1");
  ASSERT_EQ(dev_->subscribe_V30(), 0);
  // The device forgets the subscription (it lapsed): the renewal fails, the
  // cancellation fails too, and a new subscription takes its place.
  sim_.config(R"({"event_clock_offset": 700})");
  EXPECT_EQ(dev_->reNew_V30(), 0);
  EXPECT_EQ(dev_->reNew_V30(), 0);
  EXPECT_EQ(sent(),
            (std::vector<std::string>{"POST " + std::string(kPath), "PUT " + at(kFirstID),
                                      "DELETE " + at(kFirstID), "POST " + std::string(kPath),
                                      "PUT " + at(kFirstID + 1)}));
  // A subscription the device refuses as well ends the LAN one.
  sim_.config(R"({"event_clock_offset": 1400})");
  sim_.config(R"({"knobs": {"knobs_path": "Subscription$", "status": 60001}})");
  EXPECT_EQ(dev_->reNew_V30(), 60001);
  sim_.config(R"({"knobs": {}})");
  const size_t before = sent().size();
  EXPECT_EQ(dev_->reNew_V30(), 0);
  EXPECT_EQ(dev_->unSubscribe_V30(), 0);
  EXPECT_EQ(sent().size(), before);
}

TEST_F(DeviceSubscription, WanOrdinaryThenPermanentThenLan) {
  if (WanServed()) GTEST_SKIP() << "the WAN alarm connection runs for real";
  login("203.0.113.7");
  // Ordinary first; type 0 is every type.
  ASSERT_EQ(dev_->subscribe(0), 0);
  EXPECT_TRUE(dev_->isWanSubscribed());
  ASSERT_EQ(dev_->reNew(), 0);
  ASSERT_EQ(dev_->unSubscribe(), 0);
  EXPECT_FALSE(dev_->isWanSubscribed());
  // Ordinary refused: permanent, kept for renewals and the cancellation.
  wan_.subscribe = {11};
  ASSERT_EQ(dev_->subscribe(5), 0);
  ASSERT_EQ(dev_->reNew(), 0);
  // A cancellation the connection refuses keeps the subscription.
  wan_.cancel = {12};
  EXPECT_EQ(dev_->unSubscribe(), 12);
  EXPECT_TRUE(dev_->isWanSubscribed());
  ASSERT_EQ(dev_->unSubscribe(), 0);
  // Both refused: the LAN subscription.
  wan_.subscribe = {11, 11};
  ASSERT_EQ(dev_->subscribe(5), 0);
  EXPECT_FALSE(dev_->isWanSubscribed());
  EXPECT_EQ(wan_.calls,
            (std::vector<std::string>{
                "subscribe 15 2", "renew 2 500", "cancel 2 500", "subscribe 5 2", "subscribe 5 1",
                "renew 1 501", "cancel 1 501", "cancel 1 501", "subscribe 5 2", "subscribe 5 1"}));
  EXPECT_EQ(sent(), (std::vector<std::string>{"POST " + std::string(kPath)}));
}

// A failed WAN renewal is passed up while the connection has failed fewer
// than three keep-alives; from the third on the subscription is made anew
// with the same type and mode.
TEST_F(DeviceSubscription, WanRenewalFailuresResubscribeFromTheThird) {
  if (WanServed()) GTEST_SKIP() << "the WAN alarm connection runs for real";
  login("203.0.113.7");
  ASSERT_EQ(dev_->subscribe(6), 0);
  struct Case {
    int failCount;
    std::deque<int> renew, cancel, subscribe;
    int result;
    std::vector<std::string> calls;
  } cases[] = {
      {2, {-1}, {}, {}, -1, {"renew 2 500"}},
      {3, {-1}, {}, {}, 0, {"renew 2 500", "cancel 2 500", "subscribe 6 2"}},
      {4, {-1}, {-1}, {}, 0, {"renew 2 501", "cancel 2 501", "subscribe 6 2"}},
      {3, {-1}, {}, {9}, 9, {"renew 2 502", "cancel 2 502", "subscribe 6 2"}},
  };
  for (Case &c : cases) {
    wan_.calls.clear();
    wan_.renew = c.renew;
    wan_.cancel = c.cancel;
    wan_.subscribe = c.subscribe;
    dev_->setWanAlarmFailCount(c.failCount);
    EXPECT_EQ(dev_->reNew(), c.result) << c.failCount;
    EXPECT_EQ(wan_.calls, c.calls) << c.failCount;
    EXPECT_TRUE(dev_->isWanSubscribed());
  }
}

// People-library subscriptions: recorded under their identity, renewed
// each on its own path, cancelled once.
TEST_F(DeviceSubscription, PeopleLibraryOnTheLan) {
  login("127.0.0.1");
  tagstTALVEXZezeSubscribeCond cond{};
  cond.udwType = 4;
  uint32_t id = 0;
  EXPECT_EQ(dev_->reNewZezeAlarm(), -1);  // nothing recorded
  // The family's whole result record stays in the device object; the
  // caller's variable gets the identity alone.
  ASSERT_EQ(dev_->subscibeZezeAlarm(&cond, &id), 0);
  EXPECT_EQ(id, 900u);
  uint32_t second = 0;
  ASSERT_EQ(dev_->subscibeZezeAlarm(&cond, &second), 0);
  wan_.libSubscribe = {17};
  uint32_t refused = 5;
  EXPECT_EQ(dev_->subscibeZezeAlarm(&cond, &refused), 17);
  EXPECT_EQ(refused, 5u);
  EXPECT_EQ(dev_->reNewZezeAlarm(), 0);
  EXPECT_EQ(dev_->unSubscribeZezeAlarm(900), 0);
  EXPECT_EQ(dev_->unSubscribeZezeAlarm(900), -1);  // already gone
  EXPECT_EQ(dev_->reNewZezeAlarm(), 0);
  EXPECT_EQ(wan_.calls, (std::vector<std::string>{
                            "lib subscribe 4", "lib subscribe 4", "lib subscribe 4",
                            "lib renew 900", "lib renew 901", "lib cancel 900", "lib renew 901"}));
  EXPECT_EQ(dev_->subscibeZezeAlarm(nullptr, &id), 102);
}

TEST_F(DeviceSubscription, PeopleLibraryOverTheWan) {
  if (WanServed()) GTEST_SKIP() << "the WAN alarm connection runs for real";
  login("203.0.113.7");
  tagstTALVEXZezeSubscribeCond cond{};
  cond.udwType = 4;
  uint32_t ordinary = 0;
  ASSERT_EQ(dev_->subscibeZezeAlarm(&cond, &ordinary), 0);
  EXPECT_EQ(ordinary, 500u);
  // Ordinary refused: a permanent subscription of types 7, whose own
  // identity the record and the caller get.
  wan_.subscribe = {11};
  uint32_t permanent = 42;
  ASSERT_EQ(dev_->subscibeZezeAlarm(&cond, &permanent), 0);
  EXPECT_EQ(permanent, 501u);
  // Now permanent: a refused ordinary one needs nothing more.
  wan_.subscribe = {11};
  uint32_t untouched = 77;
  ASSERT_EQ(dev_->subscibeZezeAlarm(&cond, &untouched), 0);
  EXPECT_EQ(untouched, 77u);
  EXPECT_EQ(dev_->reNewZezeAlarm(), 0);
  // With the permanent subscription in force, cancelling a record sends
  // nothing; the device-wide renewal names the permanent one.
  EXPECT_EQ(dev_->unSubscribeZezeAlarm(501), 0);
  EXPECT_EQ(dev_->unSubscribeZezeAlarm(500), 0);
  EXPECT_EQ(dev_->reNewZezeAlarm(), -1);
  EXPECT_EQ(wan_.calls, (std::vector<std::string>{"subscribe 4 2", "subscribe 4 2", "subscribe 7 1",
                                                  "subscribe 4 2", "renew 2 500", "renew 1 501"}));
}

// A renewal from another thread never runs between a cancellation and the
// subscription that replaces it, so it never names an ID the device no
// longer holds.
TEST_F(DeviceSubscription, RenewalsNeverNameACancelledSubscription) {
  login("127.0.0.1");
  ASSERT_EQ(dev_->subscribe(0), 0);
  std::atomic<bool> stop{false};
  std::atomic<int> refused{0};
  std::thread renewer([&] {
    while (!stop.load()) {
      if (dev_->reNew() != 0) ++refused;
    }
  });
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(dev_->unSubscribe(), 0);
    ASSERT_EQ(dev_->subscribe(0), 0);
  }
  stop = true;
  renewer.join();
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(dev_->reNew(), 0);
}

}  // namespace
}  // namespace ns_RirIRE
