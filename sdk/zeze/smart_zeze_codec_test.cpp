// The monitor codec of the smart family: rules, linkage strategies and
// actions, week plans, read from reply objects and written into bodies.
#include <gtest/gtest.h>

#include <cJSON.h>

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

TEST_F(SmartCodec, ActionsKeepTheirCountAndStopAtTheirArray) {
  auto a = std::make_unique<tagTALVEXLinkageAction>();
  Json ids(R"({"ActID":0,"ActParam":{"Num":600,"IDs":)" + Numbers(1, 600) + "}}");
  ASSERT_EQ(smart_.parseLinkageActionList(ids.doc, a.get()), 0);
  EXPECT_EQ(a->udwIDNum, 600u);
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
  EXPECT_EQ(plan->udwDayNum, 9u);
  EXPECT_EQ(plan->astDays[7].udwID, 7u);
  EXPECT_EQ(plan->astDays[7].udwSectionNum, 10u);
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
  EXPECT_EQ(rule->udwVehicleNum, 10u);
  EXPECT_STREQ(rule->astVehicleInfoList[1].szVehicleName, "B");
  EXPECT_EQ(rule->udwChannelNum, 20u);  // over 16: unread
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

}  // namespace
}  // namespace ns_RirIRE
