// Scenes of a wall through the ZEZE device's slots against the simulated
// decoder: renames by type, the current scene, the week plan both ways and
// the current scene's window list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sdk/records/talvex_display_scene_records.h"
#include "sdk/records/talvex_display_window_records.h"
#include "sdk/zeze/display_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class DisplayScenes : public zeze_test::DisplayTest {
 protected:
  void scenes(const std::string &members) {
    sim_.config(R"({"family_state":{"display_scenes":{)" + members + "}}}");
  }
  CDisplayZEZE &display() { return static_cast<CDisplayZEZE &>(*net_->m_oZezeManager.familyAt(1)); }
};

const std::string kWall = "/ZEZE/V1.0/System/Displayer/TVWalls/4";

TEST_F(DisplayScenes, RenameDeleteAndCurrentScene) {
  tagTALVEXXWSceneModifyInfo rename{};
  rename.udwID = 5;
  std::strcpy(rename.szName, "night");
  uint32_t change = 0;
  struct Case {
    uint32_t type;
    int rc;
    const char *path;  // null: nothing sent
  };
  const Case cases[] = {
      {0, 0, "/Scenes/5/Name"},
      {1, 0, "/Scenes/5"},
      {2, 102, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    rename.udwModifyType = c.type;
    const size_t before = sim_.requestCount();
    EXPECT_EQ(logged([&] { return display().modifyXWSceneInfo(4, &rename, &change); }), c.rc);
    if (c.path) {
      EXPECT_EQ(lastRequest(), "PUT " + kWall + c.path + R"( {"Name":"night"})");
    } else {
      EXPECT_EQ(sim_.requestCount(), before);
      EXPECT_TRUE(inLog("Http Modify Scene Cfg fail,Modify Type invaild, url : ")) << log_;
    }
  }
  const size_t before = sim_.requestCount();
  rename.udwModifyType = 0;
  EXPECT_EQ(logged([&] { return display().modifyXWSceneInfo(4, &rename, nullptr); }), 102);
  EXPECT_TRUE(inLog("modifyXWSceneInfo. Invalid param")) << log_;
  EXPECT_EQ(sim_.requestCount(), before);

  ASSERT_EQ(dev().deleteXWSceneInfo(4, 5, &change), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kWall + "/Scenes/5 ");

  ASSERT_EQ(dev().setXWCurrentSceneID(4, 6, &change), 0);
  EXPECT_EQ(lastRequest(), "PUT " + kWall + R"(/Scenes/ChangeToCurrent {"SceneseID":6})");
  uint32_t current = 0;
  ASSERT_EQ(dev().getXWCurrentSceneID(4, &current), 0);
  EXPECT_EQ(lastRequest(), "GET " + kWall + "/Scenes/GetCurrentLink ");
  EXPECT_EQ(current, 6u);
  ASSERT_EQ(display().deleteXWCurrentSceneInfo(30, 4), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kWall + "/CurrentScene ");
  current = 77;
  EXPECT_EQ(logged([&] { return dev().getXWCurrentSceneID(4, &current); }), 40004);
  EXPECT_TRUE(inLog("operation fail, retcode : 40004"));
  EXPECT_EQ(current, 77u);
}

TEST_F(DisplayScenes, CreateAndListScenes) {
  std::vector<tagTALVEXXWSceneInfoShort> listed(1);  // appended to, never cleared
  EXPECT_EQ(logged([&] { return display().getXWSceneCfgList(4, listed); }), 11);
  EXPECT_TRUE(inLog("SceneInfos Num is NULL")) << log_;
  uint32_t change = 0;
  for (const char *name : {"day", "night"}) {
    tagTALVEXXWSceneInfo scene{};
    std::strcpy(scene.szName, name);
    scene.udwStatus = 9;  // never sent
    const uint32_t before = change;
    ASSERT_EQ(display().createXWSceneInfo(4, &scene, &change), 0);
    EXPECT_EQ(lastRequest(), "POST " + kWall + R"(/Scenes {"Name":")" + name + R"("})");
    EXPECT_GT(change, before);
    EXPECT_NE(scene.udwID, 0u);
    EXPECT_EQ(scene.udwOrderNo, std::strcmp(name, "day") == 0 ? 1u : 2u);
  }
  ASSERT_EQ(display().getXWSceneCfgList(4, listed), 0);
  EXPECT_EQ(lastRequest(), "GET " + kWall + "/Scenes ");
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_STREQ(listed[2].szName, "night");
  EXPECT_EQ(listed[2].udwOrderNo, 2u);

  const std::string item = R"({"ID":7,"Name":"x","OrderNo":3,"IsCurrent":1,"Status":5})";
  struct Case {
    std::string data;
    int rc;
    size_t appended;
    const char *line;
  };
  const Case cases[] = {
      {R"({"Num":1,"SceneInfos":[)" + item + "," + item + "]}", 0, 2, nullptr},
      {R"({"Num":3,"SceneInfos":[)" + item + "]}", 0, 1, nullptr},
      {R"({"Num":0,"SceneInfos":[)" + item + "]}", 11, 0, "SceneInfos Num is NULL"},
      {R"({"Num":1})", -1, 0, "SceneInfos is NULL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    scenes(R"("canned":)" + c.data);
    std::vector<tagTALVEXXWSceneInfoShort> got;
    EXPECT_EQ(logged([&] { return display().getXWSceneCfgList(4, got); }), c.rc);
    ASSERT_EQ(got.size(), c.appended);
    if (!got.empty()) {
      EXPECT_EQ(got[0].udwID, 7u);
      EXPECT_EQ(got[0].udwOrderNo, 3u);
      EXPECT_EQ(got[0].udwIsCurrent, 1u);
      EXPECT_EQ(got[0].udwStatus, 0u);  // not read here
    }
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
  }
  scenes(R"("canned":null)");
  tagTALVEXXWSceneInfo scene{};
  scene.udwID = 66;
  change = 77;
  // A failure writes nothing back.
  knobs(R"("status":60005)");
  EXPECT_EQ(logged([&] { return display().createXWSceneInfo(4, &scene, &change); }), 60005);
  EXPECT_TRUE(inLog("operation fail, retcode : 60005")) << log_;
  EXPECT_EQ(scene.udwID, 66u);
  EXPECT_EQ(change, 77u);
  listed.clear();
  EXPECT_EQ(display().getXWSceneCfgList(4, listed), 60005);
  EXPECT_TRUE(listed.empty());
  EXPECT_EQ(display().createXWSceneInfo(4, nullptr, &change), 102);
  EXPECT_EQ(display().createXWSceneInfo(4, &scene, nullptr), 102);
}

tagTALVEXXWScenePlan weekPlan() {
  tagTALVEXXWScenePlan plan{};
  plan.udwID = 3;
  plan.bEnable = 1;
  for (uint32_t d = 0; d < TALVEX_XW_SCENE_DAY_MAX; ++d) {
    plan.astPlans[d].udwDayOfWeek = d;
    plan.astPlans[d].udwTimeSectionNum = d == 2 ? 12 : 1;
    for (uint32_t k = 0; k < TALVEX_XW_SCENE_SECTION_MAX; ++k) {
      tagTALVEXXWSceneTimeSection &s = plan.astPlans[d].astTimeSection[k];
      std::snprintf(s.szBegin, sizeof s.szBegin, "%02u:00:00", k);
      std::snprintf(s.szEnd, sizeof s.szEnd, "%02u:59:59", k);
      s.udwSceneID = 10 * d + k;
    }
  }
  return plan;
}

// A day of the week plan as it goes out: its members, their order and types.
TEST_F(DisplayScenes, AWeekPlanDayCarriesEveryMember) {
  tagTALVEXXWScenePlan plan = weekPlan();
  uint32_t change = 0;
  ASSERT_EQ(dev().setXWScenePlan(4, &plan, &change), 0);
  cJSON *body = lastBody();
  char *day = cJSON_PrintUnformatted(cJSON_GetArrayItem(cJSON_GetObjectItem(body, "Plans"), 1));
  EXPECT_STREQ(day, R"({"DayOfWeek":1,"TimeSectionNum":1,)"
                    R"("TimeSection":[{"Begin":"00:00:00","End":"00:59:59","SceneID":10}]})");
  cJSON_free(day);
  std::string members;
  for (const cJSON *c = body->child; c != nullptr; c = c->next)
    members += std::string(c->string) + ",";
  EXPECT_EQ(members, "ID,Enable,Plans,");
  cJSON_Delete(body);
}

TEST_F(DisplayScenes, WeekPlanBothWays) {
  tagTALVEXXWScenePlan plan = weekPlan();
  uint32_t change = 0;
  ASSERT_EQ(dev().setXWScenePlan(4, &plan, &change), 0);
  EXPECT_NE(change, 0u);
  EXPECT_EQ(plan.astPlans[2].udwTimeSectionNum, 12u);  // the caller's count stays
  cJSON *body = lastBody();
  const cJSON *plans = cJSON_GetObjectItem(body, "Plans");
  ASSERT_EQ(cJSON_GetArraySize(plans), 8);
  const cJSON *day2 = cJSON_GetArrayItem(plans, 2);
  EXPECT_EQ(cJSON_GetObjectItem(day2, "TimeSectionNum")->valueint, 8);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(day2, "TimeSection")), 8);
  EXPECT_EQ(cJSON_GetObjectItem(body, "Enable")->valueint, 1);
  cJSON_Delete(body);

  tagTALVEXXWScenePlan back{};
  ASSERT_EQ(dev().getXWScenePlan(4, &back), 0);
  EXPECT_EQ(lastRequest(), "GET " + kWall + "/WeekPlan ");
  EXPECT_EQ(back.udwID, 3u);
  EXPECT_EQ(back.bEnable, 1);
  EXPECT_EQ(back.astPlans[2].udwTimeSectionNum, 8u);
  EXPECT_EQ(back.astPlans[7].astTimeSection[0].udwSceneID, 70u);
  EXPECT_STREQ(back.astPlans[2].astTimeSection[7].szEnd, "07:59:59");

  auto day = [](int dow, int sections, int count) {
    std::string s = R"({"DayOfWeek":)" + std::to_string(dow) + R"(,"TimeSectionNum":)" +
                    std::to_string(count) + R"(,"TimeSection":[)";
    for (int k = 0; k < sections; ++k) {
      s += (k ? "," : "") + std::string(R"({"Begin":"b","End":"e","SceneID":)") +
           std::to_string(k) + "}";
    }
    return s + "]}";
  };
  std::string ten;
  for (int d = 0; d < 10; ++d) ten += (d ? "," : "") + day(d, 1, 1);
  struct Case {
    std::string data;
    int rc;
    uint32_t day0Sections;
    uint32_t day1Dow;  // 99: left as it was
    const char *line;
  };
  const Case cases[] = {
      {R"({"ID":1,"Enable":1,"Plans":[)" + ten + "]}", 0, 1, 1, nullptr},
      {R"({"ID":1,"Enable":1,"Plans":[)" + day(0, 9, 9) + "]}", 0, 8, 99, nullptr},
      {R"({"ID":1,"Plans":[)" + day(0, 2, 2) + "," + day(1, 2, 0) + "]}", 11, 2, 1,
       "TimeSection Num is NULL"},
      {R"({"ID":1,"Plans":[{"DayOfWeek":0,"TimeSectionNum":1}]})", -1, 55, 99,
       "TimeSection is NULL"},
      {R"({"ID":1})", -1, 55, 99, "Plans is NULL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data.substr(0, 100));
    scenes(R"("canned":)" + c.data);
    tagTALVEXXWScenePlan p{};
    p.astPlans[0].udwTimeSectionNum = 55;
    p.astPlans[1].udwDayOfWeek = 99;
    p.astPlans[8 - 1].udwDayOfWeek = 99;
    EXPECT_EQ(logged([&] { return dev().getXWScenePlan(4, &p); }), c.rc);
    EXPECT_EQ(p.udwID, 1u);
    EXPECT_EQ(p.astPlans[0].udwTimeSectionNum, c.day0Sections);
    EXPECT_EQ(p.astPlans[1].udwDayOfWeek, c.day1Dow);
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
  }
}

TEST_F(DisplayScenes, WindowListAppends) {
  tagTALVEXXWSceneWndInfoList list;
  list.lstSceneWndInfo.emplace_back();
  EXPECT_EQ(logged([&] { return dev().getXWWndList(4, &list); }), 11);
  EXPECT_TRUE(inLog("SceneWindows Num is NULL"));
  uint32_t change = 0;
  for (const char *name : {"a", "b"}) {
    tagTALVEXXWSceneWndInfo w{};
    std::strcpy(w.szName, name);
    w.stArea = {{1, 2}, {3, 4}};
    w.udwZoomType = 6;
    ASSERT_EQ(dev().createXWWnd(4, &w, &change), 0);
  }
  ASSERT_EQ(dev().getXWWndList(4, &list), 0);
  EXPECT_EQ(lastRequest(), "GET " + kWall + "/Scenes/Windows ");
  ASSERT_EQ(list.lstSceneWndInfo.size(), 3u);
  EXPECT_STREQ(list.lstSceneWndInfo.back().szName, "b");
  EXPECT_EQ(list.lstSceneWndInfo.back().stArea.stBotRight.udwY, 4u);

  const std::string whole = R"({"ID":1,"Area":{"TopLeft":{},"BotRight":{}}})";
  struct Case {
    std::string data;
    int rc;
    size_t appended;
    const char *line;
  };
  const Case cases[] = {
      {R"({"Num":1,"SceneWindows":[)" + whole + "," + whole + "]}", 0, 2, nullptr},
      {R"({"Num":2,"SceneWindows":[)" + whole + R"(,{"ID":2,"Area":{"TopLeft":{}}}]})", -1, 1,
       "BotRight is NULL"},
      {R"({"Num":1,"SceneWindows":[{"ID":2,"Area":{}}]})", -1, 0, "TopLeft is NULL"},
      {R"({"Num":1,"SceneWindows":[{"ID":2}]})", -1, 0, "Area is NULL"},
      {R"({"Num":1})", -1, 0, "SceneWindows is NULL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    scenes(R"("canned":)" + c.data);
    tagTALVEXXWSceneWndInfoList l;
    EXPECT_EQ(logged([&] { return dev().getXWWndList(4, &l); }), c.rc);
    EXPECT_EQ(l.lstSceneWndInfo.size(), c.appended);
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
  }
}

}  // namespace
}  // namespace ns_RirIRE
