// The ONVIF device object's alarm and passenger-flow operations against
// tools/onvif_sim.py (its ZEZE side included): pulled alarms on one kept
// pull point, the ZEZE alarm subscriptions, the V40 gate, the counting
// configuration and the password change reaching every holder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_security_records.h"
#include "sdk/records/talvex_smart_records.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;
using onvif_test::OnvifSimSuite;

std::string JsonText(const std::string &s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Motion(const std::string &source) {
  const std::string xml =
      "<tt:Message UtcTime=\"2023-05-01T12:34:56Z\" PropertyOperation=\"Changed\"><tt:Source>"
      "<tt:SimpleItem Name=\"Source\" Value=\"" +
      source +
      "\"/></tt:Source><tt:Data><tt:SimpleItem Name=\"State\" Value=\"true\"/></tt:Data>"
      "</tt:Message>";
  return R"({"topic": "tns1:VideoSource/MotionAlarm", "message": )" + JsonText(xml) + "}";
}

class NetOnvifAlarm : public OnvifSimSuite<NetOnvifAlarm> {
 protected:
  int count(const std::string &op) { return sim_->count(op); }
  int zezeCount(const std::string &request) { return sim_->zezeCount(request); }
};

// A recorder's source "3" is channel 3, a source that is no number channel
// 0; a camera keeps channel 0. One pull point serves every pull of the
// device (the simulator allows one) and logout cancels it.
TEST_F(NetOnvifAlarm, PulledAlarmsMapRecorderSourcesOnOneKeptPullPoint) {
  const struct {
    const char *set;
    uint32_t first, second;
  } cases[] = {{"maker_nvr", 3, 0}, {"maker_ipc", 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.set);
    sim_->reset();
    sim_->config(std::string(R"({"maker_paths": true, "pull_cap": 1, "scope_set": ")") + c.set +
                 R"(", "pull": [)" + Motion("3") + ", " + Motion("x") + "]}");
    CNetOnvif dev;
    ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
    tagTALVEXAlarmInfo alarms[4] = {};
    int32_t n = 4;
    ASSERT_EQ(dev.pullAlarm(0, &n, alarms), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(alarms[0].dwAlarmType, 1u);
    EXPECT_EQ(alarms[0].dwChannel, c.first);
    EXPECT_EQ(alarms[1].dwChannel, c.second);
    n = 4;
    ASSERT_EQ(dev.pullAlarm(0, &n, alarms), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(count("CreatePullPointSubscription"), 1);
    EXPECT_EQ(dev.logout(), 0);
    bool cancelled = false;
    for (const auto &e : sim_->journal()) {
      cancelled |= e.op == "Unsubscribe" && e.path.find("/onvif/PullPoint") == 0;
    }
    EXPECT_TRUE(cancelled);
    // The place is free again for the next device.
    CNetOnvif next;
    ASSERT_EQ(next.login(sim_->loginInfo(), 0, nullptr), 0);
    n = 4;
    EXPECT_EQ(next.pullAlarm(0, &n, alarms), 0);
  }
}

// Nothing held: renewals and cancellations answer without a request.
TEST_F(NetOnvifAlarm, NothingHeldSendsNothing) {
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  const size_t before = sim_->zezeRequests().size();
  const int journal = static_cast<int>(sim_->journal().size());
  EXPECT_EQ(dev.reNewZezeAlarm(), -1);
  EXPECT_EQ(dev.unSubscribeZezeAlarm(5), -1);
  EXPECT_EQ(dev.reNewZezeAlarmV40(), 0);
  EXPECT_EQ(dev.unsubscribePassengerFlow(), 0);
  EXPECT_EQ(dev.reNewPassengerFlow(), 0);
  EXPECT_EQ(sim_->zezeRequests().size(), before);
  EXPECT_EQ(static_cast<int>(sim_->journal().size()), journal);
}

// On the LAN the subscription is the device's ZEZE one, kept by its ID,
// renewed and ended by it; the entry goes whatever the device answers.
TEST_F(NetOnvifAlarm, LanZezeSubscriptionKeptByItsID) {
  sim_->config(R"({"maker_paths": true, "scope_set": "maker_ipc"})");
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  tagstTALVEXZezeSubscribeCond cond{};
  cond.udwType = 3;
  uint32_t id = 0;
  ASSERT_EQ(dev.subscibeZezeAlarm(&cond, &id), 0);
  EXPECT_GT(id, 0u);
  auto held = dev.getEventSubscriptions();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held.begin()->first, id);
  EXPECT_EQ(held.begin()->second.bWanSubscribe, 0);
  EXPECT_EQ(held.begin()->second.udwType, 3u);
  const std::string path = "/ZEZE/V1.0/System/Event/Subscription/" + std::to_string(id);
  EXPECT_EQ(dev.reNewZezeAlarm(), 0);
  EXPECT_EQ(zezeCount("PUT " + path), 1);
  EXPECT_EQ(dev.unSubscribeZezeAlarm(id), 0);
  EXPECT_EQ(zezeCount("DELETE " + path), 1);
  EXPECT_TRUE(dev.getEventSubscriptions().empty());
  EXPECT_EQ(dev.reNewZezeAlarm(), -1);
}

// The camera restarted and forgot this host's pushed subscription: the
// next renewal is refused, and the device subscribes again, so that its
// alarms reach this host once more.
TEST_F(NetOnvifAlarm, APushedSubscriptionTheCameraForgotIsMadeAgainAtTheRenewal) {
  const auto consumers = [&] {
    cJSON *root = cJSON_Parse(sim_->fetch("/__sim/state").c_str());
    const cJSON *list = root ? cJSON_GetObjectItem(root, "state_consumers") : nullptr;
    const int n = cJSON_IsArray(list) ? cJSON_GetArraySize(list) : 0;
    cJSON_Delete(root);
    return n;
  };
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  ASSERT_EQ(dev.subscribe(0), 0);
  ASSERT_EQ(consumers(), 1);
  EXPECT_EQ(dev.reNew(), 0);
  EXPECT_EQ(count("Subscribe"), 1);

  sim_->reset();  // restarted: nothing subscribed
  sim_->config(R"({"faults": {"Renew": "InvalidArgVal"}})");
  ASSERT_EQ(consumers(), 0);
  EXPECT_EQ(dev.reNew(), 0);
  EXPECT_EQ(count("Renew"), 1);
  EXPECT_EQ(count("Subscribe"), 1);
  EXPECT_EQ(consumers(), 1);
}

std::string Reply(int status, const std::string &data) {
  return R"({"json": {"Response": {"ResponseCode": 0, "StatusCode": )" + std::to_string(status) +
         R"(, "Data": )" + data + "}}}";
}

const char *const kTimed = "/ZEZE/V1.0/System/Event/Subscription";
const char *const kPermanent = "/ZEZE/V1.0/System/Event/Subscription/Permanent";

// Behind a NAT a refused timed subscription falls back to the permanent one,
// whose entry is keyed by the ID the device gave, handed back to the
// caller; a second call in that state stores nothing.
TEST_F(NetOnvifAlarm, WanPermanentEntryKeyedByTheDevicesID) {
  sim_->config(R"({"maker_paths": true, "scope_set": "maker_ipc"})");
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  sim_->zezeConfig(R"({"nat_ip": "203.0.113.9", "routes": {"POST )" + std::string(kTimed) +
                   R"(": )" + Reply(60001, "{}") + R"(, "POST )" + kPermanent + R"(": )" +
                   Reply(0, R"({"ID": 77})") + "}}");
  ASSERT_EQ(dev.getNatIPAddr(), 0);
  ASSERT_EQ(dev.getNetWorkModeClient(), 1);
  tagstTALVEXZezeSubscribeCond cond{};
  cond.udwType = 3;
  uint32_t id = 12345;
  ASSERT_EQ(dev.subscibeZezeAlarm(&cond, &id), 0);
  EXPECT_EQ(id, 77u);
  EXPECT_EQ(dev.getWanSubscribeState(), 1);
  auto held = dev.getEventSubscriptions();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held.begin()->first, 77u);
  EXPECT_EQ(held.begin()->second.bWanSubscribe, 1);
  EXPECT_EQ(held.begin()->second.udwWanSubscribeMode, 1u);
  EXPECT_EQ(held.begin()->second.udwType, 3u);
  uint32_t again = 999;
  EXPECT_EQ(dev.subscibeZezeAlarm(&cond, &again), 0);
  EXPECT_EQ(dev.getEventSubscriptions().size(), 1u);
  EXPECT_EQ(zezeCount(std::string("POST ") + kPermanent), 1);
  (void)dev.unSubscribeZezeAlarm(77);
  EXPECT_TRUE(dev.getEventSubscriptions().empty());
  EXPECT_EQ(zezeCount(std::string("DELETE ") + kPermanent), 1);
}

// A timed WAN subscription whose renewal fails keeps its raised count; the
// third failure in a row replaces it under the device's new ID with the
// count back at 0.
TEST_F(NetOnvifAlarm, WanRenewalFailingThriceReplacesTheSubscription) {
  sim_->config(R"({"maker_paths": true, "scope_set": "maker_ipc"})");
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  const std::string renew = std::string("PUT ") + kTimed + "/55";
  auto routes = [&](int id) {
    return R"({"nat_ip": "203.0.113.9", "routes": {"POST )" + std::string(kTimed) + R"(": )" +
           Reply(0, R"({"ID": )" + std::to_string(id) + "}") + R"(, ")" + renew + R"(": )" +
           Reply(60001, "{}") + "}}";
  };
  sim_->zezeConfig(routes(55));
  ASSERT_EQ(dev.getNatIPAddr(), 0);
  tagstTALVEXZezeSubscribeCond cond{};
  cond.udwType = 5;
  uint32_t id = 0;
  ASSERT_EQ(dev.subscibeZezeAlarm(&cond, &id), 0);
  ASSERT_EQ(id, 55u);
  EXPECT_EQ(dev.getWanSubscribeState(), 2);
  for (int round = 1; round <= 2; ++round) {
    EXPECT_NE(dev.reNewZezeAlarm(), 0);
    EXPECT_EQ(dev.getEventSubscriptions().at(55).dwRenewFailCount, round);
  }
  sim_->zezeConfig(routes(56));
  EXPECT_EQ(dev.reNewZezeAlarm(), 0);
  const auto held = dev.getEventSubscriptions();
  ASSERT_EQ(held.size(), 1u);
  ASSERT_EQ(held.count(56), 1u);
  EXPECT_EQ(held.at(56).dwRenewFailCount, 0);
  EXPECT_EQ(held.at(56).udwType, 5u);
  EXPECT_EQ(held.at(56).udwWanSubscribeMode, 2u);
  EXPECT_EQ(zezeCount(renew), 3);
  EXPECT_EQ(zezeCount(std::string("DELETE ") + kTimed + "/55"), 1);

  // A device that hands out the same ID again keeps the one fresh entry.
  const std::string renew56 = std::string("PUT ") + kTimed + "/56";
  sim_->zezeConfig(R"({"routes": {")" + renew56 + R"(": )" + Reply(60001, "{}") + "}}");
  for (int round = 1; round <= 3; ++round) (void)dev.reNewZezeAlarm();
  const auto again = dev.getEventSubscriptions();
  ASSERT_EQ(again.size(), 1u);
  ASSERT_EQ(again.count(56), 1u);
  EXPECT_EQ(again.at(56).dwRenewFailCount, 0);
}

// The new password reaches the object's own login information and both
// managers'; a refused change leaves all three.
TEST_F(NetOnvifAlarm, PasswordChangeReachesEveryHolder) {
  sim_->config(R"({"maker_paths": true, "scope_set": "maker_ipc"})");
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  static const char *const kPath = "PUT /ZEZE/V1.0/System/Security/User/PIN";
  auto route = [](int status) {
    return std::string(R"({"routes": {")") + kPath +
           R"(": {"json": {"Response": {"ResponseCode": 0, "StatusCode": )" +
           std::to_string(status) + R"(, "Data": {}}}}}})";
  };
  tagTALVEXUserPasswordInfo info{};
  std::snprintf(info.szUserName, sizeof info.szUserName, "admin");
  std::snprintf(info.szNewPassword, sizeof info.szNewPassword, "New-Pass-1");
  std::snprintf(info.szCurrentPassword, sizeof info.szCurrentPassword, "%s",
                onvif_test::kSimPassword);
  sim_->zezeConfig(route(60001));
  EXPECT_NE(dev.modifyPassword(&info), 0);
  EXPECT_EQ(dev.getLoginInfo().m_strPassword, onvif_test::kSimPassword);
  sim_->zezeConfig(route(0));
  ASSERT_EQ(dev.modifyPassword(&info), 0);
  EXPECT_EQ(dev.getLoginInfo().m_strPassword, "New-Pass-1");
  EXPECT_EQ(dev.m_oZezeManager.getLoginInfo().m_strPassword, "New-Pass-1");
  EXPECT_EQ(dev.m_onvifManager.getLoginInfo().m_strPassword, "New-Pass-1");
}

// The smart family's count lists copied by statistics type; the size is
// the longer list's length whatever is copied; a failed request is -1.
TEST_F(NetOnvifAlarm, TrafficStatisticsByType) {
  sim_->config(R"({"maker_paths": true, "scope_set": "maker_nvr"})");
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  auto answer = [](int status, size_t enter, size_t exit) {
    std::string e = "[", x = "[";
    for (size_t i = 0; i < enter; ++i) e += (i ? ",7" : "7");
    for (size_t i = 0; i < exit; ++i) x += (i ? ",9" : "9");
    const std::string reply =
        Reply(status, R"({"EnterCountList": )" + e + R"(], "ExitCountList": )" + x +
                          R"(], "EnterCount": )" + e + R"(], "ExitCount": )" + x + "]}");
    return R"({"routes": {"GET /ZEZE/V1.0/Channels/2/Smart/PassengerFlowStatistics": )" + reply +
           "}}";
  };
  const struct {
    uint32_t type;
    uint32_t enterSet, exitSet;
  } cases[] = {{2, 24, 12}, {0, 24, 0}, {1, 0, 12}, {3, 0, 0}};
  sim_->zezeConfig(answer(0, 24, 12));
  for (const auto &c : cases) {
    tagTALVEXTrafficStatisticsCond cond{2, c.type, 1, 1700000000, 1700086400};
    tagTALVEXTrafficStatisticsData data;
    std::memset(&data, 0xFF, sizeof data);
    ASSERT_EQ(dev.getTrafficStatistic(&cond, &data), 0) << c.type;
    EXPECT_EQ(data.udwSize, 24u) << c.type;
    for (uint32_t i = 0; i < 60; ++i) {
      EXPECT_EQ(data.audwEnterCount[i], i < c.enterSet ? 7u : 0xFFFFFFFFu) << c.type << " " << i;
      EXPECT_EQ(data.audwExitCount[i], i < c.exitSet ? 9u : 0xFFFFFFFFu) << c.type << " " << i;
    }
  }
  sim_->zezeConfig(answer(60001, 1, 1));
  tagTALVEXTrafficStatisticsCond cond{2, 2, 1, 0, 0};
  tagTALVEXTrafficStatisticsData data{};
  EXPECT_EQ(dev.getTrafficStatistic(&cond, &data), -1);
}

// Only a change of the logged-in user's own password (flag set, "another
// user" clear) reaches the stored passwords.
TEST_F(NetOnvifAlarm, UserChangeStoresOnlyTheOwnNewPassword) {
  sim_->config(R"({"maker_paths": true, "scope_set": "maker_ipc"})");
  sim_->zezeConfig(R"({"routes": {"PUT /ZEZE/V1.0/System/Security/User?UserName=admin": )" +
                   Reply(0, "{}") + "}}");
  const struct {
    uint8_t modify, other;
    const char *stored;
  } cases[] = {
      {0, 0, onvif_test::kSimPassword}, {1, 1, onvif_test::kSimPassword}, {1, 0, "Mine-2"}};
  for (const auto &c : cases) {
    CNetOnvif dev;
    ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
    auto info = std::make_unique<tagTALVEXUserModifyInfo>();
    std::memset(info.get(), 0, sizeof *info);
    std::snprintf(info->stUserInfo.szUserName, sizeof info->stUserInfo.szUserName, "admin");
    info->bIsModifyPassword = c.modify;
    info->bIsModifyOtherUser = c.other;
    std::snprintf(info->szNewPassword, sizeof info->szNewPassword, "Mine-2");
    std::snprintf(info->szCurrentPassword, sizeof info->szCurrentPassword, "%s",
                  onvif_test::kSimPassword);
    ASSERT_EQ(dev.modifyUser(info.get()), 0) << int(c.modify) << int(c.other);
    EXPECT_EQ(dev.getLoginInfo().m_strPassword, c.stored);
    EXPECT_EQ(dev.m_oZezeManager.getLoginInfo().m_strPassword, c.stored);
    EXPECT_EQ(dev.m_onvifManager.getLoginInfo().m_strPassword, c.stored);
  }
}

// The counting subscription: made, renewed, and cancelled at logout; behind
// a NAT it is refused with -1 and nothing is sent.
TEST_F(NetOnvifAlarm, PassengerFlowSubscriptionLivesUntilLogout) {
  sim_->config(R"({"maker_paths": true, "scope_set": "maker_ipc"})");
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  ASSERT_EQ(dev.subscribePassengerFlow(), 0);
  EXPECT_EQ(count("Subscribe"), 1);
  EXPECT_EQ(dev.reNewPassengerFlow(), 0);
  EXPECT_EQ(count("Renew"), 1);
  EXPECT_EQ(dev.logout(), 0);
  EXPECT_EQ(count("Unsubscribe"), 1);
  EXPECT_EQ(dev.unsubscribePassengerFlow(), 0);
  EXPECT_EQ(count("Unsubscribe"), 1);

  CNetOnvif wan;
  ASSERT_EQ(wan.login(sim_->loginInfo(), 0, nullptr), 0);
  sim_->zezeConfig(R"({"nat_ip": "203.0.113.9"})");
  ASSERT_EQ(wan.getNatIPAddr(), 0);
  EXPECT_EQ(wan.subscribePassengerFlow(), -1);
  EXPECT_EQ(count("Subscribe"), 1);
}

TEST(NetOnvifDuration, ParsesXsdDurations) {
  const struct {
    const char *text;
    int32_t seconds;
  } cases[] = {{"PT300S", 300}, {"PT5M", 300}, {"PT1H", 3600}, {"P1DT2H", 93600}, {"PT1M30S", 90},
               {"PT", -1},      {"300", -1},   {"PTxS", -1},   {"", -1}};
  for (const auto &c : cases) EXPECT_EQ(CNetOnvif::durationSeconds(c.text), c.seconds) << c.text;
}

// The report interval reads as an xsd:duration; only "true" switches
// counting on; writing sends the interval in seconds and the switch.
TEST_F(NetOnvifAlarm, CountingConfigurationReadAndWritten) {
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  const struct {
    const char *interval;
    const char *enable;
    int32_t seconds;
    uint8_t on;
  } cases[] = {{"PT300S", "true", 300, 1}, {"PT5M", "True", 300, 0}, {"60", "false", 0, 0}};
  for (const auto &c : cases) {
    sim_->config(std::string(R"({"analytics": {"modules": [{"name": "Count", "type": )"
                             R"("tt:CountAggregationEngine", "simple": [["Enable", ")") +
                 c.enable +
                 R"("]]}], "rules": [{"name": "Flow", "type": "tt:CountAggregation", )"
                 R"("simple": [["ReportTimeInterval", ")" +
                 c.interval + R"("]]}]}})");
    tagTALVEXTrafficReportTimeInfo info{-7, 9};
    ASSERT_EQ(dev.getTrafficStatisticReportTime(1, &info), 0) << c.interval;
    EXPECT_EQ(info.dwReportTime, c.seconds) << c.interval;
    EXPECT_EQ(info.bEnable, c.on) << c.interval;
  }
  tagTALVEXTrafficReportTimeInfo info{60, 1};
  ASSERT_EQ(dev.setTrafficStatisticReportTime(1, &info), 0);
  EXPECT_NE(sim_->lastBody("ModifyRules").find("PT60S"), std::string::npos);
  EXPECT_NE(sim_->lastBody("ModifyAnalyticsModules").find("true"), std::string::npos);
  EXPECT_EQ(dev.getTrafficStatisticReportTime(9, &info), 102);
}

}  // namespace
}  // namespace ns_RirIRE
