// The smart family against the simulated device: capabilities and the smart
// subscription, face and vehicle monitors, monitor capacity, progress,
// results and member status, channel smart settings. For each operation:
// method, path, body bytes and member order, the fields it reads, its codes
// and its log lines.
#include <gtest/gtest.h>

#include <cJSON.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/records/talvex_smart_subscription_records.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/smart_zeze_release.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_family_fixture_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::Formatted;
using zeze_test::Seen;

std::string Numbers(int from, int count) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + std::to_string(from + i);
  return out + "]";
}

class SmartZeze : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    smart_.init(&cache_);
    CLoginInfo info = sim_.loginInfo();
    info.m_strLocalIP = "127.0.0.9";
    smart_.setLoginInfo(info);
  }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"smart":{)" + members + "}}}");
  }
  std::string logOf(const std::function<void()> &fn) {
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
  }
  void last(Seen &s) {
    cJSON_Delete(s.doc);
    s.doc = nullptr;
    probe_.last(s);
  }
  // Method and path with query of the last request, then its body.
  std::string sent(Seen &s) {
    last(s);
    return s.method + " " + s.target;
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CSmartZEZE smart_;
  zeze_test::FamilyProbe probe_{sim_};
};

// ---- capabilities and the smart subscription ----------------------------------

TEST_F(SmartZeze, CapabilitiesReadOnlyWhatTheDeviceNames) {
  state(R"("capabilities":{"4":{)"
        R"("FaceDetection":{"IsSupport":1,"AttributeAnalysisIsSupport":1,)"
        R"("AttributeAnalysisSkills":[5,6],"FaceRecognitionType":3},)"
        R"("IntrusionDetection":{"SupportCfg":0,"PecentMin":9},)"
        R"("CrossLineDetection":{"SupportCfg":1},"PassengerFlow":{"IsSupport":true},)"
        R"("AudioDetection":{"IsSupport":1,"DiffMin":-5,"DiffMax":50},)"
        R"("ObjTrack":{"IsSupport":1,"Mode":)" +
        Numbers(1, 10) +
        R"(,"OverAll":{},"TrackTimeMin":2,"TrackTimeMax":30},)"
        R"("MixDetection":{"IsSupported":1},"MasterSlaveLinkage":{"SupportMode":"3"},)"
        R"("ObjectAttributeOverlayStream":{"Support":1}}})");
  tagTALVEXSmartCapInfo cap{};
  cap.dwIntrusionPecentMin = 77;
  cap.udwMasterSlaveLinkageMode = 8;
  ASSERT_EQ(smart_.getSmartCapInfo(4, &cap), 0);
  Seen s;
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Channels/4/Smart/Capabilities");
  EXPECT_EQ(cap.stFaceDetection.IsSupport, 1);
  EXPECT_EQ(cap.stFaceDetection.AttributeAnalysisSkills[1], 6u);
  EXPECT_EQ(cap.stFaceDetection.FaceRecognitionType, 3);
  EXPECT_FALSE(cap.bIntrusionSupportCfg);
  EXPECT_EQ(cap.dwIntrusionPecentMin, 77);  // not configurable: left as it was
  EXPECT_TRUE(cap.bCrossLineSupportCfg);
  EXPECT_TRUE(cap.bPassengerFlowIsSupport);  // the getter takes JSON true as 1
  EXPECT_EQ(cap.dwAudioDiffMin, -5);
  EXPECT_EQ(cap.audwObjTrackMode[7], 8u);  // ten modes: the first eight
  EXPECT_EQ(cap.dwTrackTimeMax, 30);
  EXPECT_TRUE(cap.bMixDetectionIsSupported);
  EXPECT_EQ(cap.udwMasterSlaveLinkageMode, 0u);  // text reads 0
  EXPECT_TRUE(cap.bAttrOverlayStreamSupport);
  // A channel the device says nothing about: 0, nothing touched.
  tagTALVEXSmartCapInfo empty{};
  empty.dwAudioDiffMax = 4;
  ASSERT_EQ(smart_.getSmartCapInfo(9, &empty), 0);
  EXPECT_EQ(empty.dwAudioDiffMax, 4);
  sim_.config(R"({"knobs":{"status":60001}})");
  const std::string log = logOf([&] { EXPECT_EQ(smart_.getSmartCapInfo(4, &cap), 60001); });
  EXPECT_NE(log.find("operation fail, retcode : 60001"), std::string::npos) << log;
}

TEST_F(SmartZeze, SubscriptionCarriesTheListenerAndRenewsAndEnds) {
  struct Case {
    std::vector<uint32_t> types;
    const char *list;
  } cases[] = {{{}, "[]"}, {{1, 4000000000u}, "[1,4000000000]"}};
  for (Case &c : cases) {
    tagstTALVEXSmartSubscribeCond cond{static_cast<uint32_t>(c.types.size()), c.types.data()};
    tagstTALVEXSmartInfo info{};
    info.dwChannelID = 2;
    ASSERT_EQ(smart_.subscribeSmart(&cond, &info), 0);
    Seen s;
    EXPECT_EQ(sent(s), "POST /ZEZE/V1.0/Channels/2/Smart/Subscription");
    EXPECT_EQ(s.body,
              Formatted(R"({"AddressType":0,"IPAddress":"127.0.0.9","Port":)" +
                        std::to_string(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()) +
                        R"(,"Duration":600,"Num":)" + std::to_string(c.types.size()) +
                        R"(,"SmartTypeList":)" + c.list + "}"));
    EXPECT_GE(info.udwSubscribeID, 2147483655u);
    EXPECT_GT(info.udwCurrentTime, 0u);
    EXPECT_EQ(info.udwEndTime, info.udwCurrentTime + 600);

    ASSERT_EQ(smart_.reNewSubscribeSmart(&info), 0);
    const std::string at =
        "/ZEZE/V1.0/Channels/2/Smart/Subscription/" + std::to_string(info.udwSubscribeID);
    EXPECT_EQ(sent(s), "PUT " + at);
    EXPECT_EQ(s.body, Formatted(R"({"Duration":600})"));
    ASSERT_EQ(smart_.unSubscribeSmart(&info), 0);
    EXPECT_EQ(sent(s), "DELETE " + at);
    EXPECT_EQ(s.body, "");
    EXPECT_EQ(smart_.unSubscribeSmart(&info), 40004);  // the device holds it no more
  }
  // A quoted ID reads 0.
  sim_.config(R"({"knobs":{"strings":true}})");
  tagstTALVEXSmartSubscribeCond none{0, nullptr};
  tagstTALVEXSmartInfo info{};
  info.udwSubscribeID = 5;
  ASSERT_EQ(smart_.subscribeSmart(&none, &info), 0);
  EXPECT_EQ(info.udwSubscribeID, 0u);
  // Types promised but not given: refused before sending.
  const size_t before = sim_.requestCount();
  tagstTALVEXSmartSubscribeCond missing{2, nullptr};
  EXPECT_EQ(smart_.subscribeSmart(&missing, &info), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

// ---- face monitors ----------------------------------------------------------

std::unique_ptr<tagTALVEXMonitorInfo> FaceMonitor(uint32_t *channels, uint32_t nChannels) {
  auto m = std::make_unique<tagTALVEXMonitorInfo>();
  tagTALVEXMonitorRuleInfo &r = m->stMonitorRuleInfo;
  r.bEnabled = true;
  std::strcpy(r.szName, "front");
  r.udwLibNum = 1;
  r.audwLibIDList[0] = 3000000000u;
  r.udwPersonNum = 1;
  r.astPersonInfoList[0].udwPersonID = 7;
  std::strcpy(r.astPersonInfoList[0].szPersonName, "Ann");
  r.udwChannelNum = nChannels;
  r.pudwChannelIDList = channels;
  r.udwDeviceNum = 0;
  m->stWeekPlan.bEnabled = true;
  m->stWeekPlan.udwDayNum = 1;
  m->stWeekPlan.astDays[0].udwID = 1;
  m->stWeekPlan.astDays[0].udwSectionNum = 1;
  std::strcpy(m->stWeekPlan.astDays[0].astSections[0].szBegin, "00:00:00");
  std::strcpy(m->stWeekPlan.astDays[0].astSections[0].szEnd, "23:59:59");
  m->ddwValidBeginTime = 1700000000;
  m->ddwValidEndTime = 4102444800LL;
  m->udwTimeTemplateID = 2;
  return m;
}

TEST_F(SmartZeze, FaceMonitorAddBodyAndChannelResults) {
  uint32_t channels[2] = {5, 6};
  auto m = FaceMonitor(channels, 2);
  tagTALVEXLinkageStrategy strategy{};
  strategy.udwType = 1;
  strategy.udwActionNum = 1;
  strategy.astActions[0].udwActID = 7;
  strategy.astActions[0].bEnabled = true;
  m->udwLinkageStrategyNum = 1;
  m->pstLinkageStrategyList = &strategy;
  tagTALVEXMonitorChlResult results[4] = {};
  tagTALVEXMonitorResultInfo res{4, results};
  ASSERT_EQ(smart_.addPersonMonitorInfo(m.get(), &res), 0);
  Seen s;
  EXPECT_EQ(sent(s), "POST /ZEZE/V1.0/Smart/Face/Recognition/Monitor");
  EXPECT_EQ(
      s.body,
      Formatted(R"({"MonitorBaseInfo":{"Enabled":1,"Name":"front","Reason":"","MonitorRuleType":0,)"
                R"("MonitorType":0,"LibNum":1,"LibIDList":[3000000000],"MultipleValue":0,)"
                R"("MatchSucceedMsg":"","MatchFailedMsg":"","PersonNum":1,)"
                R"("PersonInfoList":[{"PersonID":7,"PersonName":"Ann"}],"ChannelNum":2,)"
                R"("ChannelIDList":[5,6],"DeviceNum":0,"DeviceIDList":[]},"LinkageStrategyNum":1,)"
                R"("LinkageStrategy":[{"Type":1,"LinkageActions":{"Num":1,"Actions":[)"
                R"({"ActID":7,"ActParam":{"Enabled":1}}]}}],)"
                R"("WeekPlan":{"Enabled":1,"Num":1,"Days":[{"ID":1,"Num":1,"TimeSectionInfos":[)"
                R"({"Begin":"00:00:00","End":"23:59:59","ArmingType":0}]}]},)"
                R"("MonitorDefenceInfo":{"ValidBeginTime":1700000000,"ValidEndTime":4102444800,)"
                R"("TimeTemplateID":2}})"));
  EXPECT_EQ(res.udwChannelNum, 2u);
  EXPECT_EQ(results[1].udwChannelID, 6u);
  EXPECT_EQ(results[1].udwMonitorID, 1u);

  // Refused before sending: room 4 for 6 channels, and no result array.
  uint32_t six[6] = {1, 2, 3, 4, 5, 6};
  auto big = FaceMonitor(six, 6);
  const size_t before = sim_.requestCount();
  tagTALVEXMonitorResultInfo small{4, results};
  std::string log = logOf([&] { EXPECT_EQ(smart_.addPersonMonitorInfo(big.get(), &small), 130); });
  EXPECT_NE(log.find("addMonitorInfo fail, pstMonitorResultInfo->udwChannelNum[4], less than "
                     "pstMonitorInfo->stMonitorRuleInfo.udwChannelNum[6]"),
            std::string::npos)
      << log;
  tagTALVEXMonitorResultInfo noArray{8, nullptr};
  EXPECT_EQ(smart_.addPersonMonitorInfo(big.get(), &noArray), 101);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(SmartZeze, FaceMonitorListAllocatesWhatItReads) {
  // Monitor 1 names 300 channels and 2 strategies; monitor 2 none.
  state(R"("monitors":{"1":{"ID":1,"MonitorBaseInfo":{"Name":"wide","ChannelNum":300,)"
        R"("ChannelIDList":)" +
        Numbers(1, 300) +
        R"(},"LinkageStrategyNum":2,"LinkageStrategy":[{"Type":4},{"Type":5},{"Type":6}],)"
        R"("WeekPlan":{"Enabled":1,"Num":1,"Days":[{"ID":3}]},)"
        R"("MonitorDefenceInfo":{"ValidBeginTime":-1,"ValidEndTime":9,"TimeTemplateID":4}},)"
        R"("2":{"ID":2,"MonitorBaseInfo":{"Name":"none","ChannelNum":0},"LinkageStrategyNum":0}})");
  tagTALVEXMonitorListQuery all{10, 0, true};
  std::list<tagTALVEXMonitorInfo> list;
  ASSERT_EQ(smart_.getPersonMonitorList(77, &all, list), 0);
  Seen s;
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/Face/Recognition/Monitor?Limit=10&Offset=0");
  ASSERT_EQ(list.size(), 2u);
  tagTALVEXMonitorInfo &wide = list.front();
  EXPECT_EQ(wide.stMonitorRuleInfo.udwChannelNum, 300u);
  ASSERT_NE(wide.stMonitorRuleInfo.pudwChannelIDList, nullptr);
  EXPECT_EQ(wide.stMonitorRuleInfo.pudwChannelIDList[299], 300u);
  EXPECT_EQ(wide.udwLinkageStrategyNum, 2u);
  EXPECT_EQ(wide.pstLinkageStrategyList[1].udwType, 5u);
  EXPECT_EQ(wide.stWeekPlan.astDays[0].udwID, 3u);
  EXPECT_EQ(wide.ddwValidBeginTime, -1);
  EXPECT_EQ(wide.udwTimeTemplateID, 4u);
  EXPECT_EQ(list.back().stMonitorRuleInfo.pudwChannelIDList, nullptr);
  EXPECT_EQ(list.back().pstLinkageStrategyList, nullptr);
  for (auto &m : list) releaseZezeRecord(&m);
  list.clear();

  // By ID: the ID first, then limit and offset.
  tagTALVEXMonitorListQuery one{5, 1, false};
  EXPECT_EQ(smart_.getPersonMonitorList(2, &one, list), 205);
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/Face/Recognition/Monitor?ID=2&Limit=5&Offset=1");

  // A device claiming a strategy count past any monitor's: 105, nothing kept
  // of that monitor.
  state(R"("monitors":{"1":{"ID":1,"LinkageStrategyNum":4000000000,"LinkageStrategy":[]}})");
  EXPECT_EQ(smart_.getPersonMonitorList(0, &all, list), 105);
  EXPECT_TRUE(list.empty());
  // A channel count past any list's: 105 as well.
  state(R"("monitors":{"1":{"ID":1,"MonitorBaseInfo":{"ChannelNum":4000000000}}})");
  EXPECT_EQ(smart_.getPersonMonitorList(0, &all, list), 105);
  EXPECT_TRUE(list.empty());
  state(R"("monitors":{})");
  const std::string log =
      logOf([&] { EXPECT_EQ(smart_.getPersonMonitorList(0, &all, list), 205); });
  EXPECT_NE(log.find("getPersonMonitorList faild, no result,"), std::string::npos) << log;
}

TEST_F(SmartZeze, FaceMonitorSingleReadRuleLinkageAndPlan) {
  state(R"("monitors":{"9":{"ID":9,"MonitorBaseInfo":{"Name":"one","ChannelNum":3,)"
        R"("ChannelIDList":[1,2,3]},"LinkageStrategyNum":3,"LinkageStrategy":[)"
        R"({"Type":1},{"Type":2},{"Type":3}]}},)"
        R"("linkage":{"9":{"LinkageStrategyNum":3,"LinkageStrategy":[)"
        R"({"Type":1,"LinkageActions":{"Num":2,"Actions":[{"ActID":1,"ActParam":{"Enabled":1}},)"
        R"({"ActID":3,"ActParam":{"Num":1,"IDs":[8]}}]}},{"Type":2},)"
        R"({"Type":3,"LinkageActions":{"Num":4}}]}},)"
        R"("plans":{"9":{"MonitorDefenceInfo":{"ValidBeginTime":5,"ValidEndTime":6,)"
        R"("TimeTemplateID":7},"WeekPlan":{"Enabled":1,"Num":2}}})");
  auto m = std::make_unique<tagTALVEXMonitorInfo>();
  uint32_t channels[2] = {};
  tagTALVEXLinkageStrategy strategies[2] = {};
  m->udwMonitorID = 9;
  m->stMonitorRuleInfo.udwChannelNum = 2;
  m->stMonitorRuleInfo.pudwChannelIDList = channels;
  m->udwLinkageStrategyNum = 2;
  m->pstLinkageStrategyList = strategies;
  // Room for two channels of three: 130 with the room needed.
  EXPECT_EQ(smart_.getPersonMonitorRuleInfo(m.get()), 130);
  EXPECT_EQ(m->stMonitorRuleInfo.udwChannelNum, 3u);
  uint32_t more[3] = {};
  m->stMonitorRuleInfo.pudwChannelIDList = more;
  ASSERT_EQ(smart_.getPersonMonitorRuleInfo(m.get()), 0);
  Seen s;
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/Face/Recognition/Monitor/9");
  EXPECT_EQ(more[2], 3u);
  EXPECT_EQ(m->udwLinkageStrategyNum, 2u);  // the caller's room
  EXPECT_EQ(strategies[1].udwType, 2u);

  tagTALVEXMonitorRuleInfo rule{};
  rule.udwChannelNum = 3;
  rule.pudwChannelIDList = more;
  ASSERT_EQ(smart_.getFaceMonitorRule(9, &rule), 0);
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/Face/Recognition/Monitor/9/RuleInfo");
  EXPECT_STREQ(rule.szName, "one");
  rule.udwDeviceNum = 2;
  rule.udwMonitorRuleType = 5;
  ASSERT_EQ(smart_.setFaceMonitorRule(9, &rule), 0);
  EXPECT_EQ(sent(s), "PUT /ZEZE/V1.0/Smart/Face/Recognition/Monitor/9/RuleInfo");
  EXPECT_EQ(s.members(),
            "Enabled,Name,Reason,MonitorType,LibNum,LibIDList,MultipleValue,MatchSucceedMsg,"
            "MatchFailedMsg,PersonNum,PersonInfoList,ChannelNum,ChannelIDList");
  rule.udwChannelNum = 1;
  rule.pudwChannelIDList = channels;
  EXPECT_EQ(smart_.getFaceMonitorRule(9, &rule), 130);

  uint32_t count = 0;
  std::list<tagLinkageStrategyEx> lst;
  ASSERT_EQ(smart_.getLinkActList(9, &count, lst), 0);
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/Face/Recognition/Monitor/9/LinkageActions");
  EXPECT_EQ(count, 3u);
  ASSERT_EQ(lst.size(), 2u);  // the one without "LinkageActions" is dropped
  EXPECT_EQ(lst.front().udwActionNum, 2u);
  EXPECT_EQ(lst.front().pstActions[1].audwIDs[0], 8u);
  // No action array, none allocated, none counted: callers loop over the count.
  EXPECT_EQ(lst.back().udwActionNum, 0u);
  EXPECT_EQ(lst.back().pstActions, nullptr);

  // Written back: each strategy its own type and actions; IDs above 7 go
  // without an entry.
  std::vector<tagLinkageStrategyEx> two(lst.begin(), lst.end());
  auto extra = std::make_unique<tagTALVEXLinkageAction[]>(2);
  extra[0].udwActID = 9;
  extra[1].udwActID = 2;
  two[1].udwActionNum = 2;
  two[1].pstActions = extra.get();
  ASSERT_EQ(smart_.setFaceMonitorLinkAct(9, 2, two.data()), 0);
  EXPECT_EQ(sent(s), "PUT /ZEZE/V1.0/Smart/Face/Recognition/Monitor/9/LinkageActions");
  EXPECT_EQ(s.body,
            Formatted(R"({"LinkageStrategyNum":2,"LinkageStrategy":[{"Type":1,"LinkageActions":)"
                      R"({"Num":2,"Actions":[{"ActID":1,"ActParam":{"Enabled":1}},)"
                      R"({"ActID":3,"ActParam":{"Num":1,"IDs":[8]}}]}},)"
                      R"({"Type":3,"LinkageActions":{"Num":2,"Actions":[)"
                      R"({"ActID":2,"ActParam":{"Enabled":0}}]}}]})"));
  for (auto &e : lst) releaseZezeRecord(&e);

  // A strategy claiming more actions than any may hold: 105, nothing kept.
  std::string acts = "[";
  for (int i = 0; i < 65; ++i) acts += std::string(i ? "," : "") + R"({"ActID":1})";
  state(R"("linkage":{"9":{"LinkageStrategyNum":1,"LinkageStrategy":[{"Type":1,)"
        R"("LinkageActions":{"Num":65,"Actions":)" +
        acts + "]}}]}}");
  std::list<tagLinkageStrategyEx> tooMany;
  EXPECT_EQ(smart_.getLinkActList(9, &count, tooMany), 105);
  EXPECT_TRUE(tooMany.empty());
  state(R"("plans":{"9":{"MonitorDefenceInfo":{"ValidBeginTime":5,"ValidEndTime":6,)"
        R"("TimeTemplateID":7},"WeekPlan":{"Enabled":1,"Num":2}}})");

  tagTALVEXMonitorPlan plan{};
  ASSERT_EQ(smart_.getFaceMonitorPlan(9, &plan), 0);
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/Face/Recognition/Monitor/9/Plan");
  EXPECT_EQ(plan.ddwValidEndTime, 6);
  EXPECT_EQ(plan.udwTimeTemplateID, 7u);
  EXPECT_EQ(plan.stWeekPlan.udwDayNum, 2u);
}

TEST_F(SmartZeze, FaceMonitorModifyAndDelete) {
  uint32_t channels[1] = {4};
  auto m = FaceMonitor(channels, 1);
  tagTALVEXMonitorChlResult results[1] = {};
  tagTALVEXMonitorResultInfo res{1, results};
  ASSERT_EQ(smart_.addPersonMonitorInfo(m.get(), &res), 0);
  m->udwMonitorID = 1;
  ASSERT_EQ(smart_.setPersonMonitorRuleInfo(m.get()), 0);
  Seen s;
  EXPECT_EQ(sent(s), "PUT /ZEZE/V1.0/Smart/Face/Recognition/Monitor/1");
  EXPECT_EQ(s.members(),
            "ID,MonitorBaseInfo,LinkageStrategyNum,LinkageStrategy,WeekPlan,MonitorDefenceInfo");

  // The batch: a reply of five results for three entries fills three.
  state(R"("delete_reply":{"Num":5,"Result":[{"ID":1,"ResultCode":0},{"ID":2,"ResultCode":3},)"
        R"({"ID":3,"ResultCode":4},{"ID":4},{"ID":5}]})");
  tagTALVEXBatchOperateInfo entries[4] = {};
  entries[0].udwID = 1;
  entries[1].udwID = 2;
  entries[2].udwID = 2147483648u;
  entries[3].udwID = 0xDEAD;
  tagTALVEXBatchOperateList batch{3, 0, entries};
  ASSERT_EQ(smart_.deletePersonMonitorInfo(&batch), 0);
  EXPECT_EQ(sent(s), "DELETE /ZEZE/V1.0/Smart/Face/Recognition/Monitor");
  EXPECT_EQ(s.body, Formatted(R"({"Num":3,"MonitorIDList":[1,2,2147483648]})"));
  EXPECT_EQ(batch.udwNum, 3u);
  EXPECT_EQ(entries[1].udwResultCode, 3u);
  EXPECT_EQ(entries[3].udwID, 0xDEADu);  // never written
  state(R"("delete_reply":{"Num":1})");
  const std::string log = logOf([&] { EXPECT_EQ(smart_.deletePersonMonitorInfo(&batch), 11); });
  EXPECT_NE(log.find("deletePersonMonitorInfo  is NULL"), std::string::npos) << log;

  state(R"("monitors":{"6":{"ID":6}})");
  ASSERT_EQ(smart_.deletePersonMonitorInfo(6u), 0);
  EXPECT_EQ(sent(s), "DELETE /ZEZE/V1.0/Smart/Face/Recognition/Monitor/6");
  EXPECT_EQ(s.body, "");
}

// The compact JSON of the member at `path` ("A.B", a number picks an array
// element, "#" an array's size), or "-" when there is none.
std::string MemberAt(const cJSON *doc, const std::string &path) {
  const cJSON *node = doc;
  for (size_t from = 0; node != nullptr && from <= path.size();) {
    const size_t dot = std::min(path.find('.', from), path.size());
    const std::string key = path.substr(from, dot - from);
    from = dot + 1;
    if (key == "#") return std::to_string(cJSON_GetArraySize(node));
    node = cJSON_IsArray(node) ? cJSON_GetArrayItem(node, std::stoi(key))
                               : cJSON_GetObjectItemCaseSensitive(node, key.c_str());
  }
  if (node == nullptr) return "-";
  char *p = cJSON_PrintUnformatted(node);
  std::string s = p ? p : "";
  cJSON_free(p);
  return s;
}

std::string Quoted(size_t n, char c) { return "\"" + std::string(n, c) + "\""; }

TEST_F(SmartZeze, FaceMonitorBodiesSendCountsAsTheyStand) {
  // Every count past its array's room, texts filling their fields without a
  // NUL, channels and strategies counted but not given.
  auto m = std::make_unique<tagTALVEXMonitorInfo>();
  tagTALVEXMonitorRuleInfo &r = m->stMonitorRuleInfo;
  std::memset(r.szName, 'n', sizeof r.szName);
  std::memset(r.szMatchFailedMsg, 'f', sizeof r.szMatchFailedMsg);
  r.udwMonitorRuleType = 2;
  r.udwMonitorType = 1;
  r.udwMultipleValue = 3;
  r.udwLibNum = 40;
  for (uint32_t i = 0; i < TALVEX_MONITOR_MAX_LIB_NUM; ++i) r.audwLibIDList[i] = 4000000000u + i;
  r.udwPersonNum = 70;
  r.astPersonInfoList[63].udwPersonID = 4294967295u;
  std::memset(r.astPersonInfoList[63].szPersonName, 'p',
              sizeof r.astPersonInfoList[63].szPersonName);
  r.udwChannelNum = 3;
  r.udwDeviceNum = 7;
  r.audwDeviceIDList[4] = 55;
  m->udwLinkageStrategyNum = 2;
  m->ddwValidBeginTime = -5;
  m->ddwValidEndTime = 4102444800123;
  m->udwTimeTemplateID = 4000000000u;
  std::string libs = "[";
  for (uint32_t i = 0; i < TALVEX_MONITOR_MAX_LIB_NUM; ++i)
    libs += (i ? "," : "") + std::to_string(4000000000u + i);
  libs += "]";
  struct Case {
    const char *member;
    std::string json;
    bool inRuleBody;  // setFaceMonitorRule sends it too
  };
  const Case rule[] = {
      {"Enabled", "0", true},
      {"Name", Quoted(508, 'n'), true},
      {"Reason", R"("")", true},
      {"MonitorRuleType", "2", false},
      {"MonitorType", "1", true},
      {"LibNum", "40", true},
      {"LibIDList", libs, true},
      {"MultipleValue", "3", true},
      {"MatchFailedMsg", Quoted(512, 'f'), true},
      {"PersonNum", "70", true},
      {"PersonInfoList.#", "64", true},
      {"PersonInfoList.63", R"({"PersonID":4294967295,"PersonName":)" + Quoted(260, 'p') + "}",
       true},
      {"ChannelNum", "3", true},
      {"ChannelIDList", "-", true},
      {"DeviceNum", "7", false},
      {"DeviceIDList", "[0,0,0,0,55]", false},
  };
  tagTALVEXMonitorChlResult results[3] = {};
  tagTALVEXMonitorResultInfo res{3, results};
  ASSERT_EQ(smart_.addPersonMonitorInfo(m.get(), &res), 0);
  EXPECT_EQ(res.udwChannelNum, 0u);  // "Num" 0
  Seen add;
  last(add);
  for (const Case &c : rule)
    EXPECT_EQ(MemberAt(add.doc, std::string("MonitorBaseInfo.") + c.member), c.json) << c.member;
  const Case tail[] = {
      {"LinkageStrategyNum", "2", false},
      {"LinkageStrategy", "[]", false},
      {"WeekPlan", R"({"Enabled":0,"Num":0,"Days":[]})", false},
      {"MonitorDefenceInfo",
       R"({"ValidBeginTime":-5,"ValidEndTime":4102444800123,"TimeTemplateID":4000000000})", false},
  };
  for (const Case &c : tail) EXPECT_EQ(MemberAt(add.doc, c.member), c.json) << c.member;

  state(R"("monitors":{"3000000000":{"ID":3000000000}})");
  m->udwMonitorID = 3000000000u;
  ASSERT_EQ(smart_.setPersonMonitorRuleInfo(m.get()), 0);
  Seen modify;
  EXPECT_EQ(sent(modify), "PUT /ZEZE/V1.0/Smart/Face/Recognition/Monitor/3000000000");
  EXPECT_EQ(MemberAt(modify.doc, "ID"), "3000000000");
  EXPECT_EQ(MemberAt(modify.doc, "MonitorBaseInfo"), MemberAt(add.doc, "MonitorBaseInfo"));
  for (const Case &c : tail) EXPECT_EQ(MemberAt(modify.doc, c.member), c.json) << c.member;
  // A validity past 2^53 goes out exact, not rounded into a double's text.
  m->ddwValidEndTime = 9007199254740993;
  ASSERT_EQ(smart_.setPersonMonitorRuleInfo(m.get()), 0);
  last(modify);
  EXPECT_NE(modify.body.find("\"ValidEndTime\":\t9007199254740993,"), std::string::npos)
      << modify.body;

  ASSERT_EQ(smart_.setFaceMonitorRule(3000000000u, &r), 0);
  Seen put;
  last(put);
  for (const Case &c : rule)
    EXPECT_EQ(MemberAt(put.doc, c.member), c.inRuleBody ? c.json : "-") << c.member;
}

TEST_F(SmartZeze, FaceMonitorAddReadsTheResultsItHasRoomFor) {
  const struct {
    const char *reply;
    int rc;
    uint32_t filled;  // udwChannelNum after
    const char *log;
  } cases[] = {
      {R"({"Num":3,"MonitorResultList":[{"ChannelID":1},{"ChannelID":2},{"ChannelID":3}]})", 130, 2,
       "Parse response fail, pstMonitorResultInfo->udwChannelNum[2], less than "
       "SuccessChlNum[3]"},
      {R"({"Num":1,"MonitorResultList":[{"ChannelID":1,"ResultCode":4000000000,"MonitorID":8},)"
       R"({"ChannelID":2}]})",
       0, 1, ""},
      {R"({"Num":2,"MonitorResultList":[{"ChannelID":1,"ResultCode":4000000000,"MonitorID":8}]})",
       0, 1, ""},
      {R"({"Num":2,"MonitorResultList":{}})", 0, 0, ""},
      {R"({"Num":2})", 0, 0, ""},
      {R"({})", 0, 0, ""},
  };
  for (const auto &c : cases) {
    auto m = FaceMonitor(nullptr, 0);
    state(std::string(R"("add_reply":)") + c.reply);
    tagTALVEXMonitorChlResult results[2] = {{0, 0, 0}, {7, 7, 7}};
    tagTALVEXMonitorResultInfo res{2, results};
    const std::string log =
        logOf([&] { EXPECT_EQ(smart_.addPersonMonitorInfo(m.get(), &res), c.rc) << c.reply; });
    EXPECT_EQ(res.udwChannelNum, c.filled) << c.reply;
    EXPECT_NE(log.find(c.log), std::string::npos) << log;
    if (c.rc == 0 && c.filled == 1) {
      EXPECT_EQ(results[0].udwChannelID, 1u);
      EXPECT_EQ(results[0].udwResultCode, 4000000000u);
      EXPECT_EQ(results[0].udwMonitorID, 8u);
      EXPECT_EQ(results[1].udwChannelID, 7u) << c.reply;  // never written
    }
  }
}

TEST_F(SmartZeze, FaceMonitorReadsLeaveWhatTheReplyLacks) {
  // A single monitor without strategies, plan or rule: the strategy count
  // drops to 0, the rest stays.
  state(R"("monitors":{"9":{"ID":9,"MonitorDefenceInfo":{"TimeTemplateID":3000000000}}})");
  auto m = std::make_unique<tagTALVEXMonitorInfo>();
  m->udwMonitorID = 9;
  std::strcpy(m->stMonitorRuleInfo.szName, "keep");
  m->udwLinkageStrategyNum = 5;
  m->stWeekPlan.udwDayNum = 4;
  m->ddwValidBeginTime = 11;
  m->ddwValidEndTime = 12;
  ASSERT_EQ(smart_.getPersonMonitorRuleInfo(m.get()), 0);
  EXPECT_STREQ(m->stMonitorRuleInfo.szName, "keep");
  EXPECT_EQ(m->udwLinkageStrategyNum, 0u);
  EXPECT_EQ(m->stWeekPlan.udwDayNum, 4u);
  EXPECT_EQ(m->ddwValidBeginTime, 11);
  EXPECT_EQ(m->ddwValidEndTime, 12);
  EXPECT_EQ(m->udwTimeTemplateID, 3000000000u);

  // The plan: numeric text is read, members left out keep their value.
  tagTALVEXMonitorPlan plan{};
  plan.ddwValidEndTime = 21;
  plan.udwTimeTemplateID = 22;
  plan.stWeekPlan.udwDayNum = 23;
  ASSERT_EQ(smart_.getFaceMonitorPlan(9, &plan), 0);
  EXPECT_EQ(plan.ddwValidEndTime, 21);
  state(R"("plans":{"9":{"MonitorDefenceInfo":{"ValidBeginTime":"-7","ValidEndTime":)"
        R"(9007199254740993}}})");
  ASSERT_EQ(smart_.getFaceMonitorPlan(9, &plan), 0);
  EXPECT_EQ(plan.ddwValidBeginTime, -7);
  EXPECT_EQ(plan.ddwValidEndTime, 9007199254740992);  // as the double it was parsed into
  EXPECT_EQ(plan.udwTimeTemplateID, 22u);
  EXPECT_EQ(plan.stWeekPlan.udwDayNum, 23u);

  // The list: "Num" bounds the monitors read.
  state(R"("monitors":{"1":{"ID":1},"2":{"ID":2}},"list_extra":{"Num":1})");
  tagTALVEXMonitorListQuery all{10, 0, true};
  std::list<tagTALVEXMonitorInfo> list;
  ASSERT_EQ(smart_.getPersonMonitorList(0, &all, list), 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front().udwMonitorID, 1u);
  for (auto &e : list) releaseZezeRecord(&e);

  // The batch delete without "Num": the entries sent bound the results.
  state(R"("list_extra":{},"delete_reply":{"Result":[{"ID":1,"ResultCode":2},{"ID":2}]})");
  tagTALVEXBatchOperateInfo entries[3] = {{0, 0, 1}, {0, 9, 2}, {0, 9, 3}};
  tagTALVEXBatchOperateList batch{3, 0, entries};
  ASSERT_EQ(smart_.deletePersonMonitorInfo(&batch), 0);
  EXPECT_EQ(batch.udwNum, 3u);
  EXPECT_EQ(entries[0].udwResultCode, 2u);
  EXPECT_EQ(entries[1].udwResultCode, 9u);
  EXPECT_EQ(entries[2].udwID, 3u);
}

TEST_F(SmartZeze, FaceMonitorLinkageListBounds) {
  const struct {
    const char *reply;
    uint32_t count;    // *pudwStrategyNum after
    const char *kept;  // "<type>:<actions>:<allocated>" of each strategy kept
  } cases[] = {
      {R"({"LinkageStrategyNum":0,"LinkageStrategy":[{"Type":1,"LinkageActions":{}}]})", 0, ""},
      {R"({"LinkageStrategyNum":2})", 0, ""},
      {R"({"LinkageStrategyNum":2,"LinkageStrategy":{}})", 0, ""},
      {R"({"LinkageStrategyNum":1,"LinkageStrategy":[{"Type":4,"LinkageActions":{"Num":5,)"
       R"("Actions":[{"ActID":2,"ActParam":{"Enabled":1}}]}},{"Type":5,"LinkageActions":{}}]})",
       1, "4:1:1,"},
      {R"({"LinkageStrategyNum":3,"LinkageStrategy":[{"Type":4,"LinkageActions":3},)"
       R"({"Type":5,"LinkageActions":{"Actions":[]}},)"
       R"({"Type":6,"LinkageActions":{"Num":3,"Actions":{}}}]})",
       3, "5:0:0,6:0:0,"},  // no action array: none counted, as callers loop over the count
  };
  for (const auto &c : cases) {
    state(std::string(R"("linkage":{"9":)") + c.reply + "}");
    uint32_t count = 99;
    std::list<tagLinkageStrategyEx> lst;
    ASSERT_EQ(smart_.getLinkActList(9, &count, lst), 0) << c.reply;
    EXPECT_EQ(count, c.count) << c.reply;
    std::string kept;
    for (const tagLinkageStrategyEx &e : lst)
      kept += std::to_string(e.udwType) + ":" + std::to_string(e.udwActionNum) + ":" +
              (e.pstActions != nullptr ? "1" : "0") + ",";
    EXPECT_EQ(kept, c.kept) << c.reply;
    if (!lst.empty() && lst.front().pstActions != nullptr) {
      EXPECT_TRUE(lst.front().pstActions[0].bEnabled);
    }
    for (auto &e : lst) releaseZezeRecord(&e);
  }
}

TEST_F(SmartZeze, FaceMonitorLinkageBodyCountsWhatItCannotWrite) {
  ASSERT_EQ(smart_.setFaceMonitorLinkAct(9, 0, nullptr), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"LinkageStrategyNum":0,"LinkageStrategy":[]})"));
  // Actions not given, and a preset action without presets: counted, not
  // written.
  auto acts = std::make_unique<tagTALVEXLinkageAction[]>(2);
  acts[0].udwActID = 4;
  acts[1].udwActID = 0;
  acts[1].udwIDNum = 1;
  acts[1].audwIDs[0] = 4294967295u;
  tagLinkageStrategyEx two[2] = {{3, 2, nullptr}, {4000000000u, 2, acts.get()}};
  ASSERT_EQ(smart_.setFaceMonitorLinkAct(9, 2, two), 0);
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"LinkageStrategyNum":2,"LinkageStrategy":[)"
                              R"({"Type":3,"LinkageActions":{"Num":2,"Actions":[]}},)"
                              R"({"Type":4000000000,"LinkageActions":{"Num":2,"Actions":[)"
                              R"({"ActID":0,"ActParam":{"Num":1,"IDs":[4294967295]}}]}}]})"));
}

// ---- vehicle monitors ---------------------------------------------------------

TEST_F(SmartZeze, VehicleMonitorAddCutsCountsAndListsReadEachItem) {
  auto m = std::make_unique<tagTALVEXMonitorInfo>();
  tagTALVEXVehicleMonitorRuleInfo &r = m->stVehicleMonitorRuleInfo;
  r.bEnabled = true;
  std::strcpy(r.szName, "plates");
  r.udwLibNum = 40;
  for (int i = 0; i < 32; ++i) r.audwLibIDList[i] = 2147483648u + i;
  r.udwVehicleNum = 70;
  r.udwChannelNum = 20;
  r.udwMonitorRuleType = 9;
  ASSERT_EQ(smart_.addVehicleMonitorInfo(m.get()), 0);
  EXPECT_EQ(m->udwMonitorID, 1u);
  Seen s;
  EXPECT_EQ(sent(s), "POST /ZEZE/V1.0/Smart/VehiclePlate/Recognition/Monitor");
  EXPECT_EQ(s.members(),
            "MointorBaseInfo,LinkageStrategyNum,LinkageStrategy,WeekPlan,MonitorDefenceInfo");
  const cJSON *rule = cJSON_GetObjectItem(s.doc, "MointorBaseInfo");
  EXPECT_EQ(cJSON_GetObjectItem(rule, "LibNum")->valueint, 32);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(rule, "LibIDList")), 32);
  EXPECT_EQ(cJSON_GetArrayItem(cJSON_GetObjectItem(rule, "LibIDList"), 0)->valuedouble,
            2147483648.0);
  EXPECT_EQ(cJSON_GetObjectItem(rule, "VehicleNum")->valueint, 64);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(rule, "VehicleInfoList")), 64);
  EXPECT_EQ(cJSON_GetObjectItem(rule, "ChannelNum")->valueint, 16);
  EXPECT_EQ(cJSON_GetObjectItem(rule, "MonitorRuleType"), nullptr);

  // "Num" 3 with two items; the second item names its rule otherwise.
  state(R"("vehicle_monitors":{"1":{"ID":1,"MointorBaseInfo":{"Name":"a","VehicleNum":40},)"
        R"("LinkageStrategyNum":2,"LinkageStrategy":[{"Type":1},{"Type":2}],)"
        R"("WeekPlan":{"Num":1},"MonitorDefenceInfo":{"ValidEndTime":11}},)"
        R"("2":{"ID":2,"MonitorBaseInfo":{"Name":"b"},"WeekPlan":{"Num":2},)"
        R"("MonitorDefenceInfo":{"ValidEndTime":22}}},"list_extra":{"Num":3})");
  std::list<tagTALVEXMonitorInfo> list;
  ASSERT_EQ(smart_.getVehicleMonitorList(list), 0);
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/VehiclePlate/Recognition/Monitor");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list.front().stVehicleMonitorRuleInfo.szName, "a");
  EXPECT_EQ(list.front().stVehicleMonitorRuleInfo.udwVehicleNum, 40u);
  EXPECT_EQ(list.front().udwLinkageStrategyNum, 2u);
  EXPECT_EQ(list.front().ddwValidEndTime, 11);
  EXPECT_STREQ(list.back().stVehicleMonitorRuleInfo.szName, "");
  EXPECT_EQ(list.back().pstLinkageStrategyList, nullptr);
  EXPECT_EQ(list.back().stWeekPlan.udwDayNum, 2u);
  EXPECT_EQ(list.back().ddwValidEndTime, 22);
  for (auto &e : list) releaseZezeRecord(&e);
  list.clear();
  state(R"("vehicle_monitors":{},"list_extra":{})");
  const std::string log = logOf([&] { EXPECT_EQ(smart_.getVehicleMonitorList(list), 205); });
  EXPECT_NE(log.find("getVehicleMonitorList faild, no result, "), std::string::npos) << log;
}

TEST_F(SmartZeze, VehicleMonitorRuleAndBatchDelete) {
  state(R"("vehicle_monitors":{"3":{"ID":3,"MointorBaseInfo":{"Enabled":1,"Name":"r",)"
        R"("MonitorRuleType":4,"LibNum":2,"LibIDList":[1,2,3],"ChannelNum":2,)"
        R"("MonitorChlDList":[8,9]}}})");
  tagTALVEXVehicleMonitorRuleInfo rule{};
  ASSERT_EQ(smart_.getVehicleMonitorRuleInfo(3, &rule), 0);
  Seen s;
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/VehiclePlate/Recognition/Monitor/3/Rule");
  EXPECT_TRUE(rule.bEnabled);
  EXPECT_EQ(rule.udwMonitorRuleType, 0u);  // not read here
  EXPECT_EQ(rule.audwLibIDList[2], 3u);
  EXPECT_EQ(rule.audwChannelIDList[1], 9u);
  rule.udwChannelNum = 99;  // past its room: 16 written, 16 counted
  ASSERT_EQ(smart_.setVehicleMonitorRuleInfo(3, &rule), 0);
  EXPECT_EQ(sent(s), "PUT /ZEZE/V1.0/Smart/VehiclePlate/Recognition/Monitor/3/Rule");
  EXPECT_EQ(s.members(),
            "Enabled,Name,Reason,MonitorAlarmType,MonitorReason,LibNum,LibIDList,VehicleNum,"
            "VehicleInfoList,ChannelNum,MonitorChlDList");
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "MonitorChlDList")), 16);

  state(R"("delete_reply":{"Num":3,"Result":[{"ID":1},{"ID":2},{"ID":3,"ResultCode":6},)"
        R"({"ID":4},{"ID":5}]})");
  tagTALVEXBatchOperateInfo entries[3] = {{0, 0, 4294967295u}, {0, 0, 2}, {0, 0, 3}};
  tagTALVEXBatchOperateList batch{3, 0, entries};
  ASSERT_EQ(smart_.deleteVehicleMonitorInfo(&batch), 0);
  EXPECT_EQ(sent(s), "DELETE /ZEZE/V1.0/Smart/VehiclePlate/Recognition/Monitor");
  EXPECT_EQ(s.body, Formatted(R"({"Num":3,"MonitorIDList":[4294967295,2,3]})"));
  EXPECT_EQ(batch.udwNum, 3u);
  EXPECT_EQ(entries[2].udwResultCode, 6u);
}

// ---- capacity, progress, results and member status ---------------------------

TEST_F(SmartZeze, CapacityProgressResultsAndStatus) {
  uint32_t ids[2] = {11, 12};
  tagTALVEXMonitorCapacityQuery q{1, 2, ids};
  tagTALVEXDevMonitorCapacity caps[2] = {};
  tagTALVEXMonitorCapacityResult cr{0, caps};
  ASSERT_EQ(smart_.getMonitorCapacity(&q, &cr), 0);
  Seen s;
  EXPECT_EQ(sent(s), "POST /ZEZE/V1.0/Smart/Devices/Monitor/Capacity");
  EXPECT_EQ(s.body, Formatted(R"({"MonitorType":1,"DevNum":2,"DevIDList":[11,12]})"));
  EXPECT_EQ(cr.udwDevNum, 2u);
  EXPECT_EQ(caps[1].udwMonitoredNum, 10u);
  state(
      R"("capacity":{"DevNum":5,"DevMonitorCapacityList":[{"DevID":1},{"DevID":2},{"DevID":3}]})");
  ASSERT_EQ(smart_.getMonitorCapacity(&q, &cr), 0);
  EXPECT_EQ(cr.udwDevNum, 2u);  // never more than the devices asked for
  state(R"("capacity":{"DevNum":0})");
  ASSERT_EQ(smart_.getMonitorCapacity(&q, &cr), 0);
  EXPECT_EQ(cr.udwDevNum, 0u);
  state(R"("capacity":{"DevNum":1})");
  EXPECT_EQ(smart_.getMonitorCapacity(&q, &cr), 205);

  state(R"("progress":{"4":[10,55,100]})");
  uint32_t percent = 0;
  for (uint32_t want : {10u, 55u, 100u, 100u}) {
    ASSERT_EQ(smart_.getFaceMonitorProgress(4, &percent), 0);
    EXPECT_EQ(percent, want);
  }
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/Face/Recognition/Monitor/4/Progress");
  ASSERT_EQ(smart_.getVehicleMonitorProgress(4, &percent), 0);
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/VehiclePlate/Recognition/Monitor/4/Progress");

  state(R"("results":{"4":[{"MemberID":1,"Name":"m","Num":3,"ResultList":[)"
        R"({"DevID":1,"ChlID":2,"ResultCode":3},{"DevID":4}]},{"MemberID":2,"Num":3}]})");
  tagTALVEXMonitorPaging paging{4294967295u, 0};
  tagTALVEXQueryResultInfo page{};
  std::list<tagTALVEXMonitorMemberResultList> results;
  ASSERT_EQ(smart_.getMonitorResultList(4, &paging, &page, results), 0);
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/Face/Recognition/Monitor/4/Result?Limit=-1&Offset=0");
  EXPECT_EQ(page.udwTotal, 2u);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results.front().udwResultNum, 2u);
  EXPECT_EQ(results.front().pstResultList[0].udwResultCode, 3u);
  EXPECT_EQ(results.back().udwResultNum, 0u);
  EXPECT_EQ(results.back().pstResultList, nullptr);
  for (auto &e : results) releaseZezeRecord(&e);

  std::string statusList = "[";
  for (int i = 0; i < 20; ++i)
    statusList += std::string(i ? "," : "") + R"({"DevID":)" + std::to_string(i) + "}";
  state(R"("members":{"4":[{"MemberID":8,"Name":"x","MonitorNum":20,"MonitorResult":1,)"
        R"("MonitorStatusList":)" +
        statusList + "]}]}");
  std::list<tagTALVEXMonitorMemberInfo> members;
  ASSERT_EQ(smart_.getMonitorStatusList(4, &paging, members, &page), 0);
  EXPECT_EQ(sent(s),
            "GET /ZEZE/V1.0/Smart/Face/Recognition/Monitor/4/Member?Limit=4294967295&Offset=0");
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members.front().udwMonitorNum, 20u);
  EXPECT_EQ(members.front().astStatus[15].udwDevID, 15u);
  state(R"("members":{})");
  const std::string log =
      logOf([&] { EXPECT_EQ(smart_.getMonitorStatusList(4, &paging, members, &page), 205); });
  EXPECT_NE(log.find("MonitorFaceVehicle faild, no result,"), std::string::npos) << log;

  ASSERT_EQ(smart_.resetMonitorBatchIssue(4), 0);
  EXPECT_EQ(sent(s), "PUT /ZEZE/V1.0/Smart/Face/Recognition/Monitor/4/Member");
  EXPECT_EQ(s.body, "");
}

// ---- channel settings ---------------------------------------------------------

TEST_F(SmartZeze, WorkingStatusReadAndWrite) {
  auto w = std::make_unique<tagTALVEXSmartWorkingStatus>();
  ASSERT_EQ(smart_.setSmartWorkingStatus(3, w.get()), 0);
  Seen s;
  EXPECT_EQ(sent(s), "PUT /ZEZE/V1.0/Channels/3/Smart/WorkingStatus");
  EXPECT_EQ(s.body, Formatted(R"({"EnableNum":0,"EnableIDs":[],"DisableNum":0,"DisableIDs":[]})"));
  // A disabled count past the record's array: the count as it stands, 512 IDs.
  w->udwDisableNum = 600;
  ASSERT_EQ(smart_.setSmartWorkingStatus(3, w.get()), 0);
  last(s);
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "DisableNum")->valueint, 600);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "DisableIDs")), 512);

  struct Case {
    const char *name;
    std::string data;
    int code;
    uint32_t enableNum, disableNum, lastDisabled;
    const char *line;
  } cases[] = {
      {"fewer enabled items than the count", R"({"EnableNum":3,"EnableIDs":[4,5]})", 0, 3, 0, 0,
       nullptr},
      {"disabled list missing", R"({"EnableNum":0,"DisableNum":2})", 11, 0, 2, 0,
       "DisableIDs is NULL, "},
      {"enabled list missing", R"({"EnableNum":1,"DisableNum":2,"DisableIDs":[1,2]})", 11, 1, 0, 0,
       "EnableIDs is NULL"},
      {"disabled IDs stop at 512", R"({"DisableNum":600,"DisableIDs":)" + Numbers(1, 600) + "}", 0,
       0, 600, 512, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(R"("working_status":{"3":)" + c.data + "}");
    *w = {};
    const std::string log =
        logOf([&] { EXPECT_EQ(smart_.getSmartWorkingStatus(3, w.get()), c.code); });
    EXPECT_EQ(w->udwEnableNum, c.enableNum);
    EXPECT_EQ(w->udwDisableNum, c.disableNum);
    if (c.lastDisabled) {
      EXPECT_EQ(w->audwDisableIDs[511], c.lastDisabled);
    }
    if (c.line) {
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
  }
}

TEST_F(SmartZeze, AttributeMonitoringAndCollection) {
  tagTALVEXFaceAttrMonitorInfo mon{};
  mon.udwMaskCondition = 2;
  mon.udwTempCondition = 1;
  std::strcpy(mon.szTempThreshold, "37.3");
  std::memset(mon.szTempRange, '9', sizeof mon.szTempRange);  // no terminator
  ASSERT_EQ(smart_.setSmartAttrMonitor(1, &mon), 0);
  Seen s;
  EXPECT_EQ(sent(s), "PUT /ZEZE/V1.0/Channels/1/Smart/AttributeMonitor");
  EXPECT_EQ(s.body, Formatted(R"({"FaceAttribute":{"MaskCfg":{"Condition":2},"TempCfg":)"
                              R"({"Condition":1,"Threshold":"37.3","Range":")" +
                              std::string(64, '9') + R"("}}})"));
  state(R"("attr_monitor":{"1":{"FaceAttribute":{"MaskCfg":{"Condition":5}}},"2":{}})");
  tagTALVEXFaceAttrMonitorInfo got{};
  std::strcpy(got.szTempThreshold, "keep");
  ASSERT_EQ(smart_.getSmartAttrMonitor(1, &got), 0);
  EXPECT_EQ(got.udwMaskCondition, 5u);
  EXPECT_STREQ(got.szTempThreshold, "keep");
  const std::string log = logOf([&] { EXPECT_EQ(smart_.getSmartAttrMonitor(2, &got), 11); });
  EXPECT_NE(log.find("/ZEZE/V1.0/Channels/2/Smart/AttributeMonitor"), std::string::npos) << log;

  tagTALVEXAttrCollectInfo collect{};
  collect.bAttributeAll = true;
  collect.stVehicle.bDangerousGoodsMark = true;
  collect.stNonMotorVehicle.bPlateNumber = true;
  ASSERT_EQ(smart_.setAttrCollectInfo(1, &collect), 0);
  EXPECT_EQ(sent(s), "PUT /ZEZE/V1.0/Channels/1/Smart/AttributeCollect");
  EXPECT_EQ(s.members(),
            "AttributeAll,FaceAttribute,PedestrianAttribute,NonMotorVehicleAttribute,"
            "VehicleAttribute");
  const cJSON *veh = cJSON_GetObjectItem(s.doc, "VehicleAttribute");
  EXPECT_EQ(cJSON_GetArraySize(veh), 18);
  EXPECT_EQ(cJSON_GetObjectItem(veh, "EnableDangerousGoodsMark")->valueint, 1);
  EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetObjectItem(s.doc, "NonMotorVehicleAttribute"),
                                "EnablePlateNumber")
                ->valueint,
            1);
  state(R"("attr_collect":{"1":{"AttributeAll":true,"VehicleAttribute":{"IsEnableLogo":1,)"
        R"("EnableSeatBelt":true}}})");
  tagTALVEXAttrCollectInfo read{};
  read.stFace.bAge = true;
  read.stVehicle.bSeatBelt = true;
  ASSERT_EQ(smart_.getAttrCollectInfo(1, &read), 0);
  EXPECT_TRUE(read.bAttributeAll);  // the getter takes JSON true as 1
  EXPECT_TRUE(read.stVehicle.bLogo);
  EXPECT_TRUE(read.stVehicle.bSeatBelt);
  EXPECT_TRUE(read.stFace.bAge);  // group absent: left as it was
}

TEST_F(SmartZeze, DiskModeResetGeolocationCompassAndManualLink) {
  state(R"("disk_mode":3,"geolocation":{"Longitude":116.5,"Latitude":"39.9"},)"
        R"("compass":{"Angle":271.25})");
  uint32_t mode = 0;
  ASSERT_EQ(smart_.getDiskMode(&mode), 0);
  EXPECT_EQ(mode, 3u);
  ASSERT_EQ(smart_.setDiskMode(1), 0);
  Seen s;
  EXPECT_EQ(sent(s), "PUT /ZEZE/V1.0/Storage/Containers/DiskMode");
  EXPECT_EQ(s.body, Formatted(R"({"DiskMode":1})"));

  tagTALVEXGeolocationInfo geo{};
  ASSERT_EQ(smart_.getGeolocationInfo(7, &geo), 0);
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/Geolocation");
  EXPECT_FLOAT_EQ(geo.fLongitude, 116.5f);
  EXPECT_FLOAT_EQ(geo.fLatitude, 39.9f);
  float angle = 0;
  ASSERT_EQ(smart_.getCompassInfo(7, &angle), 0);
  EXPECT_EQ(sent(s), "GET /ZEZE/V1.0/Smart/Compass");
  EXPECT_FLOAT_EQ(angle, 271.25f);

  ASSERT_EQ(smart_.resetPassengerFlow(-1), 0);
  EXPECT_EQ(sent(s), "PUT /ZEZE/V1.0/Channels/-1/Smart/PassengerFlow/Reset");
  EXPECT_EQ(s.body, "");
  state(R"("passenger_reset":60002)");
  EXPECT_EQ(smart_.resetPassengerFlow(1), 60002);

  tagTALVEXManualLinkInfo link{2, -10, 20, 1, 2, 3, 4};
  ASSERT_EQ(smart_.manualLink(5, &link), 0);
  EXPECT_EQ(sent(s), "PUT /ZEZE/V1.0/Channels/5/Smart/BoxDomeLinkage/ManualLink");
  EXPECT_EQ(s.body, Formatted(R"({"Type":2,"Point":{"X":-10,"Y":20},"Rectangle":)"
                              R"({"TopLeft":{"X":1,"Y":2},"BotRight":{"X":3,"Y":4}}})"));
}

}  // namespace
}  // namespace ns_RirIRE
