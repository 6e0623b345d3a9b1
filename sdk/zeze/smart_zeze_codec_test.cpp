// The monitor codec of the smart family: rules, linkage strategies and
// actions, week plans, read from reply objects and written into bodies.
#include <gtest/gtest.h>

#include <cJSON.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/core/single_object.h"
#include "sdk/records/talvex_smart_records.h"

namespace ns_RirIRE {
namespace {

struct Json {
  explicit Json(const std::string &text) : doc(cJSON_Parse(text.c_str())) {
    EXPECT_NE(doc, nullptr) << text;
  }
  ~Json() { cJSON_Delete(doc); }
  cJSON *doc;
};

std::string Compact(const cJSON *obj) {
  char *p = cJSON_PrintUnformatted(obj);
  std::string s = p ? p : "";
  cJSON_free(p);
  return s;
}

std::string Numbers(int from, int count) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + std::to_string(from + i);
  return out + "]";
}

// The fields of one action a read may touch, the first three entries of
// each of its arrays.
std::string Summary(const tagTALVEXLinkageAction &a) {
  std::string s = "act=" + std::to_string(a.udwActID) + " en=" + std::to_string(a.bEnabled) +
                  " ids=" + std::to_string(a.udwIDNum) + ":";
  for (int i = 0; i < 3; ++i) s += std::to_string(a.audwIDs[i]) + (i < 2 ? "," : "");
  s += " sw=" + std::to_string(a.udwOutputSwitchNum) + ":";
  for (int i = 0; i < 3; ++i)
    s += std::to_string(a.astOutputSwitch[i].dwChannel) + "/" +
         std::to_string(a.astOutputSwitch[i].dwOutputIndex) + (i < 2 ? "," : "");
  s += " pre=" + std::to_string(a.udwPresetNum) + ":";
  for (int i = 0; i < 3; ++i)
    s += std::to_string(a.astChannelPreset[i].dwChannelID) + "/" +
         std::to_string(a.astChannelPreset[i].dwPresetID) + (i < 2 ? "," : "");
  return s;
}

class SmartCodec : public ::testing::Test {
 protected:
  void deviceType(uint32_t type) {
    CLoginInfo info;
    info.m_dwDeviceType = type;
    smart_.setLoginInfo(info);
  }
  CSmartZEZE smart_;
};

TEST_F(SmartCodec, StrategiesAreCutToRoomAndNineActions) {
  struct Case {
    const char *name;
    int items, room, actionsNum, actionItems;
    uint32_t strategies, actions;
  } cases[] = {
      {"five strategies into room for three", 5, 3, 1, 1, 3, 1},
      {"twelve actions keep nine", 1, 4, 12, 12, 1, 9},
      {"fewer action items than Num", 1, 4, 5, 2, 1, 2},
      {"no items", 0, 4, 1, 1, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string acts = "[";
    for (int j = 0; j < c.actionItems; ++j) acts += std::string(j ? "," : "") + R"({"ActID":1})";
    acts += "]";
    std::string list = "[";
    for (int i = 0; i < c.items; ++i)
      list += std::string(i ? "," : "") + R"({"Type":)" + std::to_string(10 + i) +
              R"(,"LinkageActions":{"Num":)" + std::to_string(c.actionsNum) + R"(,"Actions":)" +
              acts + "}}";
    list += "]";
    Json j(R"({"LinkageStrategy":)" + list + "}");
    auto strategies = std::make_unique<tagTALVEXLinkageStrategy[]>(4);
    uint32_t room = static_cast<uint32_t>(c.room);
    ASSERT_EQ(smart_.parseLinkageStrategy(j.doc, &room, strategies.get()), 0);
    EXPECT_EQ(room, c.strategies);
    if (c.strategies > 0) {
      EXPECT_EQ(strategies[c.strategies - 1].udwType, 10u + c.strategies - 1);
      EXPECT_EQ(strategies[0].udwActionNum, c.actions);
    }
  }
  uint32_t room = 1;
  EXPECT_EQ(smart_.parseLinkageStrategy(nullptr, &room, nullptr), 102);
}

TEST_F(SmartCodec, ActionsStopAtTheirArray) {
  auto a = std::make_unique<tagTALVEXLinkageAction>();
  Json ids(R"({"ActID":0,"ActParam":{"Num":600,"IDs":)" + Numbers(1, 600) + "}}");
  ASSERT_EQ(smart_.parseLinkageActionList(ids.doc, a.get()), 0);
  EXPECT_EQ(a->udwIDNum, 512u);  // the array's room: callers loop over the count
  EXPECT_EQ(a->audwIDs[511], 512u);

  struct Case {
    uint32_t deviceType;
    int32_t channel;
  } cases[] = {{2, 1}, {0, 3}, {1, 1}, {3, 1}, {4, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.deviceType);
    deviceType(c.deviceType);
    *a = {};
    Json out(R"({"ActID":5,"ActParam":{"Num":1,"IDs":[305]}})");
    ASSERT_EQ(smart_.parseLinkageActionList(out.doc, a.get()), 0);
    EXPECT_EQ(a->udwOutputSwitchNum, 1u);
    EXPECT_EQ(a->astOutputSwitch[0].dwOutputIndex, 5);
    EXPECT_EQ(a->astOutputSwitch[0].dwChannel, c.channel);
    cJSON *acts = cJSON_CreateObject();
    ASSERT_EQ(smart_.createLinkageActionList(1, a.get(), acts), 0);
    EXPECT_EQ(Compact(acts), R"({"Num":1,"Actions":[{"ActID":5,"ActParam":{"Num":1,"IDs":[)" +
                                 std::to_string(c.channel * 100 + 5) + "]}}]}");
    cJSON_Delete(acts);
  }

  Json presets(R"({"ActID":4,"ActParam":{"Num":2,"ChannelPresetList":[)"
               R"({"ChannelID":-1,"PresetID":7},{"ChannelID":2,"PresetID":8},{"ChannelID":3}]}})");
  *a = {};
  ASSERT_EQ(smart_.parseLinkageActionList(presets.doc, a.get()), 0);
  EXPECT_EQ(a->udwPresetNum, 2u);
  EXPECT_EQ(a->astChannelPreset[0].dwChannelID, -1);
  EXPECT_EQ(a->astChannelPreset[1].dwPresetID, 8);
  EXPECT_EQ(a->astChannelPreset[2].dwChannelID, 0);

  Json noParam(R"({"ActID":2})");
  *a = {};
  a->bEnabled = true;
  ASSERT_EQ(smart_.parseLinkageActionList(noParam.doc, a.get()), 0);
  EXPECT_EQ(a->udwActID, 2u);
  EXPECT_TRUE(a->bEnabled);
  EXPECT_EQ(smart_.parseLinkageActionList(nullptr, a.get()), 102);
  EXPECT_EQ(smart_.parseLinkageActionList(noParam.doc, nullptr), 102);
}

TEST_F(SmartCodec, ActionWriterByKind) {
  auto acts = std::make_unique<tagTALVEXLinkageAction[]>(12);
  const uint32_t ids[] = {0, 1, 4, 5, 8, 15, 17, 18, 3, 6, 7, 16};
  for (int i = 0; i < 12; ++i) acts[i].udwActID = ids[i];
  acts[0].udwIDNum = 2;
  acts[0].audwIDs[0] = 4000000000u;
  acts[0].audwIDs[1] = 9;
  acts[1].bEnabled = true;
  acts[2].udwPresetNum = 0;         // logged, no entry
  acts[3].udwOutputSwitchNum = 65;  // logged, no entry
  cJSON *out = cJSON_CreateObject();
  testing::internal::CaptureStdout();
  ASSERT_EQ(smart_.createLinkageActionList(12, acts.get(), out), 0);
  const std::string log = testing::internal::GetCapturedStdout();
  // Nine counted, every one of them in "Num", entries only for those with one.
  EXPECT_EQ(Compact(out),
            R"({"Num":9,"Actions":[{"ActID":0,"ActParam":{"Num":2,"IDs":[4000000000,9]}},)"
            R"({"ActID":1,"ActParam":{"Enabled":1}},{"ActID":8},{"ActID":17},)"
            R"({"ActID":3,"ActParam":{"Num":0,"IDs":[]}}]})");
  EXPECT_NE(log.find("Set PresetAct, udwNum : 0, MaxNum:512"), std::string::npos) << log;
  EXPECT_NE(log.find("Set OutputSwitchAct, udwNum : 65, MaxNum:64"), std::string::npos) << log;
  cJSON_Delete(out);

  // An ID count past the array: the count as it stands, 512 IDs.
  acts[0].udwIDNum = 700;
  out = cJSON_CreateObject();
  ASSERT_EQ(smart_.createLinkageActionList(1, acts.get(), out), 0);
  const cJSON *param =
      cJSON_GetObjectItem(cJSON_GetArrayItem(cJSON_GetObjectItem(out, "Actions"), 0), "ActParam");
  EXPECT_EQ(cJSON_GetObjectItem(param, "Num")->valuedouble, 700);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(param, "IDs")), 512);
  cJSON_Delete(out);

  out = cJSON_CreateObject();
  ASSERT_EQ(smart_.createLinkageActionList(0, acts.get(), out), 0);
  EXPECT_EQ(Compact(out), R"({"Num":0})");
  EXPECT_EQ(smart_.createLinkageActionList(1, nullptr, out), 102);
  EXPECT_EQ(smart_.createLinkageActionList(1, acts.get(), nullptr), 102);
  cJSON_Delete(out);
}

TEST_F(SmartCodec, WeekPlanReadsEightDaysAndWritesEight) {
  std::string days = "[";
  for (int d = 0; d < 9; ++d) {
    std::string secs = "[";
    for (int s = 0; s < 10; ++s)
      secs += std::string(s ? "," : "") + R"({"Begin":"0)" + std::to_string(s) +
              R"(:00","End":"0)" + std::to_string(s) + R"(:30","ArmingType":)" + std::to_string(s) +
              "}";
    days += std::string(d ? "," : "") + R"({"ID":)" + std::to_string(d) + R"(,"Num":10,)" +
            R"("TimeSectionInfos":)" + secs + "]}";
  }
  days += "]";
  Json j(R"({"Enabled":1,"Num":9,"Days":)" + days + "}");
  auto plan = std::make_unique<tagTALVEXWeekPlan>();
  ASSERT_EQ(smart_.parseWeekPlan(j.doc, plan.get()), 0);
  EXPECT_TRUE(plan->bEnabled);
  // Counts bounded by the arrays' room: callers loop over them.
  EXPECT_EQ(plan->udwDayNum, 8u);
  EXPECT_EQ(plan->astDays[7].udwID, 7u);
  EXPECT_EQ(plan->astDays[7].udwSectionNum, 8u);
  EXPECT_STREQ(plan->astDays[7].astSections[7].szEnd, "07:30");
  cJSON *out = cJSON_CreateObject();
  ASSERT_EQ(smart_.createWeekPlan(plan.get(), out), 0);
  EXPECT_EQ(cJSON_GetObjectItem(out, "Num")->valueint, 8);
  const cJSON *outDays = cJSON_GetObjectItem(out, "Days");
  ASSERT_EQ(cJSON_GetArraySize(outDays), 8);
  const cJSON *day = cJSON_GetArrayItem(outDays, 7);
  EXPECT_EQ(cJSON_GetObjectItem(day, "Num")->valueint, 8);
  EXPECT_EQ(Compact(cJSON_GetArrayItem(cJSON_GetObjectItem(day, "TimeSectionInfos"), 0)),
            R"({"Begin":"00:00","End":"00:30","ArmingType":0})");
  cJSON_Delete(out);
  // A text filling its whole field is written without running past it.
  std::memset(plan->astDays[0].astSections[0].szBegin, 'x', 64);
  plan->udwDayNum = 1;
  plan->astDays[0].udwSectionNum = 1;
  out = cJSON_CreateObject();
  ASSERT_EQ(smart_.createWeekPlan(plan.get(), out), 0);
  const cJSON *sec = cJSON_GetArrayItem(
      cJSON_GetObjectItem(cJSON_GetArrayItem(cJSON_GetObjectItem(out, "Days"), 0),
                          "TimeSectionInfos"),
      0);
  EXPECT_EQ(std::string(cJSON_GetObjectItem(sec, "Begin")->valuestring), std::string(64, 'x'));
  cJSON_Delete(out);
  EXPECT_EQ(smart_.parseWeekPlan(nullptr, plan.get()), 102);
  EXPECT_EQ(smart_.createWeekPlan(nullptr, out), 102);
}

TEST_F(SmartCodec, FaceRuleReading) {
  auto rule = std::make_unique<tagTALVEXMonitorRuleInfo>();
  uint32_t channels[128] = {};
  rule->udwChannelNum = 128;
  rule->pudwChannelIDList = channels;
  Json j(R"({"Enabled":1,"Name":"watch","Reason":"why","MonitorRuleType":2,"MonitorType":3,)"
         R"("LibNum":40,"LibIDList":)" +
         Numbers(100, 40) +
         R"(,"MultipleValue":4,"MatchSucceedMsg":"ok","MatchFailedMsg":"no","PersonNum":40,)"
         R"("PersonInfoList":[{"PersonID":1,"PersonName":"a"}],"ChannelNum":3,)"
         R"("ChannelIDList":[7,8,9],"DeviceNum":2,"DeviceIDList":[4294967295,5,6]})");
  ASSERT_EQ(smart_.parsePersonMonitorRuleInfo(j.doc, rule.get()), 0);
  EXPECT_TRUE(rule->bEnabled);
  EXPECT_STREQ(rule->szName, "watch");
  EXPECT_EQ(rule->udwMonitorRuleType, 2u);
  EXPECT_EQ(rule->udwLibNum, 32u);
  EXPECT_EQ(rule->audwLibIDList[31], 131u);
  EXPECT_EQ(rule->udwPersonNum, 40u);  // over 32: the list is left unread
  EXPECT_EQ(rule->astPersonInfoList[0].udwPersonID, 0u);
  EXPECT_EQ(rule->udwChannelNum, 3u);
  EXPECT_EQ(channels[2], 9u);
  EXPECT_EQ(rule->udwDeviceNum, 2u);
  EXPECT_EQ(rule->audwDeviceIDList[0], 4294967295u);
  EXPECT_EQ(rule->audwDeviceIDList[2], 0u);

  // 200 channels into room for 128: 130 with the room it needs, devices unread.
  *rule = {};
  rule->udwChannelNum = 128;
  rule->pudwChannelIDList = channels;
  Json many(R"({"ChannelNum":200,"ChannelIDList":)" + Numbers(1, 200) +
            R"(,"DeviceNum":1,"DeviceIDList":[3]})");
  EXPECT_EQ(smart_.parsePersonMonitorRuleInfo(many.doc, rule.get()), 130);
  EXPECT_EQ(rule->udwChannelNum, 200u);
  EXPECT_EQ(rule->udwDeviceNum, 0u);
  EXPECT_EQ(smart_.parsePersonMonitorRuleInfo(nullptr, rule.get()), 102);
  EXPECT_EQ(smart_.parsePersonMonitorRuleInfo(many.doc, nullptr), 102);
}

TEST_F(SmartCodec, VehicleRuleReadingAndItsRefusal) {
  auto rule = std::make_unique<tagTALVEXVehicleMonitorRuleInfo>();
  Json j(R"({"Enabled":1,"Name":"plates","MonitorRuleType":6,"LibNum":2,"LibIDList":[1,2,3,4,5],)"
         R"("MonitorAlarmType":7,"MonitorReason":8,"VehicleNum":10,"VehicleInfoList":)"
         R"([{"VehicleID":1,"VehicleName":"A"},{"VehicleID":2,"VehicleName":"B"}],)"
         R"("ChannelNum":20,"MonitorChlDList":[1,2]})");
  ASSERT_EQ(smart_.parseVehicleMonitorRuleInfo(j.doc, rule.get()), 0);
  EXPECT_EQ(rule->udwLibNum, 2u);
  EXPECT_EQ(rule->audwLibIDList[4], 5u);  // every item up to 32, the count as sent
  EXPECT_EQ(rule->udwMonitorRuleType, 6u);
  // Counts no larger than what was read, or than the array where the list
  // went unread: callers loop over them.
  EXPECT_EQ(rule->udwVehicleNum, 2u);
  EXPECT_STREQ(rule->astVehicleInfoList[1].szVehicleName, "B");
  EXPECT_EQ(rule->udwChannelNum, 16u);  // over 16: unread
  EXPECT_EQ(rule->audwChannelIDList[0], 0u);

  // No record or no object: 102 returned and stored as the last error.
  CSingleObject *sdk = GetSingleObject();
  if (sdk != nullptr) sdk->setLastError(0);
  EXPECT_EQ(smart_.parseVehicleMonitorRuleInfo(nullptr, rule.get()), 102);
  EXPECT_EQ(smart_.parseVehicleMonitorRuleInfo(j.doc, nullptr), 102);
  if (sdk != nullptr) {
    EXPECT_EQ(sdk->getLastError(), 102);
  }
}

TEST_F(SmartCodec, StrategyWriterCountsWhatItWrote) {
  auto s = std::make_unique<tagTALVEXLinkageStrategy[]>(2);
  s[0].udwType = 1;
  s[0].udwActionNum = 1;
  s[0].astActions[0].udwActID = 2;
  s[1].udwType = 3;
  cJSON *arr = cJSON_CreateArray();
  uint32_t n = 2;
  ASSERT_EQ(smart_.createLinkageStrategy(s.get(), &n, arr), 0);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(
      Compact(arr),
      R"([{"Type":1,"LinkageActions":{"Num":1,"Actions":[{"ActID":2,"ActParam":{"Enabled":0}}]}},)"
      R"({"Type":3,"LinkageActions":{"Num":0}}])");
  EXPECT_EQ(smart_.createLinkageStrategy(nullptr, &n, arr), 102);
  EXPECT_EQ(smart_.createLinkageStrategy(s.get(), &n, nullptr), 102);
  cJSON_Delete(arr);
}

TEST_F(SmartCodec, ActionReadByKind) {
  struct Case {
    const char *json;
    std::string want;
  } cases[] = {
      // A count as text is read as a number; IDs past it are left.
      {R"({"ActID":3,"ActParam":{"Num":"2","IDs":[7,8,9]}})",
       "act=3 en=1 ids=2:7,8,0 sw=9:0/0,0/0,0/0 pre=9:0/0,0/0,0/0"},
      // No count: none read, and the count is 0.
      {R"({"ActID":6,"ActParam":{"IDs":[7]}})",
       "act=6 en=1 ids=0:0,0,0 sw=9:0/0,0/0,0/0 pre=9:0/0,0/0,0/0"},
      // A count past the reply's list: the IDs it held, and as many counted
      // (callers loop over the count).
      {R"({"ActID":0,"ActParam":{"Num":3,"IDs":[7]}})",
       "act=0 en=1 ids=1:7,0,0 sw=9:0/0,0/0,0/0 pre=9:0/0,0/0,0/0"},
      {R"({"ActID":7,"ActParam":{"Enabled":0}})",
       "act=7 en=0 ids=9:0,0,0 sw=9:0/0,0/0,0/0 pre=9:0/0,0/0,0/0"},
      {R"({"ActID":1,"ActParam":{"Enabled":true,"Num":1,"IDs":[4]}})",
       "act=1 en=1 ids=9:0,0,0 sw=9:0/0,0/0,0/0 pre=9:0/0,0/0,0/0"},
      {R"({"ActID":5,"ActParam":{"Num":3,"IDs":[1207,5]}})",
       "act=5 en=1 ids=9:0,0,0 sw=2:12/7,0/5,0/0 pre=9:0/0,0/0,0/0"},
      {R"({"ActID":4,"ActParam":{"Num":1,"ChannelPresetList":[{"ChannelID":"5","PresetID":2},)"
       R"({"ChannelID":6,"PresetID":3}]}})",
       "act=4 en=1 ids=9:0,0,0 sw=9:0/0,0/0,0/0 pre=1:5/2,0/0,0/0"},
      // Kinds without parameters read nothing more.
      {R"({"ActID":9,"ActParam":{"Num":2,"IDs":[1,2],"Enabled":0}})",
       "act=9 en=1 ids=9:0,0,0 sw=9:0/0,0/0,0/0 pre=9:0/0,0/0,0/0"},
      // A parameter that is no object is not read.
      {R"({"ActID":0,"ActParam":[1]})",
       "act=0 en=1 ids=9:0,0,0 sw=9:0/0,0/0,0/0 pre=9:0/0,0/0,0/0"},
      // The action ID is read from its printed value: a text is 0.
      {R"({"ActID":"3","ActParam":{"Num":1,"IDs":[4]}})",
       "act=0 en=1 ids=1:4,0,0 sw=9:0/0,0/0,0/0 pre=9:0/0,0/0,0/0"},
  };
  deviceType(0);
  auto a = std::make_unique<tagTALVEXLinkageAction>();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    *a = {};
    a->bEnabled = true;
    a->udwIDNum = a->udwOutputSwitchNum = a->udwPresetNum = 9;
    Json j(c.json);
    ASSERT_EQ(smart_.parseLinkageActionList(j.doc, a.get()), 0);
    EXPECT_EQ(Summary(*a), c.want);
  }
  // Output switches past the array's 64 are neither stored nor counted:
  // callers loop over the count.
  *a = {};
  Json many(R"({"ActID":5,"ActParam":{"Num":70,"IDs":)" + Numbers(101, 70) + "}}");
  ASSERT_EQ(smart_.parseLinkageActionList(many.doc, a.get()), 0);
  EXPECT_EQ(a->udwOutputSwitchNum, 64u);
  EXPECT_EQ(a->astOutputSwitch[63].dwChannel, 1);
  EXPECT_EQ(a->astOutputSwitch[63].dwOutputIndex, 64);
}

TEST_F(SmartCodec, StrategyReadKeepsWhatIsMissing) {
  struct Case {
    const char *item;
    uint32_t actionsBefore;
    uint32_t type, actions, firstActID;
  } cases[] = {
      {R"({"Type":4})", 3, 4, 3, 0},
      {R"({"Type":4,"LinkageActions":[1]})", 3, 4, 3, 0},
      {R"({"Type":4,"LinkageActions":{"Num":3}})", 0, 4, 3, 0},
      {R"({"Type":4,"LinkageActions":{"Num":20}})", 0, 4, 9, 0},
      // Without "Num" the count already there bounds the actions read.
      {R"({"LinkageActions":{"Actions":[{"ActID":2}]}})", 0, 0, 0, 0},
      {R"({"LinkageActions":{"Actions":[{"ActID":2}]}})", 5, 0, 1, 2},
      {R"({"Type":"7","LinkageActions":{"Num":1,"Actions":[{"ActID":8}]}})", 0, 0, 1, 8},
  };
  auto s = std::make_unique<tagTALVEXLinkageStrategy>();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.item);
    *s = {};
    s->udwActionNum = c.actionsBefore;
    Json j(std::string(R"({"LinkageStrategy":[)") + c.item + "]}");
    uint32_t room = 1;
    ASSERT_EQ(smart_.parseLinkageStrategy(j.doc, &room, s.get()), 0);
    EXPECT_EQ(room, 1u);
    EXPECT_EQ(s->udwType, c.type);
    EXPECT_EQ(s->udwActionNum, c.actions);
    EXPECT_EQ(s->astActions[0].udwActID, c.firstActID);
  }
  Json notArray(R"({"LinkageStrategy":{"Type":1}})");
  uint32_t room = 1;
  ASSERT_EQ(smart_.parseLinkageStrategy(notArray.doc, &room, s.get()), 0);
  EXPECT_EQ(room, 0u);
}

TEST_F(SmartCodec, ActionWriterEveryID) {
  auto a = std::make_unique<tagTALVEXLinkageAction>();
  a->bEnabled = true;
  a->udwIDNum = 1;
  a->audwIDs[0] = 4;
  a->udwPresetNum = 1;
  a->astChannelPreset[0] = {-2, 3};
  a->udwOutputSwitchNum = 1;
  a->astOutputSwitch[0].dwChannel = 2;
  a->astOutputSwitch[0].dwOutputIndex = 7;
  const std::string ids = R"(,"ActParam":{"Num":1,"IDs":[4]}})";
  const std::string enabled = R"(,"ActParam":{"Enabled":1}})";
  const std::string bare = "}";
  const std::string want[] = {
      ids,
      enabled,
      enabled,
      ids,
      R"(,"ActParam":{"Num":1,"ChannelPresetList":[{"ChannelID":-2,"PresetID":3}]}})",
      R"(,"ActParam":{"Num":1,"IDs":[207]}})",
      ids,
      enabled,
      bare,
      bare,
      bare,
      bare,
      bare,
      bare,
      bare,
      "",
      bare,
      bare,
      "",
  };
  for (uint32_t id = 0; id < std::size(want); ++id) {
    SCOPED_TRACE(id);
    a->udwActID = id;
    cJSON *out = cJSON_CreateObject();
    ASSERT_EQ(smart_.createLinkageActionList(1, a.get(), out), 0);
    const std::string entry =
        want[id].empty() ? "" : R"({"ActID":)" + std::to_string(id) + want[id];
    EXPECT_EQ(Compact(out), R"({"Num":1,"Actions":[)" + entry + "]}");
    cJSON_Delete(out);
  }
  // Output switch IDs past the 32-bit range, and below 0, as the numbers
  // they are.
  a->udwActID = 5;
  a->udwOutputSwitchNum = 3;
  a->astOutputSwitch[0] = {99, 30000000};
  a->astOutputSwitch[1] = {5, -1};
  a->astOutputSwitch[2] = {0, 0};
  cJSON *out = cJSON_CreateObject();
  ASSERT_EQ(smart_.createLinkageActionList(1, a.get(), out), 0);
  EXPECT_EQ(Compact(out),
            R"({"Num":1,"Actions":[{"ActID":5,"ActParam":{"Num":3,"IDs":[3000000099,-95,0]}}]})");
  cJSON_Delete(out);
  // The largest preset and switch lists go out whole; one more is refused.
  struct Limit {
    uint32_t actID, num;
    int entries;
  } limits[] = {{4, 512, 1}, {4, 513, 0}, {5, 64, 1}, {5, 65, 0}};
  for (const Limit &l : limits) {
    SCOPED_TRACE(l.num);
    *a = {};
    a->udwActID = l.actID;
    a->udwPresetNum = a->udwOutputSwitchNum = l.num;
    out = cJSON_CreateObject();
    testing::internal::CaptureStdout();
    ASSERT_EQ(smart_.createLinkageActionList(1, a.get(), out), 0);
    testing::internal::GetCapturedStdout();
    const cJSON *actions = cJSON_GetObjectItem(out, "Actions");
    ASSERT_EQ(cJSON_GetArraySize(actions), l.entries);
    if (l.entries > 0) {
      const cJSON *param = cJSON_GetObjectItem(actions->child, "ActParam");
      const char *list = l.actID == 4 ? "ChannelPresetList" : "IDs";
      EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(param, list)), static_cast<int>(l.num));
    }
    cJSON_Delete(out);
  }
}

TEST_F(SmartCodec, WeekPlanBodyAndMissingMembers) {
  auto plan = std::make_unique<tagTALVEXWeekPlan>();
  plan->bEnabled = true;
  plan->udwDayNum = 2;
  plan->astDays[0].udwID = 1;
  plan->astDays[0].udwSectionNum = 1;
  std::strcpy(plan->astDays[0].astSections[0].szBegin, "08:00");
  std::strcpy(plan->astDays[0].astSections[0].szEnd, "09:00");
  plan->astDays[0].astSections[0].udwArmingType = 4294967295u;
  plan->astDays[1].udwID = 2;
  cJSON *out = cJSON_CreateObject();
  ASSERT_EQ(smart_.createWeekPlan(plan.get(), out), 0);
  EXPECT_EQ(Compact(out), R"({"Enabled":1,"Num":2,"Days":[{"ID":1,"Num":1,"TimeSectionInfos":[)"
                          R"({"Begin":"08:00","End":"09:00","ArmingType":4294967295}]},)"
                          R"({"ID":2,"Num":0,"TimeSectionInfos":[]}]})");
  cJSON_Delete(out);
  *plan = {};
  out = cJSON_CreateObject();
  ASSERT_EQ(smart_.createWeekPlan(plan.get(), out), 0);
  EXPECT_EQ(Compact(out), R"({"Enabled":0,"Num":0,"Days":[]})");
  cJSON_Delete(out);

  // Members the reply lacks keep what the record held, but a count is no
  // larger than the list the reply held (callers loop over it); texts are
  // cut to their fields.
  *plan = {};
  plan->udwDayNum = 5;
  plan->astDays[0].udwSectionNum = 6;
  std::strcpy(plan->astDays[0].astSections[0].szEnd, "e");
  Json j(R"({"Enabled":true,"Days":[{"ID":1,"TimeSectionInfos":[{"Begin":")" +
         std::string(70, 'b') + R"("}]},{"ID":"2","Num":2}]})");
  ASSERT_EQ(smart_.parseWeekPlan(j.doc, plan.get()), 0);
  EXPECT_TRUE(plan->bEnabled);
  EXPECT_EQ(plan->udwDayNum, 2u);
  EXPECT_EQ(plan->astDays[0].udwID, 1u);
  EXPECT_EQ(plan->astDays[0].udwSectionNum, 1u);
  EXPECT_EQ(plan->astDays[0].astSections[0].szBegin, std::string(63, 'b'));
  EXPECT_STREQ(plan->astDays[0].astSections[0].szEnd, "e");
  EXPECT_EQ(plan->astDays[1].udwID, 0u);  // a text ID reads as 0
  EXPECT_EQ(plan->astDays[1].udwSectionNum, 2u);
}

TEST_F(SmartCodec, FaceRuleListsByTheirCounts) {
  struct Case {
    const char *json;
    uint32_t libsBefore;
    uint32_t libs, lib0, persons, person1;
    uint32_t devices, device4;
  } cases[] = {
      // Every library ID the array holds, up to 32, whatever the count said.
      {R"({"LibNum":2,"LibIDList":[5,6,7]})", 0, 3, 5, 0, 0, 0, 0},
      {R"({"LibNum":0,"LibIDList":[5]})", 4, 0, 0, 0, 0, 0, 0},
      {R"({"LibIDList":[5]})", 4, 1, 5, 0, 0, 0, 0},
      {R"({"LibIDList":[5]})", 0, 0, 0, 0, 0, 0, 0},
      {R"({"LibNum":1,"LibIDList":{"a":5}})", 0, 1, 0, 0, 0, 0, 0},
      // Persons up to their count when it is 1 to 32.
      {R"({"PersonNum":2,"PersonInfoList":[{"PersonID":1},{"PersonID":2},{"PersonID":3}]})", 0, 0,
       0, 2, 2, 0, 0},
      {R"({"PersonNum":3,"PersonInfoList":[{"PersonID":1}]})", 0, 0, 0, 1, 0, 0, 0},
      {R"({"PersonNum":32,"PersonInfoList":[{"PersonID":1},{"PersonID":2}]})", 0, 0, 0, 2, 2, 0, 0},
      {R"({"PersonNum":33,"PersonInfoList":[{"PersonID":1},{"PersonID":2}]})", 0, 0, 0, 33, 0, 0,
       0},
      // Devices up to their count when it is 1 to 5; past 5 the list is
      // unread and the count cut to the array's room (callers loop over it).
      {R"({"DeviceNum":5,"DeviceIDList":[1,2,3,4,5,6]})", 0, 0, 0, 0, 0, 5, 5},
      {R"({"DeviceNum":6,"DeviceIDList":[1,2,3,4,5,6]})", 0, 0, 0, 0, 0, 5, 0},
      {R"({"DeviceNum":2,"DeviceIDList":[1,2,3,4,5,6]})", 0, 0, 0, 0, 0, 2, 0},
  };
  auto rule = std::make_unique<tagTALVEXMonitorRuleInfo>();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    *rule = {};
    rule->udwLibNum = c.libsBefore;
    Json j(c.json);
    ASSERT_EQ(smart_.parsePersonMonitorRuleInfo(j.doc, rule.get()), 0);
    EXPECT_EQ(rule->udwLibNum, c.libs);
    EXPECT_EQ(rule->audwLibIDList[0], c.lib0);
    EXPECT_EQ(rule->udwPersonNum, c.persons);
    EXPECT_EQ(rule->astPersonInfoList[1].udwPersonID, c.person1);
    EXPECT_EQ(rule->astPersonInfoList[2].udwPersonID, 0u);
    EXPECT_EQ(rule->udwDeviceNum, c.devices);
    EXPECT_EQ(rule->audwDeviceIDList[4], c.device4);
  }
}

TEST_F(SmartCodec, FaceRuleChannelsByTheRoom) {
  struct Case {
    const char *json;
    bool array;
    int rc;
    uint32_t channels, channel4;
  } cases[] = {
      // The array's IDs up to the room, whatever "ChannelNum" said.
      {R"({"ChannelNum":2,"ChannelIDList":[1,2,3,4,5]})", true, 0, 5, 5},
      // No array: the room stays.
      {R"({"ChannelNum":3})", true, 0, 8, 0},
      {R"({"ChannelNum":0,"ChannelIDList":[1]})", true, 0, 0, 0},
      {R"({"ChannelIDList":[1]})", true, 0, 0, 0},
      {R"({"ChannelNum":9,"ChannelIDList":[1]})", true, 130, 9, 0},
      {R"({"ChannelNum":1,"ChannelIDList":[1]})", false, 130, 1, 0},
  };
  auto rule = std::make_unique<tagTALVEXMonitorRuleInfo>();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    uint32_t ids[8] = {};
    *rule = {};
    rule->udwChannelNum = 8;
    rule->pudwChannelIDList = c.array ? ids : nullptr;
    Json j(c.json);
    EXPECT_EQ(smart_.parsePersonMonitorRuleInfo(j.doc, rule.get()), c.rc);
    EXPECT_EQ(rule->udwChannelNum, c.channels);
    EXPECT_EQ(ids[4], c.channel4);
  }
}

TEST_F(SmartCodec, RuleTextsKindsAndMissingMembers) {
  auto rule = std::make_unique<tagTALVEXMonitorRuleInfo>();
  std::strcpy(rule->szReason, "kept");
  std::strcpy(rule->szMatchFailedMsg, "kept too");
  rule->udwMultipleValue = 6;
  rule->bEnabled = true;
  Json j(R"({"Enabled":0,"Name":")" + std::string(600, 'n') +
         R"(","MonitorRuleType":"2","MonitorType":4294967295,"MatchSucceedMsg":")" +
         std::string(600, 's') + R"("})");
  ASSERT_EQ(smart_.parsePersonMonitorRuleInfo(j.doc, rule.get()), 0);
  EXPECT_FALSE(rule->bEnabled);
  EXPECT_EQ(rule->szName, std::string(507, 'n'));
  EXPECT_STREQ(rule->szReason, "kept");
  EXPECT_EQ(rule->udwMonitorRuleType, 0u);  // read from its printed value
  EXPECT_EQ(rule->udwMonitorType, 4294967295u);
  EXPECT_EQ(rule->udwMultipleValue, 6u);
  EXPECT_EQ(rule->szMatchSucceedMsg, std::string(511, 's'));
  EXPECT_STREQ(rule->szMatchFailedMsg, "kept too");

  auto vehicle = std::make_unique<tagTALVEXVehicleMonitorRuleInfo>();
  std::strcpy(vehicle->szName, "kept");
  vehicle->udwMonitorReason = 3;
  Json v(R"({"Enabled":true,"Reason":")" + std::string(600, 'r') +
         R"(","MonitorRuleType":4294967295,"MonitorAlarmType":"5"})");
  ASSERT_EQ(smart_.parseVehicleMonitorRuleInfo(v.doc, vehicle.get()), 0);
  EXPECT_TRUE(vehicle->bEnabled);
  EXPECT_STREQ(vehicle->szName, "kept");
  EXPECT_EQ(vehicle->szReason, std::string(507, 'r'));
  EXPECT_EQ(vehicle->udwMonitorRuleType, 4294967295u);
  EXPECT_EQ(vehicle->udwMonitorAlarmType, 0u);
  EXPECT_EQ(vehicle->udwMonitorReason, 3u);
}

TEST_F(SmartCodec, VehicleRuleListsByTheirCounts) {
  struct Case {
    std::string json;
    uint32_t libsBefore;
    uint32_t libs, lib0, vehicles, vehicle1, channels, channel15;
  } cases[] = {
      {R"({"LibNum":0,"LibIDList":[5]})", 3, 0, 0, 0, 0, 0, 0},
      // The count before, cut to the one ID read: callers loop over it.
      {R"({"LibIDList":[5]})", 3, 1, 5, 0, 0, 0, 0},
      {R"({"VehicleNum":2,"VehicleInfoList":[{"VehicleID":1},{"VehicleID":2},{"VehicleID":3}]})", 0,
       0, 0, 2, 2, 0, 0},
      {R"({"VehicleNum":33,"VehicleInfoList":[{"VehicleID":1},{"VehicleID":2}]})", 0, 0, 0, 33, 0,
       0, 0},
      {R"({"ChannelNum":16,"MonitorChlDList":)" + Numbers(1, 17) + "}", 0, 0, 0, 0, 0, 16, 16},
      {R"({"ChannelNum":15,"MonitorChlDList":)" + Numbers(1, 17) + "}", 0, 0, 0, 0, 0, 15, 0},
  };
  auto rule = std::make_unique<tagTALVEXVehicleMonitorRuleInfo>();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    *rule = {};
    rule->udwLibNum = c.libsBefore;
    Json j(c.json);
    ASSERT_EQ(smart_.parseVehicleMonitorRuleInfo(j.doc, rule.get()), 0);
    EXPECT_EQ(rule->udwLibNum, c.libs);
    EXPECT_EQ(rule->audwLibIDList[0], c.lib0);
    EXPECT_EQ(rule->udwVehicleNum, c.vehicles);
    EXPECT_EQ(rule->astVehicleInfoList[1].udwVehicleID, c.vehicle1);
    EXPECT_EQ(rule->astVehicleInfoList[2].udwVehicleID, 0u);
    EXPECT_EQ(rule->udwChannelNum, c.channels);
    EXPECT_EQ(rule->audwChannelIDList[15], c.channel15);
  }
}

// Replies whose counts and lists pass their arrays' room: each count a read
// leaves is no larger than its array, since callers loop over it.
TEST_F(SmartCodec, EveryCountReadIsBoundedByItsArray) {
  auto face = [&](uint32_t tagTALVEXMonitorRuleInfo::*count) {
    return [this, count](const cJSON *doc) {
      auto r = std::make_unique<tagTALVEXMonitorRuleInfo>();
      EXPECT_EQ(smart_.parsePersonMonitorRuleInfo(doc, r.get()), 0);
      return (*r).*count;
    };
  };
  auto vehicle = [&](uint32_t tagTALVEXVehicleMonitorRuleInfo::*count) {
    return [this, count](const cJSON *doc) {
      auto r = std::make_unique<tagTALVEXVehicleMonitorRuleInfo>();
      EXPECT_EQ(smart_.parseVehicleMonitorRuleInfo(doc, r.get()), 0);
      return (*r).*count;
    };
  };
  auto action = [&](uint32_t tagTALVEXLinkageAction::*count) {
    return [this, count](const cJSON *doc) {
      auto a = std::make_unique<tagTALVEXLinkageAction>();
      EXPECT_EQ(smart_.parseLinkageActionList(doc, a.get()), 0);
      return (*a).*count;
    };
  };
  auto plan = [&](bool day) {
    return [this, day](const cJSON *doc) {
      auto p = std::make_unique<tagTALVEXWeekPlan>();
      EXPECT_EQ(smart_.parseWeekPlan(doc, p.get()), 0);
      return day ? p->udwDayNum : p->astDays[0].udwSectionNum;
    };
  };
  std::string persons = "[";
  for (int i = 0; i < 70; ++i)
    persons += std::string(i ? "," : "") + R"({"PersonID":)" + std::to_string(i) + "}";
  persons += "]";
  std::string vehicles = "[";
  for (int i = 0; i < 70; ++i)
    vehicles += std::string(i ? "," : "") + R"({"VehicleID":)" + std::to_string(i) + "}";
  vehicles += "]";
  std::string presets = "[";
  for (int i = 0; i < 600; ++i)
    presets +=
        std::string(i ? "," : "") + R"({"ChannelID":1,"PresetID":)" + std::to_string(i) + "}";
  presets += "]";
  std::string sections = "[";
  for (int i = 0; i < 10; ++i) sections += std::string(i ? "," : "") + R"({"Begin":"00:00"})";
  sections += "]";
  std::string days = "[";
  for (int i = 0; i < 9; ++i)
    days += std::string(i ? "," : "") + R"({"ID":1,"Num":10,"TimeSectionInfos":)" + sections + "}";
  days += "]";
  const struct {
    const char *name;
    std::string json;
    std::function<uint32_t(const cJSON *)> read;
    uint32_t room;
  } cases[] = {
      {"face LibNum", R"({"LibNum":40})", face(&tagTALVEXMonitorRuleInfo::udwLibNum),
       TALVEX_MONITOR_MAX_LIB_NUM},
      {"face PersonNum", R"({"PersonNum":70,"PersonInfoList":)" + persons + "}",
       face(&tagTALVEXMonitorRuleInfo::udwPersonNum), TALVEX_MONITOR_MAX_PERSON_NUM},
      {"face DeviceNum", R"({"DeviceNum":9,"DeviceIDList":)" + Numbers(1, 9) + "}",
       face(&tagTALVEXMonitorRuleInfo::udwDeviceNum), TALVEX_MONITOR_MAX_DEVICE_NUM},
      {"vehicle LibNum", R"({"LibNum":40,"LibIDList":)" + Numbers(1, 40) + "}",
       vehicle(&tagTALVEXVehicleMonitorRuleInfo::udwLibNum), TALVEX_MONITOR_MAX_LIB_NUM},
      {"vehicle VehicleNum", R"({"VehicleNum":70,"VehicleInfoList":)" + vehicles + "}",
       vehicle(&tagTALVEXVehicleMonitorRuleInfo::udwVehicleNum),
       TALVEX_VEHICLE_MONITOR_MAX_VEHICLE_NUM},
      {"vehicle ChannelNum", R"({"ChannelNum":20,"MonitorChlDList":)" + Numbers(1, 20) + "}",
       vehicle(&tagTALVEXVehicleMonitorRuleInfo::udwChannelNum),
       TALVEX_VEHICLE_MONITOR_MAX_CHANNEL_NUM},
      {"action IDs", R"({"ActID":3,"ActParam":{"Num":600,"IDs":)" + Numbers(1, 600) + "}}",
       action(&tagTALVEXLinkageAction::udwIDNum), TALVEX_LINKAGE_MAX_ID_NUM},
      {"action IDs, no list", R"({"ActID":6,"ActParam":{"Num":-1}})",
       action(&tagTALVEXLinkageAction::udwIDNum), TALVEX_LINKAGE_MAX_ID_NUM},
      {"action presets",
       R"({"ActID":4,"ActParam":{"Num":600,"ChannelPresetList":)" + presets + "}}",
       action(&tagTALVEXLinkageAction::udwPresetNum), TALVEX_LINKAGE_MAX_PRESET_NUM},
      {"action switches", R"({"ActID":5,"ActParam":{"Num":70,"IDs":)" + Numbers(101, 70) + "}}",
       action(&tagTALVEXLinkageAction::udwOutputSwitchNum), TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM},
      {"plan days", R"({"Num":9,"Days":)" + days + "}", plan(true), TALVEX_WEEK_PLAN_MAX_DAY_NUM},
      {"plan days, no list", R"({"Num":4000000000})", plan(true), TALVEX_WEEK_PLAN_MAX_DAY_NUM},
      {"day sections", R"({"Num":9,"Days":)" + days + "}", plan(false),
       TALVEX_WEEK_PLAN_MAX_SECTION_NUM},
  };
  deviceType(0);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Json j(c.json);
    EXPECT_EQ(c.read(j.doc), c.room);
  }
}

}  // namespace
}  // namespace ns_RirIRE
