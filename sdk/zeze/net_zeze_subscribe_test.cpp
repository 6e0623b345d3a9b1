// The event subscriptions of CNetZEZE: the device-wide one on the LAN
// against the simulated device and over the WAN alarm connection against the
// WAN simulator, the people-library ones (their LAN family faked on the
// unserved path), and the lock that keeps a renewal from running between a
// cancellation and the subscription replacing it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sdk/http/http.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/zeze/catalogue/catalogue_table.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "sdk/zeze/zeze_unserved.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

constexpr const char *kPath = "/ZEZE/V1.0/System/Event/Subscription";
constexpr uint32_t kFirstID = 2147483653u;

// The people-library family's LAN operations, faked on the unserved path:
// each call is noted as text; subscriptions answer from the queue (0 when
// empty).
struct LibFake {
  std::vector<std::string> calls;
  int libSubscribeID = -1, libRenewID = -1, libCancelID = -1;
  // The smart family's LAN operations.
  int smartSubscribeID = -1, smartRenewID = -1, smartCancelID = -1;
  std::deque<int> smartSubscribe;
  uint32_t nextSmartID = 300;
  std::deque<int> libSubscribe;
  uint32_t nextLibID = 900;
};

int Next(std::deque<int> &q) {
  if (q.empty()) return 0;
  const int rc = q.front();
  q.pop_front();
  return rc;
}

int LibHook(int op, std::initializer_list<const void *> args, void *ctx) {
  auto *f = static_cast<LibFake *>(ctx);
  const void *const *a = args.begin();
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
  if (op == f->smartSubscribeID) {
    auto *info = *static_cast<tagstTALVEXSmartInfo *const *>(a[1]);
    f->calls.push_back("smart subscribe " + std::to_string(info->dwChannelID));
    const int rc = Next(f->smartSubscribe);
    if (rc == 0) info->udwSubscribeID = f->nextSmartID++;
    return rc;
  }
  if (op == f->smartRenewID || op == f->smartCancelID) {
    const auto *info = *static_cast<tagstTALVEXSmartInfo *const *>(a[0]);
    f->calls.push_back(std::string(op == f->smartRenewID ? "smart renew " : "smart cancel ") +
                       std::to_string(info->udwSubscribeID));
    return 0;
  }
  return kZezeNotSupported;
}

bool Served(const char *op) {
  for (size_t i = 0; i < kCatalogueUnservedOpCount; ++i) {
    if (std::strcmp(kCatalogueUnservedOps[i].name, op) == 0) return false;
  }
  return true;
}

class DeviceSubscription : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    lib_.libSubscribeID = catalogueFamilyOpId("CPeopleLibZEZE", "subscibeZezeAlarm");
    lib_.libRenewID = catalogueFamilyOpId("CPeopleLibZEZE", "reNewZezeAlarm");
    lib_.libCancelID = catalogueFamilyOpId("CPeopleLibZEZE", "unSubscribeZezeAlarm");
    lib_.smartSubscribeID = catalogueFamilyOpId("CSmartZEZE", "subscribeSmart");
    lib_.smartRenewID = catalogueFamilyOpId("CSmartZEZE", "reNewSubscribeSmart");
    lib_.smartCancelID = catalogueFamilyOpId("CSmartZEZE", "unSubscribeSmart");
    setZezeUnservedHook(&LibHook, &lib_);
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
  LibFake lib_;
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
  EXPECT_TRUE(lib_.calls.empty());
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

// People-library subscriptions: recorded under their identity, renewed
// each on its own path, cancelled once.
TEST_F(DeviceSubscription, PeopleLibraryOnTheLan) {
  if (Served("CPeopleLibZEZE::subscibeZezeAlarm")) GTEST_SKIP() << "needs the family faked";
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
  lib_.libSubscribe = {17};
  uint32_t refused = 5;
  EXPECT_EQ(dev_->subscibeZezeAlarm(&cond, &refused), 17);
  EXPECT_EQ(refused, 5u);
  EXPECT_EQ(dev_->reNewZezeAlarm(), 0);
  EXPECT_EQ(dev_->unSubscribeZezeAlarm(900), 0);
  EXPECT_EQ(dev_->unSubscribeZezeAlarm(900), -1);  // already gone
  EXPECT_EQ(dev_->reNewZezeAlarm(), 0);
  EXPECT_EQ(lib_.calls, (std::vector<std::string>{
                            "lib subscribe 4", "lib subscribe 4", "lib subscribe 4",
                            "lib renew 900", "lib renew 901", "lib cancel 900", "lib renew 901"}));
  EXPECT_EQ(dev_->subscibeZezeAlarm(nullptr, &id), 102);
}

// People-library subscriptions against the device: the device's identity
// is recorded, the subscription asks for this host's address and the
// listener's port, a renewal renews it and a cancellation deletes it once.
TEST_F(DeviceSubscription, PeopleLibraryOnTheLanAgainstTheDevice) {
  if (!Served("CPeopleLibZEZE::subscibeZezeAlarm")) GTEST_SKIP() << "the family is not built";
  login("127.0.0.1");
  tagstTALVEXZezeSubscribeCond cond{};
  cond.udwType = 4;
  cond.udwLibIDNum = 1;
  cond.audwLibIDList[0] = 7;
  uint32_t id = 0;
  EXPECT_EQ(dev_->reNewZezeAlarm(), -1);  // nothing recorded
  ASSERT_EQ(dev_->subscibeZezeAlarm(&cond, &id), 0);
  EXPECT_EQ(id, kFirstID);
  zeze_test::Seen body;
  zeze_test::FamilyProbe(sim_).last(body);
  EXPECT_EQ(body.text("IPAddress"), "127.0.0.1");
  EXPECT_EQ(static_cast<uint32_t>(cJSON_GetObjectItem(body.doc, "Port")->valuedouble),
            CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort());
  EXPECT_EQ(dev_->reNewZezeAlarm(), 0);
  EXPECT_EQ(dev_->unSubscribeZezeAlarm(id), 0);
  EXPECT_EQ(dev_->unSubscribeZezeAlarm(id), -1);  // already gone
  EXPECT_EQ(sent(), (std::vector<std::string>{"POST " + std::string(kPath), "PUT " + at(kFirstID),
                                              "DELETE " + at(kFirstID)}));
  EXPECT_TRUE(lib_.calls.empty());
}

// Smart subscriptions on the LAN, against the simulated device: recorded by
// identity (a second record of one identity is refused and the first
// stays), renewed together, cancelled once; a refused subscription records
// nothing.
TEST_F(DeviceSubscription, SmartOnTheLan) {
  login("127.0.0.1");
  uint32_t types[2] = {1, 2};
  tagstTALVEXSmartSubscribeCond cond{2, types};
  tagstTALVEXSmartInfo info{};
  info.dwChannelID = 3;
  info.bWanSubscribe = 9;
  EXPECT_EQ(dev_->reNewSubscribeSmart(), -1);
  ASSERT_EQ(dev_->subscribeSmart(&cond, &info), 0);
  constexpr uint32_t kSmartID = 2147483655u;  // the simulator's first: above 2^31
  EXPECT_EQ(info.udwSubscribeID, kSmartID);
  EXPECT_EQ(info.bWanSubscribe, 0);
  tagstTALVEXSmartInfo other = info;
  other.dwChannelID = 8;
  EXPECT_EQ(dev_->smartAlarmSubIDAdd(kSmartID, &other), -1);
  tagstTALVEXSmartInfo found{};
  ASSERT_TRUE(dev_->smartAlarmSubIDFind(kSmartID, &found));
  EXPECT_EQ(found.dwChannelID, 3);
  EXPECT_TRUE(dev_->smartAlarmSubIDFind(kSmartID, nullptr));
  sim_.config(R"({"family_state": {"smart": {"refuse_sub": 60001, "next_sub": 2147483656,)"
              R"( "smart_subs": {"2147483655": {"channel": 3, "address": "127.0.0.1", "port": 1,)"
              R"( "duration": 600, "types": [1, 2], "renewals": 0, "body": ""}}}}})");
  tagstTALVEXSmartInfo refused{};
  EXPECT_EQ(dev_->subscribeSmart(&cond, &refused), -1);
  EXPECT_EQ(dev_->reNewSubscribeSmart(), 0);
  EXPECT_EQ(dev_->unSubscribeSmart(&info), 0);
  EXPECT_EQ(dev_->unSubscribeSmart(&info), -1);
  EXPECT_EQ(dev_->smartAlarmSubIDDelete(kSmartID), -1);
  EXPECT_EQ(dev_->reNewSubscribeSmart(), -1);
  std::vector<std::string> smart;
  for (const auto &r : sim_.requests()) {
    if (r.first.find("/Smart/Subscription") == std::string::npos) continue;
    if (r.second.find("response=") == std::string::npos) continue;  // the challenged try
    smart.push_back(r.first);
  }
  const std::string base = "/ZEZE/V1.0/Channels/3/Smart/Subscription";
  EXPECT_EQ(smart, (std::vector<std::string>{base, "/ZEZE/V1.0/Channels/0/Smart/Subscription",
                                             base + "/2147483655", base + "/2147483655"}));
  EXPECT_TRUE(lib_.calls.empty());
}

// ---- over the WAN alarm connection (tools/zeze_wan_sim.py) -------------------

struct Pushed {
  std::string peer;
  int port;
};
std::mutex g_pushLock;
std::condition_variable g_pushCond;
std::vector<Pushed> g_pushed;

void OnWanPush(const std::string &peer, int port, char *) {
  std::lock_guard<std::mutex> guard(g_pushLock);
  g_pushed.push_back({peer, port});
  g_pushCond.notify_all();
}

size_t WaitPushes(size_t n) {
  std::unique_lock<std::mutex> guard(g_pushLock);
  g_pushCond.wait_for(guard, std::chrono::seconds(20), [n] { return g_pushed.size() >= n; });
  return g_pushed.size();
}

// A device that sees this host at another address: its subscriptions go over
// the WAN alarm connection, here to the WAN simulator.
class DeviceWanSubscription : public DeviceSubscription {
 protected:
  void SetUp() override {
    DeviceSubscription::SetUp();
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_wan_sim.py";
    ASSERT_TRUE(wanSim_.start({"/usr/bin/python3", script, "--port", "0"}));
    wanPort_ = wanSim_.waitPort();
    ASSERT_GT(wanPort_, 0);
    {
      std::lock_guard<std::mutex> guard(g_pushLock);
      g_pushed.clear();
    }
    CWanAlarm::setAlarmEventCallBack_30(&OnWanPush);
    login("203.0.113.7");
    CLoginInfo info = sim_.loginInfo();
    info.m_dwPort = static_cast<uint32_t>(wanPort_);
    wan()->setLoginInfo(info);
  }
  void TearDown() override {
    dev_.reset();
    CWanAlarm::setAlarmEventCallBack_30(nullptr);
    DeviceSubscription::TearDown();
  }
  // The manager's WAN alarm family (its place in the fan-out order).
  CWanAlarm *wan() {
    return static_cast<CWanAlarm *>(dev_->m_oZezeManager.familyAt(kWanAlarmFamily));
  }
  static constexpr int kWanAlarmFamily = 15;
  std::string ctl(const std::string &what) {
    std::string reply;
    EXPECT_EQ(httpGet("http://127.0.0.1:" + std::to_string(wanPort_) + "/__sim/" + what, reply), 0);
    return reply;
  }
  // "method path" of every request the WAN device answered (challenges
  // left out).
  std::vector<std::string> wanSent() {
    std::vector<std::string> out;
    cJSON *arr = cJSON_Parse(ctl("log").c_str());
    for (cJSON *e = arr ? arr->child : nullptr; e; e = e->next) {
      const cJSON *status = cJSON_GetObjectItem(e, "status");
      if (!cJSON_IsNumber(status) || status->valueint != 200) continue;
      out.push_back(std::string(cJSON_GetObjectItem(e, "method")->valuestring) + " " +
                    cJSON_GetObjectItem(e, "path")->valuestring);
    }
    cJSON_Delete(arr);
    return out;
  }
  bool waitNoConnection() {
    for (int i = 0; i < 500 && wan()->wanConnectionCount() != 0; ++i) SleepMs(20);
    return wan()->wanConnectionCount() == 0;
  }

  testsupport::PeerProcess wanSim_;
  int wanPort_ = 0;
};

TEST_F(DeviceWanSubscription, RenewedOnItsConnectionAndMadeAnewAfterThreeFailedKeepAlives) {
  ASSERT_NE(wan(), nullptr);
  ASSERT_EQ(dev_->subscribe(0), 0);
  EXPECT_TRUE(dev_->isWanSubscribed());
  ctl("push?pattern=one");
  ASSERT_EQ(WaitPushes(1), 1u);
  EXPECT_EQ(g_pushed[0].peer, "127.0.0.1");
  EXPECT_EQ(g_pushed[0].port, wanPort_);
  ASSERT_EQ(dev_->reNew(), 0);

  // The device closes the connection: renewals fail, and are passed up
  // while the connection has failed fewer than three keep-alives.
  ctl("close");
  ASSERT_TRUE(waitNoConnection());
  dev_->setWanAlarmFailCount(2);
  EXPECT_EQ(dev_->reNew(), -1);
  EXPECT_EQ(wan()->wanConnectionCount(), 0u);
  // From the third on the subscription is made anew, same type and mode.
  dev_->setWanAlarmFailCount(3);
  ASSERT_EQ(dev_->reNew(), 0);
  EXPECT_TRUE(dev_->isWanSubscribed());
  ctl("push?pattern=one");
  ASSERT_EQ(WaitPushes(2), 2u);
  ASSERT_EQ(dev_->reNew(), 0);
  ASSERT_EQ(dev_->unSubscribe(), 0);
  EXPECT_FALSE(dev_->isWanSubscribed());
  const std::string base = kPath;
  EXPECT_EQ(wanSent(),
            (std::vector<std::string>{"POST " + base, "PUT " + base + "/17", "POST " + base,
                                      "PUT " + base + "/18", "DELETE " + base + "/18"}));
  // Nothing of it went to the LAN.
  EXPECT_TRUE(sent().empty());
}

TEST_F(DeviceWanSubscription, PermanentWhenTheOrdinaryFormIsRefused) {
  ctl("set?refuse_ordinary=1");
  ASSERT_EQ(dev_->subscribe(5), 0);
  EXPECT_TRUE(dev_->isWanSubscribed());
  ASSERT_EQ(dev_->reNew(), 0);
  // A people-library subscription refused in the ordinary form is carried
  // by the permanent device-wide one: nothing more is asked.
  tagstTALVEXZezeSubscribeCond cond{};
  cond.udwType = 4;
  uint32_t untouched = 77;
  ASSERT_EQ(dev_->subscibeZezeAlarm(&cond, &untouched), 0);
  EXPECT_EQ(untouched, 77u);
  EXPECT_EQ(dev_->reNewZezeAlarm(), -1);  // nothing recorded
  ASSERT_EQ(dev_->unSubscribe(), 0);
  const std::string permanent = std::string(kPath) + "/Permanent";
  const std::string base = kPath;
  EXPECT_EQ(wanSent(),
            (std::vector<std::string>{"POST " + base, "POST " + permanent, "PUT " + permanent,
                                      "POST " + base, "DELETE " + permanent}));
}

// With the ordinary form refused and no permanent subscription yet, a
// people-library subscription makes the permanent one (types 7); its record
// and the caller carry the permanent subscription's own identity, and
// cancelling the record leaves the permanent subscription in force.
TEST_F(DeviceWanSubscription, PeopleLibraryFallsBackToAPermanentSubscriptionOfItsOwnIdentity) {
  tagstTALVEXZezeSubscribeCond cond{};
  cond.udwType = 4;
  uint32_t ordinary = 0;
  ASSERT_EQ(dev_->subscibeZezeAlarm(&cond, &ordinary), 0);
  EXPECT_EQ(ordinary, 17u);
  ctl("set?refuse_ordinary=1");
  uint32_t id = 42;
  ASSERT_EQ(dev_->subscibeZezeAlarm(&cond, &id), 0);
  EXPECT_EQ(id, 18u);
  EXPECT_EQ(dev_->reNewZezeAlarm(), 0);
  EXPECT_EQ(dev_->unSubscribeZezeAlarm(18), 0);
  EXPECT_EQ(dev_->unSubscribeZezeAlarm(17), 0);
  EXPECT_EQ(dev_->reNewZezeAlarm(), -1);
  const std::string base = kPath;
  const std::string permanent = base + "/Permanent";
  EXPECT_EQ(wanSent(),
            (std::vector<std::string>{"POST " + base, "POST " + base, "POST " + permanent,
                                      "PUT " + base + "/17", "PUT " + permanent}));
}

TEST_F(DeviceWanSubscription, SmartOverItsOwnConnection) {
  uint32_t types[2] = {4, 5};
  tagstTALVEXSmartSubscribeCond cond{2, types};
  tagstTALVEXSmartInfo info{};
  info.dwChannelID = 2;
  ASSERT_EQ(dev_->subscribeSmart(&cond, &info), 0);
  EXPECT_EQ(info.bWanSubscribe, 1);
  EXPECT_EQ(info.udwSubscribeID, 17u);
  EXPECT_EQ(dev_->reNewSubscribeSmart(), 0);
  EXPECT_EQ(dev_->unSubscribeSmart(&info), 0);
  EXPECT_EQ(dev_->reNewSubscribeSmart(), -1);
  const std::string smart = "/ZEZE/V1.0/Channels/2/Smart/Subscription";
  EXPECT_EQ(wanSent(), (std::vector<std::string>{"POST " + smart, "PUT " + smart + "/17",
                                                 "DELETE " + smart + "/17"}));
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
