// The LAN event subscriptions against the simulated device: the system
// family's (renewed by the keep-alive thread) and the event family's V40
// form. What each request carries, which ID it names, and what a refused or
// odd reply leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::Seen;

constexpr const char *kPath = "/ZEZE/V1.0/System/Event/Subscription";
// The simulator's first subscription ID (above 2^31) and its refusal of an
// ID it does not hold.
constexpr uint32_t kFirstID = 2147483653u;
constexpr int kUnknownSubscription = 40004;

template <class Family>
class Subscription : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    family_.init(&cache_);
    CLoginInfo info = sim_.loginInfo();
    info.m_strLocalIP = "192.168.1.20";
    family_.setLoginInfo(info);
  }
  void last(Seen &s) { probe_.last(s); }
  std::string port() const {
    return std::to_string(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort());
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  Family family_;
  zeze_test::FamilyProbe probe_{sim_};
};

using SystemSubscription = Subscription<CSystemZEZE>;
using EventSubscriptionV40 = Subscription<CEventZEZE>;

TEST_F(SystemSubscription, BodyIdsAndRefusals) {
  // Before any subscription the renewal names the ID of none.
  EXPECT_EQ(family_.reNew(), kUnknownSubscription);
  Seen before;
  last(before);
  EXPECT_EQ(before.target, std::string(kPath) + "/4294967295");
  EXPECT_EQ(before.method, "PUT");

  ASSERT_EQ(family_.subscribe(15), 0);
  Seen sub;
  last(sub);
  EXPECT_EQ(sub.method, "POST");
  EXPECT_EQ(sub.target, kPath);
  EXPECT_EQ(sub.members(), "AddressType,IPAddress,Port,Duration,Type");
  EXPECT_EQ(sub.compact(), R"({"AddressType":0,"IPAddress":"192.168.1.20","Port":)" + port() +
                               R"(,"Duration":600,"Type":15})");

  // The ID, above 2^31, is read whole and named by the renewal.
  ASSERT_EQ(family_.reNew(), 0);
  Seen renew;
  last(renew);
  EXPECT_EQ(renew.target, std::string(kPath) + "/" + std::to_string(kFirstID));
  EXPECT_EQ(renew.compact(), R"({"Duration":600})");

  // A refused subscription keeps the earlier ID.
  sim_.config(R"({"family_state": {"event": {"refuse": 60001, "next_id": 9,
                  "subscriptions": {")" +
              std::to_string(kFirstID) +
              R"(": {"address": "192.168.1.20", "port": 1, "type": 15, "duration": 600,
                     "expires": 99999999999, "renewals": 0, "body": ""}}}}})");
  EXPECT_EQ(family_.subscribe(15), 60001);
  EXPECT_EQ(family_.reNew(), 0);
  Seen kept;
  last(kept);
  EXPECT_EQ(kept.target, std::string(kPath) + "/" + std::to_string(kFirstID));

  // Cancelling does not forget the ID: a later renewal names it again.
  ASSERT_EQ(family_.unSubscribe(), 0);
  Seen cancel;
  last(cancel);
  EXPECT_EQ(cancel.method, "DELETE");
  EXPECT_EQ(cancel.target, std::string(kPath) + "/" + std::to_string(kFirstID));
  EXPECT_EQ(family_.reNew(), kUnknownSubscription);
  Seen after;
  last(after);
  EXPECT_EQ(after.target, std::string(kPath) + "/" + std::to_string(kFirstID));
}

// "ID" replies the stored ID is taken from, or left as it was.
TEST_F(SystemSubscription, IdReplies) {
  struct Case {
    const char *id;  // the reply's "ID" member, as JSON (null: left out)
    const char *named;
  } cases[] = {
      {"7", "7"},
      {"\"12\"", "12"},
      {"4294967295", "4294967295"},
      {nullptr, "4294967295"},       // missing: unchanged
      {"\"seven\"", "4294967295"},   // not a number: unchanged
      {"4294967296", "4294967295"},  // beyond 32 bits: unchanged
      {"-1", "4294967295"},
      {"3000000000", "3000000000"},
  };
  for (const Case &c : cases) {
    CSystemZEZE fresh;
    fresh.init(&cache_);
    fresh.setLoginInfo(sim_.loginInfo());
    const std::string data = c.id ? std::string(R"({"ID": )") + c.id + "}" : "{}";
    sim_.config(R"({"routes": {"POST /ZEZE/V1.0/System/Event/Subscription": {"json":
                  {"Response": {"ResponseCode": 0, "StatusCode": 0, "Data": )" +
                data + "}}}}}");
    ASSERT_EQ(fresh.subscribe(15), 0) << (c.id ? c.id : "none");
    fresh.unSubscribe();
    Seen s;
    last(s);
    EXPECT_EQ(s.target, std::string(kPath) + "/" + c.named) << (c.id ? c.id : "none");
  }
}

TEST_F(EventSubscriptionV40, BodyResultAndIds) {
  uint32_t type = 7;
  tagstTALVEXEventSubscribeResult result{};
  std::strcpy(result.szReference, "mine");
  // Without a result record nothing is stored: the renewal names no ID.
  ASSERT_EQ(family_.subscibeZezeAlarmV40(&type, nullptr), 0);
  Seen first;
  last(first);
  EXPECT_EQ(first.compact(), R"({"AddressType":0,"IPAddress":"192.168.1.20","Port":)" + port() +
                                 R"(,"Duration":60,"Type":7})");
  EXPECT_EQ(family_.reNewZezeAlarmV40(), kUnknownSubscription);
  Seen none;
  last(none);
  EXPECT_EQ(none.target, std::string(kPath) + "/4294967295");

  // A reply without "Reference" leaves the caller's text.
  sim_.config(R"({"knobs": {"missing": ["Reference"]}})");
  ASSERT_EQ(family_.subscibeZezeAlarmV40(&type, &result), 0);
  EXPECT_EQ(result.udwSubscribeID, kFirstID + 1);
  EXPECT_STREQ(result.szReference, "mine");
  EXPECT_EQ(result.udwTerminationTime - result.udwCurrentTime, 60u);
  EXPECT_EQ(result.udwSupportType, 7u);
  sim_.config(R"({"knobs": {}})");
  ASSERT_EQ(family_.subscibeZezeAlarmV40(&type, &result), 0);
  EXPECT_EQ(result.udwSubscribeID, kFirstID + 2);
  EXPECT_EQ(std::string(result.szReference), "sub-" + std::to_string(kFirstID + 2));

  ASSERT_EQ(family_.reNewZezeAlarmV40(), 0);
  Seen renew;
  last(renew);
  EXPECT_EQ(renew.target, std::string(kPath) + "/" + std::to_string(kFirstID + 2));
  EXPECT_EQ(renew.compact(), R"({"Duration":60})");

  // The cancellation names the caller's ID, not the stored one.
  ASSERT_EQ(family_.unSubscribeZezeAlarmV40(kFirstID + 1), 0);
  Seen cancel;
  last(cancel);
  EXPECT_EQ(cancel.target, std::string(kPath) + "/" + std::to_string(kFirstID + 1));
  ASSERT_EQ(family_.reNewZezeAlarmV40(), 0);
  EXPECT_EQ(family_.subscibeZezeAlarmV40(nullptr, &result), 102);
}

}  // namespace
}  // namespace ns_RirIRE
