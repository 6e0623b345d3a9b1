// Scene sequence plans through the ZEZE device's slots against the simulated
// decoder: both records' bodies, the caller's room on a read, the arrays a
// list read hands out, the inline lists' bound, and the codes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

const std::string kPlans = "/ZEZE/V1.0/System/Displayer/TVWalls/4/ScenesPlans";

class ScenePlans : public zeze_test::DisplayDeviceTest {};

void release(tagTALVEXXWScenesPlanInfoList &list) {
  for (tagTALVEXXWScenesPlanInfo &p : list.lstScenesPlanInfo) {
    delete[] p.stTimerInfo.pudwSceneIDList;
    delete[] p.stTimeTableInfo.pstTimeTableList;
  }
  list.lstScenesPlanInfo.clear();
}

TEST_F(ScenePlans, CallersArrays) {
  auto scenes = std::make_unique<uint32_t[]>(1500);
  for (uint32_t i = 0; i < 1500; ++i) scenes[i] = i + 1;
  tagTALVEXXWScenesPlanInfo plan{};
  std::strcpy(plan.szName, "day");
  std::strcpy(plan.szDesc, "lobby cycle");
  plan.udwMode = 0;
  plan.stTimerInfo = {30, 1500, scenes.get()};
  uint32_t lastChange = 0;
  ASSERT_EQ(dev().addXWSencesSeqPlan(4, &plan, &lastChange), 0);
  zeze_test::Seen seen;
  probe_.last(seen);
  EXPECT_EQ(seen.method + " " + seen.target, "POST " + kPlans);
  EXPECT_EQ(seen.members(), "ID,Name,Desc,Status,Mode,OrderNo,IntervalModeInfo");
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(
                cJSON_GetObjectItem(seen.doc, "IntervalModeInfo"), "SceneList")),
            1500);
  EXPECT_EQ(plan.udwID, 30u);
  EXPECT_EQ(plan.udwOrderNo, 1u);
  EXPECT_EQ(lastChange, 501u);

  // Room for 1499 scene IDs is one too few: 18, nothing written.
  auto room = std::make_unique<uint32_t[]>(1500);
  tagTALVEXXWScenesPlanInfo back{};
  back.udwID = 30;
  back.stTimerInfo = {0, 1499, room.get()};
  expectLogged([&] { return dev().getXWSencesSeqPlan(4, &back); }, 18,
               "stTimerInfo.pudwSceneIDList memory is not enough, ");
  EXPECT_EQ(back.stTimerInfo.udwSceneNum, 1499u);
  EXPECT_EQ(room[0], 0u);
  EXPECT_STREQ(back.szName, "day");
  back.stTimerInfo.udwSceneNum = 1500;
  ASSERT_EQ(dev().getXWSencesSeqPlan(4, &back), 0);
  EXPECT_EQ(lastRequest(), "GET " + kPlans + "/30 ");
  EXPECT_EQ(back.stTimerInfo.udwInterval, 30u);
  EXPECT_EQ(back.stTimerInfo.udwSceneNum, 1500u);
  EXPECT_EQ(room[1499], 1500u);

  // A time-table plan, changed without ID and order number in the body.
  tagTALVEXXWTimeTable table[2] = {{5, "08:00"}, {6, "18:30"}};
  plan.udwMode = 1;
  plan.stTimeTableInfo = {2, table};
  ASSERT_EQ(dev().modifyXWSencesSeqPlan(4, &plan, &lastChange), 0);
  EXPECT_EQ(lastRequest(), "PUT " + kPlans +
                               R"(/30 {"Name":"day","Desc":"lobby cycle","Status":0,"Mode":1,)"
                               R"("TimeTableModeInfo":[{"SceneID":5,"StartTime":"08:00"},)"
                               R"({"SceneID":6,"StartTime":"18:30"}]})");

  // The list read hands out arrays of exactly the reply's length.
  auto list = std::make_unique<tagTALVEXXWScenesPlanInfoList>();
  ASSERT_EQ(dev().getXWSencesSeqPlanList(4, list.get()), 0);
  ASSERT_EQ(list->lstScenesPlanInfo.size(), 1u);
  const tagTALVEXXWScenesPlanInfo &listed = list->lstScenesPlanInfo.front();
  EXPECT_EQ(listed.udwOrderNo, 1u);
  EXPECT_EQ(listed.stTimeTableInfo.udwTimeTableNum, 2u);
  EXPECT_STREQ(listed.stTimeTableInfo.pstTimeTableList[1].szStartTime, "18:30");
  EXPECT_EQ(listed.stTimerInfo.pudwSceneIDList, nullptr);
  release(*list);

  tagTALVEXXWScenePlanOperate play{30, 1};
  ASSERT_EQ(dev().ctrlXWScenesSeqPlanPlay(4, &play), 0);
  EXPECT_EQ(lastRequest(),
            R"(PUT /ZEZE/V1.0/System/Displayer/TVWalls/4/ScenePlanOperate/30 {"Operation":1})");
  ASSERT_EQ(dev().deleteXWSencesSeqPlan(4, 30, &lastChange), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kPlans + "/30 ");
  expectLogged([&] { return dev().getXWSencesSeqPlanList(4, list.get()); }, 11,
               "Get Scenes Plan List, no  result, ");

  // Counts without their arrays are refused before sending.
  const size_t before = sim_.requestCount();
  tagTALVEXXWScenesPlanInfo bad{};
  bad.stTimerInfo.udwSceneNum = 2;
  EXPECT_EQ(dev().addXWSencesSeqPlan(4, &bad, &lastChange), 102);
  EXPECT_EQ(dev().getXWSencesSeqPlan(4, &bad), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

// A time-table plan's body: every member, its order and its JSON types.
TEST_F(ScenePlans, ATimeTableBodyCarriesEveryMember) {
  tagTALVEXXWTimeTable table[2] = {{7, "08:00:00"}, {9, "20:30:00"}};
  tagTALVEXXWScenesPlanInfo plan{};
  plan.udwID = 30;
  std::strcpy(plan.szName, "t");
  std::strcpy(plan.szDesc, "d");
  plan.udwStatus = 1;
  plan.udwMode = 1;
  plan.udwOrderNo = 2;
  plan.stTimeTableInfo = {2, table};
  uint32_t lastChange = 0;
  ASSERT_EQ(dev().addXWSencesSeqPlan(4, &plan, &lastChange), 0);
  EXPECT_EQ(lastRequest(), "POST " + kPlans +
                               R"( {"ID":30,"Name":"t","Desc":"d","Status":1,"Mode":1,"OrderNo":2,)"
                               R"("TimeTableModeInfo":[{"SceneID":7,"StartTime":"08:00:00"},)"
                               R"({"SceneID":9,"StartTime":"20:30:00"}]})");
}

TEST_F(ScenePlans, InlineLists) {
  auto plan = std::make_unique<tagstTALVEXScenesPlanInfo>();
  std::memset(plan.get(), 0, sizeof *plan);
  plan->dwID = -1;
  std::strcpy(plan->szName, "night");
  plan->udwMode = 0;
  plan->udwInterval = 60;
  plan->udwSceneNum = 1500;
  for (uint32_t i = 0; i < TALVEX_SCENES_PLAN_LIST_MAX; ++i) plan->audwSceneIDList[i] = i;
  uint32_t id = 0, lastChange = 0;
  ASSERT_EQ(dev().addSequencePlan(4, plan.get(), &id, &lastChange), 0);
  zeze_test::Seen seen;
  probe_.last(seen);
  EXPECT_EQ(seen.members(), "ID,Name,Desc,Status,Mode,IntervalModeInfo");
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(
                cJSON_GetObjectItem(seen.doc, "IntervalModeInfo"), "SceneList")),
            1024);
  EXPECT_EQ(id, 30u);
  EXPECT_EQ(plan->dwID, -1);

  plan->udwMode = 2;
  expectLogged([&] { return dev().modifySequencePlan(4, 30, plan.get(), &lastChange); }, 0,
               "PlanMode invalid, PlanMode : 2");
  EXPECT_EQ(lastRequest(), "PUT " + kPlans +
                               R"(/30 {"ID":-1,"Name":"night","OrderNo":0,"Desc":"","Status":0,)"
                               R"("Mode":2})");

  // A stored plan of 2000 scene IDs reads back as the 1024 the record holds.
  std::string ids;
  for (int i = 0; i < 2000; ++i) ids += (i ? "," : "") + std::to_string(i);
  state(R"("plans":{"4":[{"ID":7,"Name":"big","OrderNo":3,"Mode":0,)"
        R"("IntervalModeInfo":{"Interval":5,"SceneList":[)" +
        ids + R"(]}},{"ID":8,"Name":"bare","Mode":1}]})");
  auto back = std::make_unique<tagstTALVEXScenesPlanInfo>();
  std::memset(back.get(), 0, sizeof *back);
  ASSERT_EQ(dev().getSequencePlan(4, 7, back.get()), 0);
  EXPECT_EQ(back->dwOrderNo, 3);
  EXPECT_EQ(back->udwSceneNum, 1024u);
  EXPECT_EQ(back->audwSceneIDList[1023], 1023u);
  auto list = std::make_unique<tagstTALVEXScenesPlanInfoList>();
  uint32_t count = 0;
  ASSERT_EQ(dev().getSequencePlanList(4, &count, list.get()), 0);
  EXPECT_EQ(count, 2u);
  ASSERT_EQ(list->lstScenesPlanInfo.size(), 2u);
  EXPECT_EQ(list->lstScenesPlanInfo.front().udwSceneNum, 1024u);
  EXPECT_EQ(list->lstScenesPlanInfo.front().dwOrderNo, 0);  // not read in a list
  EXPECT_EQ(list->lstScenesPlanInfo.back().udwTimeTableNum, 0u);
  // The XW list needs the mode's member: 204 with the plans before it kept.
  auto xw = std::make_unique<tagTALVEXXWScenesPlanInfoList>();
  expectLogged([&] { return dev().getXWSencesSeqPlanList(4, xw.get()); }, 204,
               "TimeTableModeInfo is NULL");
  ASSERT_EQ(xw->lstScenesPlanInfo.size(), 1u);
  EXPECT_EQ(xw->lstScenesPlanInfo.front().stTimerInfo.udwSceneNum, 2000u);
  release(*xw);

  ASSERT_EQ(dev().setSeqPlanOperate(4, 7, 2), 0);
  EXPECT_EQ(stateOf("plan_ops"), R"({"4/7":2})");
  ASSERT_EQ(dev().deleteSequencePlan(4, 8, &lastChange), 0);
  state(R"("plans":{"4":[]})");
  expectLogged([&] { return dev().getSequencePlanList(4, &count, list.get()); }, 205,
               "getSequencePlanList  ");
  knobs(R"("status":60005)");
  count = 99;
  EXPECT_EQ(dev().getSequencePlanList(4, &count, list.get()), 60005);
  EXPECT_EQ(count, 99u);
}

}  // namespace
}  // namespace ns_RirIRE
