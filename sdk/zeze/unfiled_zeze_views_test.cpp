// Saved views, view plans and sequence group windows through the ZEZE
// device's slots against the simulated platform: what each sends, every
// field read back, and the codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "sdk/records/talvex_platform_res_records.h"
#include "sdk/records/talvex_video_wall_records.h"
#include "sdk/zeze/unfiled_zeze_res_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

using zeze_test::Seen;

class PlatformViews : public zeze_test::PlatformResTest {};

tagstTALVEXViewInfo view(const char *name, int32_t resources) {
  tagstTALVEXViewInfo v{};
  std::snprintf(v.szName, sizeof v.szName, "%s", name);
  std::strcpy(v.szDesc, "lobby cameras");
  v.dwLayout = 4;
  v.dwResourceNum = resources;
  for (int32_t i = 0; i < std::min(resources, TALVEX_VIEW_RESOURCE_MAX); ++i) {
    v.astResource[i] = {i, 1, 100 + i, i % 2, -i};
  }
  return v;
}

std::unique_ptr<tagstTALVEXViewPlanInfo> plan(uint32_t mode, uint32_t num) {
  auto p = std::make_unique<tagstTALVEXViewPlanInfo>();
  p->dwID = 7;
  std::strcpy(p->szName, "rounds");
  std::strcpy(p->szDesc, "night");
  p->udwStatus = 1;
  p->udwMode = mode;
  p->udwNum = num;
  for (uint32_t i = 0; i < TALVEX_VIEW_PLAN_VIEW_MAX; ++i) {
    p->astViews[i].udwViewID = 1000 + i;
    p->astViews[i].udwInterval = 10 + i;
    std::snprintf(p->astViews[i].szStartTime, sizeof p->astViews[i].szStartTime, "%02u:00:00",
                  i % 24);
  }
  return p;
}

TEST_F(PlatformViews, RequestsBodiesAndCodes) {
  tagstTALVEXViewInfo v = view("front", 2);
  v.dwID = 5;
  uint32_t id = 0;
  tagstTALVEXBatchResultInfo entries[2] = {{3, -1, {}}, {4, -1, {}}};
  tagstTALVEXBatchDeleteList batch{2, entries};
  std::list<tagstTALVEXViewBasicInfo> views;
  std::list<tagstTALVEXResInfo> res;
  tagstTALVEXXWSceneWindowInfo windows[4] = {};
  tagstTALVEXXWGroupWindowInfo group{};
  group.udwWindowNum = 4;
  group.pstWindows = windows;
  auto interval = plan(0, 2);
  auto timetable = plan(1, 1);
  auto out = std::make_unique<tagstTALVEXViewPlanInfo>();
  uint32_t num = 0;
  std::list<tagstTALVEXViewPlanInfo> plans;
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *request;
  };
  const Op ops[] = {
      {"addView", [&] { return dev().addView(&v, &id); },
       R"(POST /ZEZE/V1.0/Manage/View {"Name":"front","Desc":"lobby cameras","Layout":4,)"
       R"("Resource":[{"WindowsIndex":0,"ResourceType":1,"ResourceID":100,"StreamIndex":0,)"
       R"("PresetID":0},{"WindowsIndex":1,"ResourceType":1,"ResourceID":101,"StreamIndex":1,)"
       R"("PresetID":-1}]})"},
      {"modifyView", [&] { return dev().modifyView(&v); },
       R"(PUT /ZEZE/V1.0/Manage/View {"ID":5,"Name":"front","Desc":"lobby cameras","Layout":4,)"
       R"("Resource":[{"WindowsIndex":0,"ResourceType":1,"ResourceID":100,"StreamIndex":0,)"
       R"("PresetID":0},{"WindowsIndex":1,"ResourceType":1,"ResourceID":101,"StreamIndex":1,)"
       R"("PresetID":-1}]})"},
      {"deleteView", [&] { return dev().deleteView(&batch); },
       R"(DELETE /ZEZE/V1.0/Manage/View {"ID":[3,4]})"},
      {"getViewList", [&] { return dev().getViewList(views); }, "GET /ZEZE/V1.0/Manage/View/ "},
      {"getViewResList", [&] { return dev().getViewResList(-2, res); },
       "GET /ZEZE/V1.0/Manage/View/-2 "},
      {"getGroupSeqInfo", [&] { return dev().getGroupSeqInfo(3, 9, &group); },
       "GET /ZEZE/V1.0/System/Displayer/TVWalls/3/Scenes/SequenceGroupWindows/9 "},
      {"setGroupSeqStatus", [&] { return dev().setGroupSeqStatus(3, 9, 2); },
       R"(PUT /ZEZE/V1.0/System/Displayer/TVWalls/3/Scenes/SequenceGroupWindows/9/Status {"Status":2})"},
      {"addViewPlan interval", [&] { return dev().addViewPlan(interval.get(), &id); },
       R"(POST /ZEZE/V1.0/Media/ViewPlans {"ID":7,"Name":"rounds","Desc":"night","Status":1,)"
       R"("Mode":0,"IntervalModeInfo":{"Num":2,"IntervalInfoList":[{"ViewID":1000,"Interval":10},)"
       R"({"ViewID":1001,"Interval":11}]}})"},
      {"modifyViewPlan time table", [&] { return dev().modifyViewPlan(4, timetable.get()); },
       R"(PUT /ZEZE/V1.0/Media/ViewPlans/4 {"ID":7,"Name":"rounds","Desc":"night","Status":1,)"
       R"("Mode":1,"TimeTableModeInfo":{"Num":1,"TimeTableInfoList":[{"ViewID":1000,)"
       R"("StartTime":"00:00:00"}]}})"},
      {"deleteViewPlan", [&] { return dev().deleteViewPlan(4); },
       "DELETE /ZEZE/V1.0/Media/ViewPlans/4 "},
      {"getViewPlan", [&] { return dev().getViewPlan(4, out.get()); },
       "GET /ZEZE/V1.0/Media/ViewPlans/4 "},
      {"getViewPlanList", [&] { return dev().getViewPlanList(&num, plans); },
       "GET /ZEZE/V1.0/Media/ViewPlans "},
      {"setViewPlanOperate", [&] { return dev().setViewPlanOperate(4, 3); },
       R"(PUT /ZEZE/V1.0/Media/ViewPlans/4/Operate {"Operation":3})"},
  };
  knobs(R"("status":60005)");
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 60005);
    EXPECT_EQ(lastRequest(), op.request);
    Seen s;
    probe_.last(s);
    // Every body goes out formatted.
    if (!s.body.empty()) {
      EXPECT_NE(s.body.find("\n\t"), std::string::npos);
    }
  }
}

TEST_F(PlatformViews, ViewsRoundTrip) {
  // Batch replies hold two results, however many IDs went out.
  state(R"("result_limit":2)");
  tagstTALVEXViewInfo first = view("front", 3);
  tagstTALVEXViewInfo second = view(std::string(300, 'n').c_str(), 0);
  uint32_t id1 = 0, id2 = 0;
  ASSERT_EQ(dev().addView(&first, &id1), 0);
  ASSERT_EQ(dev().addView(&second, &id2), 0);
  EXPECT_EQ(id1, 100u);
  EXPECT_EQ(id2, 101u);
  std::list<tagstTALVEXViewBasicInfo> views;
  ASSERT_EQ(dev().getViewList(views), 0);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views.front().dwID, 100);
  EXPECT_STREQ(views.front().szName, "front");
  EXPECT_STREQ(views.front().szDesc, "lobby cameras");
  EXPECT_EQ(views.front().dwLayout, 4);
  // The name was cut when it was sent and comes back as it went.
  EXPECT_EQ(std::string(views.back().szName), std::string(255, 'n'));
  std::list<tagstTALVEXResInfo> res;
  ASSERT_EQ(dev().getViewResList(100, res), 0);
  ASSERT_EQ(res.size(), 3u);
  int i = 0;
  for (const tagstTALVEXResInfo &r : res) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::memcmp(&r, &first.astResource[i], sizeof r), 0);
    ++i;
  }
  // A view claims more resources than the record holds: only those go out.
  tagstTALVEXViewInfo wide = view("wide", 1000);
  wide.dwID = 100;
  ASSERT_EQ(dev().modifyView(&wide), 0);
  res.clear();
  ASSERT_EQ(dev().getViewResList(100, res), 0);
  EXPECT_EQ(res.size(), static_cast<size_t>(TALVEX_VIEW_RESOURCE_MAX));
  EXPECT_EQ(res.back().dwResourceID, 100 + TALVEX_VIEW_RESOURCE_MAX - 1);
  // Results by index, bounded by the count sent and by "Result".
  tagstTALVEXBatchResultInfo entries[3] = {{100, -1, {}}, {555, -1, {}}, {101, -1, {}}};
  tagstTALVEXBatchDeleteList batch{3, entries};
  ASSERT_EQ(dev().deleteView(&batch), 0);
  EXPECT_EQ(entries[0].dwResultCode, 0);
  EXPECT_EQ(entries[1].dwResultCode, 40004);
  EXPECT_EQ(entries[2].dwResultCode, -1);
  EXPECT_EQ(entries[2].dwID, 101);
  // A result beyond the count sent is dropped.
  tagstTALVEXBatchDeleteList one{1, entries};
  entries[1].dwResultCode = -7;
  ASSERT_EQ(dev().deleteView(&one), 0);
  EXPECT_EQ(entries[1].dwResultCode, -7);
  tagstTALVEXBatchDeleteList negative{-3, entries};
  ASSERT_EQ(dev().deleteView(&negative), 0);
  EXPECT_EQ(lastRequest(), R"(DELETE /ZEZE/V1.0/Manage/View {"ID":[]})");
  EXPECT_EQ(entries[0].dwResultCode, 40004);
  knobs(R"("missing":["Result"])");
  expectLogged([&] { return dev().deleteView(&batch); }, 204,
               "(deleteView) DeleteView, Result Data is NULL");
  knobs(R"("missing":[])");
  const size_t before = sim_.requestCount();
  tagstTALVEXBatchDeleteList noArray{2, nullptr};
  EXPECT_EQ(dev().deleteView(&noArray), 102);
  EXPECT_EQ(dev().deleteView(nullptr), 102);
  EXPECT_EQ(dev().addView(nullptr, &id1), 102);
  EXPECT_EQ(dev().modifyView(nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(PlatformViews, ListCodes) {
  struct Code {
    const char *name, *knobs;
    int rc;
    const char *viewsLine, *resLine;
  } codes[] = {
      {"empty lists", R"("missing":[])", 205, "(getViewList) GetViewList, Get empty views list",
       "(getViewResList) GetViewResList, Get empty monitor resource list"},
      {"no arrays", R"("missing":["Views","Resource"])", 204,
       "(getViewList) GetViewList, View Data is NULL",
       "(getViewResList) GetViewResList, Monitor resource Data is NULL"}};
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(c.knobs);
    std::list<tagstTALVEXViewBasicInfo> views;
    std::list<tagstTALVEXResInfo> res;
    expectLogged([&] { return dev().getViewList(views); }, c.rc, c.viewsLine);
    expectLogged([&] { return dev().getViewResList(1, res); }, c.rc, c.resLine);
    EXPECT_TRUE(views.empty());
    EXPECT_TRUE(res.empty());
  }
}

TEST_F(PlatformViews, GroupWindowFillsEveryField) {
  tagstTALVEXXWSceneWindowInfo windows[8] = {};
  tagstTALVEXXWGroupWindowInfo g{};
  g.udwWindowNum = 8;
  g.pstWindows = windows;
  ASSERT_EQ(dev().setGroupSeqStatus(2, 6, 0), 0);
  ASSERT_EQ(dev().getGroupSeqInfo(2, 6, &g), 0);
  EXPECT_EQ(g.udwGroupWindowID, 6u);
  EXPECT_FALSE(g.bStatus);
  EXPECT_EQ(g.udwSequenceID, 12u);
  EXPECT_EQ(g.udwSequenceStatus, 2u);
  EXPECT_EQ(g.udwWindowNum, 2u);
  const tagstTALVEXXWSceneWindowInfo &w = windows[1];
  EXPECT_EQ(w.udwID, 2u);
  EXPECT_EQ(w.udwStatus, 0u);
  EXPECT_STREQ(w.szName, "right");
  EXPECT_EQ(w.udwWindowType, 1u);
  EXPECT_EQ(w.udwDecodeChlID, 32u);
  EXPECT_EQ(w.udwSplitScreenMod, 1u);
  EXPECT_EQ(w.udwZoomType, 0u);
  EXPECT_EQ(w.udwSplitIndex, 2u);
  EXPECT_EQ(w.udwLayer, 4u);
  EXPECT_EQ(w.udwTransparency, 100u);
  EXPECT_EQ(w.stArea.udwTopLeftX, 960u);
  EXPECT_EQ(w.stArea.udwTopLeftY, 0u);
  EXPECT_EQ(w.stArea.udwBottomRightX, 1920u);
  EXPECT_EQ(w.stArea.udwBottomRightY, 1080u);
  ASSERT_EQ(dev().setGroupSeqStatus(2, 6, 1), 0);
  ASSERT_EQ(dev().getGroupSeqInfo(2, 6, &g), 0);
  EXPECT_TRUE(g.bStatus);
  struct Code {
    const char *name, *knobs;
    uint32_t capacity;
    int rc;
    uint32_t windowNum;
    const char *line;
  } codes[] = {
      {"capacity short", R"("num_off":2)", 2, 130, 4, "getGroupSeqInfo, WindowNum: 2 < 4"},
      {"count above the list", R"("num_off":1)", 8, 0, 2, nullptr},
      {"count without its blank", R"("missing":["GroupWindowNum "])", 8, 205, 8,
       "getGroupSeqInfo, Get empty GroupWindowInfoList"},
      {"no list", R"("missing":["GroupWindowInfoList"])", 8, 204, 8,
       "getGroupSeqInfo, GroupWindowInfoList is NULL"},
      {"no area", R"("missing":["AreaInfo"])", 8, 204, 2,
       "getGroupSeqInfo failed, AreaInfo is null"},
      {"no top left", R"("missing":["TopLeft"])", 8, 204, 2,
       "pJsGroupWndInfo failed, top left is null"},
      {"no bottom right", R"("missing":["BotRight"])", 8, 204, 2,
       "pJsGroupWndInfo failed, BotRight is null"},
  };
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(R"("num_off":0,"missing":[])");
    knobs(c.knobs);
    tagstTALVEXXWGroupWindowInfo h{};
    h.udwWindowNum = c.capacity;
    h.pstWindows = windows;
    expectLogged([&] { return dev().getGroupSeqInfo(2, 6, &h); }, c.rc, c.line);
    EXPECT_EQ(h.udwWindowNum, c.windowNum);
  }
  const size_t before = sim_.requestCount();
  tagstTALVEXXWGroupWindowInfo noArray{};
  noArray.udwWindowNum = 3;
  EXPECT_EQ(dev().getGroupSeqInfo(2, 6, &noArray), 102);
  EXPECT_EQ(dev().getGroupSeqInfo(2, 6, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(PlatformViews, ViewPlansRoundTrip) {
  auto interval = plan(0, 3);
  auto timetable = plan(1, 2);
  auto other = plan(2, 1);
  uint32_t ids[3] = {};
  ASSERT_EQ(dev().addViewPlan(interval.get(), &ids[0]), 0);
  ASSERT_EQ(dev().addViewPlan(timetable.get(), &ids[1]), 0);
  ASSERT_EQ(dev().addViewPlan(other.get(), &ids[2]), 0);
  EXPECT_EQ(ids[0], 100u);
  EXPECT_EQ(ids[2], 102u);
  auto back = std::make_unique<tagstTALVEXViewPlanInfo>();
  ASSERT_EQ(dev().getViewPlan(ids[0], back.get()), 0);
  EXPECT_EQ(back->dwID, 100);
  EXPECT_STREQ(back->szName, "rounds");
  EXPECT_STREQ(back->szDesc, "night");
  EXPECT_EQ(back->udwStatus, 1u);
  EXPECT_EQ(back->udwMode, 0u);
  EXPECT_EQ(back->udwNum, 3u);
  EXPECT_EQ(back->astViews[2].udwViewID, 1002u);
  EXPECT_EQ(back->astViews[2].udwInterval, 12u);
  // The interval mode leaves the start times alone.
  EXPECT_STREQ(back->astViews[2].szStartTime, "");
  std::memset(back.get(), 0, sizeof *back);
  ASSERT_EQ(dev().getViewPlan(ids[1], back.get()), 0);
  EXPECT_EQ(back->udwMode, 1u);
  EXPECT_EQ(back->udwNum, 2u);
  EXPECT_EQ(back->astViews[1].udwViewID, 1001u);
  EXPECT_STREQ(back->astViews[1].szStartTime, "01:00:00");
  EXPECT_EQ(back->astViews[1].udwInterval, 0u);
  // A mode of neither kind reads the basic fields only.
  std::memset(back.get(), 0, sizeof *back);
  expectLogged([&] { return dev().getViewPlan(ids[2], back.get()); }, 0,
               "getViewPlan, udwPlanMode Invailed");
  EXPECT_EQ(back->udwMode, 2u);
  EXPECT_STREQ(back->szName, "rounds");
  EXPECT_EQ(back->udwNum, 0u);
  EXPECT_EQ(stateOf("view_plans").find("ModeInfo\":{\"Num\":1"), std::string::npos);
  // A time table of 2000 views sends its number and the 1024 the record holds.
  auto huge = plan(1, 2000);
  ASSERT_EQ(dev().modifyViewPlan(ids[1], huge.get()), 0);
  std::memset(back.get(), 0, sizeof *back);
  ASSERT_EQ(dev().getViewPlan(ids[1], back.get()), 0);
  EXPECT_EQ(back->udwNum, 2000u);
  EXPECT_EQ(back->astViews[1023].udwViewID, 1000u + 1023u);
  uint32_t num = 0;
  std::list<tagstTALVEXViewPlanInfo> plans;
  ASSERT_EQ(dev().getViewPlanList(&num, plans), 0);
  EXPECT_EQ(num, 3u);
  ASSERT_EQ(plans.size(), 3u);
  EXPECT_EQ(plans.front().astViews[0].udwInterval, 10u);
  EXPECT_EQ(plans.back().udwMode, 2u);
  ASSERT_EQ(dev().setViewPlanOperate(ids[0], 5), 0);
  EXPECT_EQ(stateOf("plan_ops"), R"({"100":5})");
  ASSERT_EQ(dev().deleteViewPlan(ids[2]), 0);
  EXPECT_EQ(dev().getViewPlan(ids[2], back.get()), 40004);
  // A count above the plans there appends those and ends with 204.
  knobs(R"("num_off":1)");
  plans.clear();
  expectLogged([&] { return dev().getViewPlanList(&num, plans); }, 204,
               "getSequencePlanList,pJsScenesPlansArray Data is NULL");
  EXPECT_EQ(num, 3u);
  EXPECT_EQ(plans.size(), 2u);
  struct Code {
    const char *name, *knobs;
    int rc;
    const char *line;
  } codes[] = {{"Num 0", R"("num_off":-2)", 205, "(getViewPlanList) getSequencePlanList  FAIL "},
               {"no list", R"("num_off":0,"missing":["ViewPlanList"])", 204,
                "getSequencePlanList, Data is NULL"}};
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(c.knobs);
    plans.clear();
    expectLogged([&] { return dev().getViewPlanList(&num, plans); }, c.rc, c.line);
    EXPECT_TRUE(plans.empty());
  }
  const size_t before = sim_.requestCount();
  EXPECT_EQ(dev().getViewPlanList(nullptr, plans), 102);
  EXPECT_EQ(dev().getViewPlan(1, nullptr), 102);
  EXPECT_EQ(dev().addViewPlan(nullptr, &num), 102);
  EXPECT_EQ(dev().modifyViewPlan(1, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

}  // namespace
}  // namespace ns_RirIRE
