// Alarm plans, time templates and holidays through the ZEZE device's slots
// against the simulated platform: every field both ways, alarm names and
// codes through the tables, the bounds of every list and the codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/base/event_tables.h"
#include "sdk/records/talvex_platform_res_records.h"
#include "sdk/zeze/unfiled_zeze_res_test_support.h"
#include "sdk/zeze/zeze_codes.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class PlatformAlarmPlans : public zeze_test::PlatformResTest {};

// A source code whose name leads back to it: the first row of its name.
std::vector<int32_t> roundTripCodes(const CodeTextRow *rows, int32_t count,
                                    uint32_t (*toCode)(const std::string &)) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < count; ++i) {
    if (toCode(rows[i].text) == static_cast<uint32_t>(rows[i].code)) out.push_back(rows[i].code);
  }
  return out;
}

// A plan of `links` links: link i has a source of the i-th usable type and
// sub-type and fills every member of its rule.
std::unique_ptr<tagstTALVEXAlarmPlanDetailInfo> fullPlan(int32_t links) {
  int32_t typeRows = 0, subRows = 0;
  const CodeTextRow *typeTable = getZezeAlarmTypeTable(&typeRows);
  const CodeTextRow *subTable = getZezeAlarmSubTypeTable(&subRows);
  const auto types = roundTripCodes(typeTable, typeRows, convertAlarmNameToType);
  const auto subs = roundTripCodes(subTable, subRows, convertAlarmSubNameToType);
  auto p = std::make_unique<tagstTALVEXAlarmPlanDetailInfo>();
  p->dwPlanType = 3;
  p->dwPlanID = 4;
  std::strcpy(p->szName, "perimeter");
  p->dwTimeTemplateID = 6;
  std::strcpy(p->szDesc, "night shift");
  p->bEnable = true;
  p->dwLinkInfoNumber = links;
  for (int32_t i = 0; i < std::min(links, TALVEX_ALARM_PLAN_LINK_MAX); ++i) {
    tagstTALVEXAlarmLinkInfo &l = p->astLinkInfos[i];
    l.dwAlarmSrcNumber = 1;
    l.astAlarmSrcInfo[0] = {types[i % types.size()], subs[i % subs.size()], 1000 + i};
    tagstTALVEXAlarmLinkRuleInfo &r = l.stLinkRuleInfo;
    r.dwLinkType = i;
    r.dwPresetInfoNumber = 2;
    r.astPresetInfo[0] = {1, 11};
    r.astPresetInfo[1] = {2, 22};
    r.dwSwitchOutNumber = 1;
    r.astSwitchOut[0].udwChlID = 3000000000u;
    r.dwMonitorChlNumber = 1;
    r.bIsMonitorLinkScr = i % 2 == 0;
    r.astMonitorChlInfo[0] = {7, 30};
    r.dwTvwallTaskNumber = 2;
    r.astTvwallTask[0] = {8, 5};
    r.astTvwallTask[1] = {9, 6};
    std::snprintf(r.szLinkSoundInfo, sizeof r.szLinkSoundInfo, "siren-%d.wav", i);
  }
  return p;
}

TEST_F(PlatformAlarmPlans, RequestsBodiesAndCodes) {
  std::list<tagstTALVEXAlarmPlanInfo> plans;
  auto detail = std::make_unique<tagstTALVEXAlarmPlanDetailInfo>();
  // Source count 3 sends one source; no presets and no monitors leave their
  // objects out, the task list and the sound go out always.
  auto plan = std::make_unique<tagstTALVEXAlarmPlanDetailInfo>();
  plan->dwPlanType = 3;
  plan->dwPlanID = 4;
  std::strcpy(plan->szName, "p");
  plan->dwLinkInfoNumber = 1;
  plan->astLinkInfos[0].dwLinkRuleID = 99;
  plan->astLinkInfos[0].dwAlarmSrcNumber = 3;
  plan->astLinkInfos[0].astAlarmSrcInfo[0] = {605, 100001, 12};
  plan->astLinkInfos[0].stLinkRuleInfo.dwLinkType = 2;
  uint32_t id = 0;
  tagstTALVEXBatchResultInfo entries[2] = {{5, -1, {}}, {6, -1, {}}};
  tagstTALVEXBatchDeleteList batch{2, entries};
  tagstTALVEXTimeTemplateList templates{};
  tagstTALVEXTimeTemplateInfo tmpl{};
  tagstTALVEXHolidayInfoList holidays{};
  const std::string body =
      R"({"PlanType":3,"Name":"p","TimeTemplateID":0,"Desc":"","Enable":false,)"
      R"("LinkInfoNumber":1,"LinkInfos":[{"AlarmSrcNumber":3,"AlarmSrcInfo":[{"AlarmType":)"
      R"("DiskOffline","AlarmSubType":"DeviceFailure","AlarmSrcID":12}],"LinkRuleInfo":)"
      R"({"LinkType":2,"LinkTvwallTask":[],"LinkSoundInfo":""}}]})";
  struct Op {
    const char *name;
    std::function<int()> call;
    std::string request;
  };
  const Op ops[] = {
      {"getAlarmPlanInfoList", [&] { return dev().getAlarmPlanInfoList(3, plans); },
       "GET /ZEZE/V1.0/Plan/AlarmPlans?PlanType=3 "},
      {"getAlarmPlanDetailInfo", [&] { return dev().getAlarmPlanDetailInfo(4, detail.get()); },
       "GET /ZEZE/V1.0/Plan/AlarmPlans/4 "},
      {"addAlarmPlan", [&] { return dev().addAlarmPlan(plan.get(), &id); },
       "POST /ZEZE/V1.0/Plan/AlarmPlans " + body},
      {"modifyAlarmPlan", [&] { return dev().modifyAlarmPlan(plan.get()); },
       "PUT /ZEZE/V1.0/Plan/AlarmPlans/4?PlanType=3 " + body},
      {"deleteAlarmPlan", [&] { return dev().deleteAlarmPlan(3, &batch); },
       R"(DELETE /ZEZE/V1.0/Plan/PlanDelete {"PlanIDs":[5,6],"PlanType":3})"},
      {"enabledAlarmPlan", [&] { return dev().enabledAlarmPlan(true, 3, &batch); },
       R"(PUT /ZEZE/V1.0/Plan/PlanEnable {"PlanIDs":[5,6],"Enable":1,"PlanType":3})"},
      {"getTimeTemplateList", [&] { return dev().getTimeTemplateList(2, &templates); },
       "GET /ZEZE/V1.0/Plan/TimeTemplate/TimeTemplates?TemplateType=2 "},
      {"getTimeTemplateInfo", [&] { return dev().getTimeTemplateInfo(-5, &tmpl); },
       "GET /ZEZE/V1.0/Plan/TimeTemplate/-5 "},
      {"getHolidayInfoList", [&] { return dev().getHolidayInfoList(&holidays); },
       "GET /ZEZE/V1.0/Plan/Holiday/HolidayInfos "},
  };
  knobs(R"("status":60005)");
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 60005);
    EXPECT_EQ(lastRequest(), op.request);
  }
}

TEST_F(PlatformAlarmPlans, PlansRoundTripThroughTheNameTables) {
  auto sent = fullPlan(TALVEX_ALARM_PLAN_LINK_MAX);
  std::set<int32_t> kinds;
  for (const tagstTALVEXAlarmLinkInfo &l : sent->astLinkInfos) {
    kinds.insert(l.astAlarmSrcInfo[0].dwAlarmType);
  }
  // The links walk as many rows of the table as the plan holds.
  EXPECT_GE(kinds.size(), 64u);
  uint32_t id = 0;
  ASSERT_EQ(dev().addAlarmPlan(sent.get(), &id), 0);
  EXPECT_EQ(id, 100u);
  // The names went out as the device spells them.
  const std::string stored = stateOf("alarm_plans");
  EXPECT_NE(stored.find("\"MonitorrChlInfo\":[{\"ChlID\":7"), std::string::npos);
  EXPECT_NE(stored.find("\"ChlIDs\":[3000000000]"), std::string::npos);
  auto back = std::make_unique<tagstTALVEXAlarmPlanDetailInfo>();
  ASSERT_EQ(dev().getAlarmPlanDetailInfo(100, back.get()), 0);
  EXPECT_EQ(back->dwPlanType, 3);
  EXPECT_EQ(back->dwPlanID, 100);
  EXPECT_STREQ(back->szName, "perimeter");
  EXPECT_EQ(back->dwTimeTemplateID, 6);
  EXPECT_STREQ(back->szDesc, "night shift");
  EXPECT_TRUE(back->bEnable);
  EXPECT_EQ(back->dwLinkInfoNumber, TALVEX_ALARM_PLAN_LINK_MAX);
  for (int32_t i = 0; i < TALVEX_ALARM_PLAN_LINK_MAX; ++i) {
    SCOPED_TRACE(i);
    tagstTALVEXAlarmLinkInfo want = sent->astLinkInfos[i];
    // The rule ID is not sent; the rest comes back as it went.
    want.dwLinkRuleID = 0;
    EXPECT_EQ(std::memcmp(&back->astLinkInfos[i], &want, sizeof want), 0);
  }
  // A modify with another name and a cleared plan reads back likewise.
  sent->dwPlanID = 100;
  sent->bEnable = false;
  sent->dwLinkInfoNumber = 1;
  std::strcpy(sent->szName, "inner");
  ASSERT_EQ(dev().modifyAlarmPlan(sent.get()), 0);
  std::list<tagstTALVEXAlarmPlanInfo> plans;
  state("");  // the state starts over: one plan of type 3, one of type 4
  auto other = fullPlan(1);
  other->dwPlanType = 4;
  ASSERT_EQ(dev().addAlarmPlan(sent.get(), &id), 0);
  ASSERT_EQ(dev().addAlarmPlan(other.get(), &id), 0);
  ASSERT_EQ(dev().getAlarmPlanInfoList(3, plans), 0);
  ASSERT_EQ(plans.size(), 1u);
  const tagstTALVEXAlarmPlanInfo &p = plans.front();
  EXPECT_EQ(p.dwPlanType, 3);
  EXPECT_EQ(p.dwPlanID, 100);
  EXPECT_STREQ(p.szName, "inner");
  EXPECT_EQ(p.dwTimeTemplateID, 6);
  EXPECT_STREQ(p.szDesc, "night shift");
  EXPECT_FALSE(p.bEnable);
  // Switch and delete: results by index, "ID" read back by the delete.
  tagstTALVEXBatchResultInfo entries[3] = {{100, -1, {}}, {555, -1, {}}, {101, -1, {}}};
  tagstTALVEXBatchDeleteList batch{3, entries};
  ASSERT_EQ(dev().enabledAlarmPlan(true, 3, &batch), 0);
  EXPECT_EQ(entries[0].dwResultCode, 0);
  EXPECT_EQ(entries[1].dwResultCode, 40004);
  plans.clear();
  ASSERT_EQ(dev().getAlarmPlanInfoList(3, plans), 0);
  EXPECT_TRUE(plans.front().bEnable);
  ASSERT_EQ(dev().deleteAlarmPlan(3, &batch), 0);
  EXPECT_EQ(entries[2].dwID, 101);
  EXPECT_EQ(entries[2].dwResultCode, 0);
  plans.clear();
  EXPECT_EQ(dev().getAlarmPlanInfoList(4, plans), 205);
}

TEST_F(PlatformAlarmPlans, DetailBoundsAndUnknownNames) {
  std::string links;
  for (int i = 0; i < 130; ++i) {
    links += std::string(i ? "," : "") + R"({"LinkRuleID":)" + std::to_string(i) +
             R"(,"AlarmSrcNumber":2,"AlarmSrcInfo":[{"AlarmType":"NoSuchAlarm","AlarmSrcID":4},)"
             R"({"AlarmType":"DiskOffline"}],"LinkRuleInfo":{"LinkType":1,"PresetInfoNumber":40,)"
             R"("LinkPresetInfo":{"PresetInfo":[)";
    for (int k = 0; k < 20; ++k) links += std::string(k ? "," : "") + R"({"ChlID":1,"PresetID":2})";
    links += R"(]},"LinkTvwallTask":[)";
    for (int k = 0; k < 40; ++k)
      links += std::string(k ? "," : "") + R"({"TaskID":)" + std::to_string(k) + "}";
    links += "]}}";
  }
  state(R"("alarm_plans":[{"PlanID":9,"PlanType":1,"LinkInfoNumber":130,"LinkInfos":[)" + links +
        "]}]");
  auto plan = std::make_unique<tagstTALVEXAlarmPlanDetailInfo>();
  plan->astLinkInfos[0].stLinkRuleInfo.dwMonitorChlNumber = -3;
  ASSERT_EQ(dev().getAlarmPlanDetailInfo(9, plan.get()), 0);
  EXPECT_EQ(plan->dwLinkInfoNumber, 130);
  EXPECT_EQ(plan->astLinkInfos[127].dwLinkRuleID, 127);
  const tagstTALVEXAlarmLinkInfo &l = plan->astLinkInfos[0];
  EXPECT_EQ(l.dwAlarmSrcNumber, 2);
  EXPECT_EQ(l.astAlarmSrcInfo[0].dwAlarmType, 65535);
  EXPECT_EQ(l.astAlarmSrcInfo[0].dwAlarmSubType, 65535);
  EXPECT_EQ(l.astAlarmSrcInfo[0].dwAlarmSrcID, 4);
  EXPECT_EQ(l.stLinkRuleInfo.dwPresetInfoNumber, TALVEX_ALARM_LINK_PRESET_MAX);
  EXPECT_EQ(l.stLinkRuleInfo.dwTvwallTaskNumber, TALVEX_ALARM_LINK_TVWALL_TASK_MAX);
  EXPECT_EQ(l.stLinkRuleInfo.astTvwallTask[31].dwTaskID, 31);
  EXPECT_EQ(l.stLinkRuleInfo.dwMonitorChlNumber, -3);
  EXPECT_EQ(l.stLinkRuleInfo.dwSwitchOutNumber, 0);
  knobs(R"("missing":["LinkInfos"])");
  expectLogged([&] { return dev().getAlarmPlanDetailInfo(9, plan.get()); }, 204,
               "GetAlarmPlanDetailInfo, Link Info info is NULL, url ");
  // A type or sub-type without a name is refused before anything is sent.
  knobs(R"("missing":[])");
  auto unknownType = fullPlan(3);
  unknownType->astLinkInfos[2].astAlarmSrcInfo[0].dwAlarmType = 65535;
  auto unknownSub = fullPlan(3);
  unknownSub->astLinkInfos[1].astAlarmSrcInfo[0].dwAlarmSubType = -8;
  // A link beyond the count is not sent, so its source is not looked at.
  auto beyond = fullPlan(3);
  beyond->dwLinkInfoNumber = 2;
  beyond->astLinkInfos[2].astAlarmSrcInfo[0].dwAlarmType = 65535;
  const size_t before = sim_.requestCount();
  uint32_t id = 7;
  expectLogged([&] { return dev().addAlarmPlan(unknownType.get(), &id); }, 102,
               "(addAlarmPlan) addAlarmPlan, convert plan alarm type to string fail");
  expectLogged([&] { return dev().modifyAlarmPlan(unknownType.get()); }, 102,
               "(modifyAlarmPlan) modifyAlarmPlan, convert play alarm type to string fail");
  expectLogged([&] { return dev().addAlarmPlan(unknownSub.get(), &id); }, 102,
               "(addAlarmPlan) addAlarmPlan, convert plan alarm sub type to string fail");
  expectLogged([&] { return dev().modifyAlarmPlan(unknownSub.get()); }, 102,
               "(modifyAlarmPlan) modifyAlarmPlan, convert play alarm sub type to string fail");
  EXPECT_EQ(dev().addAlarmPlan(nullptr, &id), 102);
  EXPECT_EQ(dev().getAlarmPlanDetailInfo(9, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
  EXPECT_EQ(id, 7u);
  EXPECT_EQ(dev().addAlarmPlan(beyond.get(), &id), 0);
}

// The switches go out as JSON true or false; the monitors' count as given,
// their list cut to the record's array.
TEST_F(PlatformAlarmPlans, SwitchesGoOutAsTrueOrFalseAndMonitorsCut) {
  struct Case {
    int32_t count;
    bool enabled, linked;
    int32_t sent;
  } cases[] = {{20, true, true, TALVEX_ALARM_LINK_MONITOR_MAX}, {1, false, false, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.count);
    auto plan = fullPlan(1);
    plan->bEnable = c.enabled;
    tagstTALVEXAlarmLinkRuleInfo &r = plan->astLinkInfos[0].stLinkRuleInfo;
    r.dwMonitorChlNumber = c.count;
    r.bIsMonitorLinkScr = c.linked;
    std::string list;
    for (int32_t i = 0; i < TALVEX_ALARM_LINK_MONITOR_MAX; ++i) {
      r.astMonitorChlInfo[i] = {i + 1, 10 + i};
      if (i < c.sent) {
        list += (i > 0 ? "," : "") + std::string(R"({"ChlID":)") + std::to_string(i + 1) +
                R"(,"MonitorDelayTime":)" + std::to_string(10 + i) + "}";
      }
    }
    uint32_t id = 0;
    ASSERT_EQ(dev().addAlarmPlan(plan.get(), &id), 0);
    const std::string sent = lastRequest();
    const std::string flag = c.enabled ? "true" : "false";
    EXPECT_NE(sent.find(R"("Desc":"night shift","Enable":)" + flag + R"(,"LinkInfoNumber":1,)"),
              std::string::npos)
        << sent;
    const std::string monitors = R"("LinkMonitorInfo":{"MonitorChlNumber":)" +
                                 std::to_string(c.count) + R"(,"IsMonitorLinkScr":)" +
                                 (c.linked ? "true" : "false") + R"(,"MonitorrChlInfo":[)" + list +
                                 R"(]},"LinkTvwallTask":)";
    EXPECT_NE(sent.find(monitors), std::string::npos) << sent;
  }
}

// A link rule with every part, each member a value of its own.
TEST_F(PlatformAlarmPlans, EveryRuleMemberLandsInItsField) {
  state(R"("alarm_plans":[{"PlanID":9,"PlanType":1,"TimeTemplateID":3,"Name":"n","Desc":"d",)"
        R"("Enable":true,"LinkInfoNumber":1,"LinkInfos":[{"LinkRuleID":5,"AlarmSrcNumber":1,)"
        R"("AlarmSrcInfo":[{"AlarmSrcID":6}],"LinkRuleInfo":{"LinkType":7,"PresetInfoNumber":1,)"
        R"("LinkPresetInfo":{"PresetInfo":[{"ChlID":8,"PresetID":9}]},)"
        R"("LinkSwitchOutInfo":{"ChlIDs":[10,11]},"LinkMonitorInfo":{"MonitorChlNumber":5,)"
        R"("IsMonitorLinkScr":1,"MonitorrChlInfo":[{"ChlID":12,"MonitorDelayTime":13}]},)"
        R"("LinkTvwallTask":[{"TaskID":14,"TaskDelayTime":15}],"LinkSoundInfo":"bell"}}]}])");
  auto plan = std::make_unique<tagstTALVEXAlarmPlanDetailInfo>();
  ASSERT_EQ(dev().getAlarmPlanDetailInfo(9, plan.get()), 0);
  const tagstTALVEXAlarmLinkRuleInfo &r = plan->astLinkInfos[0].stLinkRuleInfo;
  const int32_t seen[] = {plan->dwPlanID,
                          plan->dwPlanType,
                          plan->dwTimeTemplateID,
                          plan->dwLinkInfoNumber,
                          plan->astLinkInfos[0].dwLinkRuleID,
                          plan->astLinkInfos[0].dwAlarmSrcNumber,
                          plan->astLinkInfos[0].astAlarmSrcInfo[0].dwAlarmSrcID,
                          r.dwLinkType,
                          r.dwPresetInfoNumber,
                          r.astPresetInfo[0].dwChlID,
                          r.astPresetInfo[0].dwPresetID,
                          r.dwSwitchOutNumber,
                          static_cast<int32_t>(r.astSwitchOut[0].udwChlID),
                          static_cast<int32_t>(r.astSwitchOut[1].udwChlID),
                          r.dwMonitorChlNumber,
                          r.astMonitorChlInfo[0].dwChlID,
                          r.astMonitorChlInfo[0].dwMonitorDelayTime,
                          r.dwTvwallTaskNumber,
                          r.astTvwallTask[0].dwTaskID,
                          r.astTvwallTask[0].dwTaskDelayTime};
  const int32_t want[] = {9, 1, 3, 1, 5, 1, 6, 7, 1, 8, 9, 2, 10, 11, 1, 12, 13, 1, 14, 15};
  ASSERT_EQ(std::size(seen), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(seen[i], want[i]) << "value " << i;
  EXPECT_STREQ(plan->szName, "n");
  EXPECT_STREQ(plan->szDesc, "d");
  EXPECT_TRUE(plan->bEnable);
  EXPECT_TRUE(r.bIsMonitorLinkScr);
  EXPECT_STREQ(r.szLinkSoundInfo, "bell");
}

TEST_F(PlatformAlarmPlans, ListAndBatchCodes) {
  auto plan = fullPlan(1);
  uint32_t id = 0;
  ASSERT_EQ(dev().addAlarmPlan(plan.get(), &id), 0);
  tagstTALVEXBatchResultInfo entries[1] = {{100, -1, {}}};
  tagstTALVEXBatchDeleteList batch{1, entries};
  struct Code {
    const char *name, *knobs;
    int32_t planType;
    int list, enable;
    const char *listLine;
  } codes[] = {
      {"Number 0", R"("num_off":-1)", 3, 205, 0, "GetAlarmPlanInfoList faild, no result, url"},
      {"no Number", R"("missing":["Number"])", 3, 205, 0,
       "GetAlarmPlanInfoList faild, no result, url"},
      {"no plans, no results", R"("missing":["AlarmPlans","Result"])", 3, 204, 204,
       "GetAlarmPlanInfoList, Alarm plan Data is NULL"},
      {"Number above an empty list", R"("num_off":1)", 77, 205, 0,
       "GetAlarmPlanInfoList, Get empty alarm plan list, url "},
  };
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(c.knobs);
    std::list<tagstTALVEXAlarmPlanInfo> plans;
    expectLogged([&] { return dev().getAlarmPlanInfoList(c.planType, plans); }, c.list, c.listLine);
    EXPECT_TRUE(plans.empty());
    EXPECT_EQ(dev().enabledAlarmPlan(false, 3, &batch), c.enable);
  }
  knobs(R"("missing":["Result"])");
  expectLogged([&] { return dev().deleteAlarmPlan(3, &batch); }, 204,
               "(deleteAlarmPlan) DeleteAlarmPlan, Result Data is NULL");
  expectLogged([&] { return dev().enabledAlarmPlan(true, 3, &batch); }, 204,
               "(enabledAlarmPlan) EnabledAlarmPlan, Result Data is NULL");
}

TEST_F(PlatformAlarmPlans, TemplatesAndHolidays) {
  std::string templates, holidays, spans;
  for (int i = 0; i < 40; ++i) {
    templates += std::string(i ? "," : "") + R"({"TemplateID":)" + std::to_string(i) +
                 R"(,"TemplateType":2,"Name":"t)" + std::to_string(i) + R"(","Desc":"d"})";
    holidays += std::string(i ? "," : "") + R"({"HolidayID":)" + std::to_string(i) +
                R"(,"Name":"h","Status":1,"RepeatType":2,"HolidayType":3,)"
                R"("BeginTime":{"Year":2026,"Month":12,"Day":24,"WeekofMonth":4,"WeekDay":4}})";
  }
  for (int i = 0; i < 10; ++i) {
    spans += std::string(i ? "," : "") + R"({"StartTime":)" + std::to_string(i * 3600) +
             R"(,"EndTime":4102444800,"Type":)" + std::to_string(i) + "}";
  }
  state(R"("templates":[)" + templates +
        R"(,{"TemplateID":500,"TemplateType":9,"Name":"week","Desc":"all days",)"
        R"("TimeRange":{"Monday":[)" +
        spans + R"(],"Sunday":[{"StartTime":"60","EndTime":120,"Type":1}]}}],"holidays":[)" +
        holidays + "]");
  tagstTALVEXTimeTemplateList list{};
  ASSERT_EQ(dev().getTimeTemplateList(2, &list), 0);
  EXPECT_EQ(list.dwNumber, 32);
  EXPECT_EQ(list.astTemplates[31].dwTemplateID, 31);
  EXPECT_STREQ(list.astTemplates[31].szName, "t31");
  EXPECT_STREQ(list.astTemplates[31].szDesc, "d");
  auto info = std::make_unique<tagstTALVEXTimeTemplateInfo>();
  info->astDays[7].dwNum = 5;
  expectLogged([&] { return dev().getTimeTemplateInfo(500, info.get()); }, 0,
               "Time duration list null");
  EXPECT_STREQ(info->szName, "week");
  EXPECT_STREQ(info->szDesc, "all days");
  EXPECT_EQ(info->dwTemplateType, 9);
  EXPECT_EQ(info->dwDayNum, 8);
  EXPECT_EQ(info->astDays[0].dwNum, 8);
  EXPECT_EQ(info->astDays[0].astDurations[7].ddwStartTime, 7 * 3600);
  EXPECT_EQ(info->astDays[0].astDurations[7].ddwEndTime, 4102444800LL);
  EXPECT_EQ(info->astDays[0].astDurations[7].dwType, 7);
  EXPECT_EQ(info->astDays[6].dwNum, 1);
  EXPECT_EQ(info->astDays[6].astDurations[0].ddwStartTime, 60);
  EXPECT_EQ(info->astDays[1].dwNum, 0);
  EXPECT_EQ(info->astDays[7].dwNum, 0);
  tagstTALVEXHolidayInfoList hl{};
  hl.astHolidays[0].stEndTime.dwYear = 1999;
  ASSERT_EQ(dev().getHolidayInfoList(&hl), 0);
  EXPECT_EQ(hl.dwNum, 32);
  const tagstTALVEXHolidayInfo &h = hl.astHolidays[0];
  EXPECT_EQ(h.dwHolidayID, 0);
  EXPECT_STREQ(h.szName, "h");
  EXPECT_EQ(h.dwStatus, 1);
  EXPECT_EQ(h.dwRepeatType, 2);
  EXPECT_EQ(h.dwHolidayType, 3);
  EXPECT_EQ(h.stBeginTime.dwYear, 2026);
  EXPECT_EQ(h.stBeginTime.dwMonth, 12);
  EXPECT_EQ(h.stBeginTime.dwDay, 24);
  EXPECT_EQ(h.stBeginTime.dwWeekofMonth, 4);
  EXPECT_EQ(h.stBeginTime.dwWeekDay, 4);
  EXPECT_EQ(h.stEndTime.dwYear, 1999);  // no "EndTime": left as it was
  EXPECT_EQ(hl.astHolidays[31].dwHolidayID, 31);
  struct Code {
    const char *name, *knobs;
    int type, list, info, holidays;
    const char *listLine;
  } codes[] = {
      {"empty lists", R"("missing":[])", 3, 205, 0, 0,
       "(getTimeTemplateList) GetTimeTemplateList, Get empty template list"},
      {"no arrays", R"("missing":["TimeTemplates","TimeRange","HolidayInfos"])", 2, 204, 202, 202,
       "(getTimeTemplateList) GetTimeTemplateList, Template Data is NULL"},
  };
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(c.knobs);
    list.dwNumber = 9;
    hl.dwNum = 9;
    expectLogged([&] { return dev().getTimeTemplateList(c.type, &list); }, c.list, c.listLine);
    EXPECT_EQ(list.dwNumber, 0);
    EXPECT_EQ(dev().getTimeTemplateInfo(500, info.get()), c.info);
    EXPECT_EQ(dev().getHolidayInfoList(&hl), c.holidays);
    EXPECT_EQ(hl.dwNum, c.holidays == 0 ? 32 : 0);
  }
  const size_t before = sim_.requestCount();
  EXPECT_EQ(dev().getTimeTemplateList(2, nullptr), 102);
  EXPECT_EQ(dev().getTimeTemplateInfo(2, nullptr), 102);
  EXPECT_EQ(dev().getHolidayInfoList(nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

}  // namespace
}  // namespace ns_RirIRE
