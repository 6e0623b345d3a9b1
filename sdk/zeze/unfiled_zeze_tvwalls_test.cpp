// A platform's TV walls through the ZEZE manager against the simulated
// platform: the wall body, the reader of the platform's wall objects and its
// bounds, and the codes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/records/talvex_display_records.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

const std::string kManage = "/ZEZE/V1.0/Manage/TVWalls";

class PlatformTvWalls : public zeze_test::DisplayDeviceTest {
 protected:
  PlatformTvWalls() { family_ = "platform_wall"; }
  void SetUp() override {
    DisplayDeviceTest::SetUp();
    unf_.init(&cache_);
    unf_.setLoginInfo(sim_.loginInfo());
  }
  // The platform family itself: the manager asks it only when the decoder's
  // own wall resources fail.
  CUnfiledZEZE &platform() { return unf_; }
  CUnfiledZEZE unf_;
};

std::string items(int n, const char *fmt) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    char one[128];
    std::snprintf(one, sizeof one, fmt, i, 10 + i);
    out += std::string(i ? "," : "") + one;
  }
  return out;
}

TEST_F(PlatformTvWalls, CreateReadModify) {
  auto wall = std::make_unique<tagTALVEXXWTVWallCfg>();
  std::memset(wall.get(), 0, sizeof *wall);
  std::strcpy(wall->szName, "hall");
  wall->udwTvwallType = 2;
  wall->dwADUDeviceID = -4;
  wall->udwFormat = 14;
  wall->udwRowScreenNum = 2;
  wall->udwColumnScreenNum = 3;
  wall->stLEDResolution = {1920, 1080};
  wall->udwFormatSpecNum = 1;
  wall->astFormatSpec[0].udwScreenID = 5;
  wall->astFormatSpec[0].udwFormat = 22;
  wall->udwVideoOutInfosNum = 70;
  for (uint32_t i = 0; i < 64; ++i) wall->astVideoOutInfos[i] = {i, 100 + i};
  ASSERT_EQ(platform().createXWTVWallCfg(wall.get()), 0);
  EXPECT_EQ(wall->udwID, 700u);
  zeze_test::Seen seen;
  probe_.last(seen);
  EXPECT_EQ(seen.method + " " + seen.target, "POST " + kManage);
  EXPECT_EQ(seen.members(),
            "Name,TvwallType,ADUDeviceID,Format,RowScreenNums,ColumnScreenNums,SpecialFormatsNums,"
            "LEDResolution,SpecialLEDResolutionNums,SpecialLEDResolution,SpecialFormats,"
            "VideoOutInfosNums,VideoOutInfos");
  EXPECT_EQ(cJSON_GetObjectItem(seen.doc, "VideoOutInfosNums")->valueint, 70);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(seen.doc, "VideoOutInfos")), 64);
  EXPECT_EQ(cJSON_GetObjectItem(seen.doc, "ADUDeviceID")->valueint, -4);

  // The platform answers the wall as sent: 70 outputs claimed, 64 listed, so
  // the count is cut to the record's 64.
  auto back = std::make_unique<tagTALVEXXWTVWallCfg>();
  std::memset(back.get(), 0, sizeof *back);
  ASSERT_EQ(platform().getXWTVWallCfg(700, back.get()), 0);
  EXPECT_EQ(lastRequest(), "GET " + kManage + "/700 ");
  EXPECT_EQ(back->udwID, 700u);
  EXPECT_STREQ(back->szName, "hall");
  EXPECT_EQ(back->dwADUDeviceID, -4);
  EXPECT_EQ(back->udwFormat, 14u);
  EXPECT_EQ(back->stLEDResolution.udwHeight, 1080u);
  EXPECT_EQ(back->udwFormatSpecNum, 1u);
  EXPECT_EQ(back->astFormatSpec[0].udwFormat, 22u);
  EXPECT_EQ(back->udwVideoOutInfosNum, 64u);
  EXPECT_EQ(back->astVideoOutInfos[63].udwVideoOutID, 163u);

  wall->udwRowScreenNum = 4;
  ASSERT_EQ(platform().modifyXWTVWallCfg(700, wall.get()), 0);
  EXPECT_EQ(lastRequest().rfind("PUT " + kManage + "/700 ", 0), 0u);
  auto list = std::make_unique<tagTALVEXXWTVWallCfgList>();
  ASSERT_EQ(platform().getXWTVWallCfgList(list.get()), 0);
  ASSERT_EQ(list->lstTVWallCfg.size(), 1u);
  EXPECT_EQ(list->lstTVWallCfg.front().udwRowScreenNum, 4u);
}

TEST_F(PlatformTvWalls, ReaderBounds) {
  struct Case {
    const char *name;
    std::string wall;
    int rc;
    uint32_t specs;
  } cases[] = {
      {"40 of 40 special formats",
       R"({"TVWallID":1,"SpecialFormatsNums":40,"SpecialFormats":[)" +
           items(40, R"({"ScreenIndex":%d,"Format":%d})") + "]}",
       0, 32},
      {"5 of 10",
       R"({"TVWallID":1,"SpecialFormatsNums":5,"SpecialFormats":[)" +
           items(10, R"({"ScreenIndex":%d,"Format":%d})") + "]}",
       0, 5},
      {"no count",
       R"({"TVWallID":1,"SpecialFormats":[)" + items(10, R"({"ScreenIndex":%d,"Format":%d})") +
           "]}",
       0, 0},
      {"outputs claimed, none listed", R"({"TVWallID":1,"VideoOutInfosNums":2})", -1, 0},
      {"no outputs", R"({"TVWallID":1,"VideoOutInfosNums":0})", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(R"("walls":[)" + c.wall + "]");
    auto w = std::make_unique<tagTALVEXXWTVWallCfg>();
    std::memset(w.get(), 0, sizeof *w);
    EXPECT_EQ(platform().getXWTVWallCfg(1, w.get()), c.rc);
    EXPECT_EQ(w->udwFormatSpecNum, c.specs);
  }
  // Outputs counted beyond those listed are not counted.
  state(R"("walls":[{"TVWallID":1,"VideoOutInfosNums":3,"VideoOutInfos":[)"
        R"({"ScreenIndex":1,"VideoOutID":9}]}])");
  auto outs = std::make_unique<tagTALVEXXWTVWallCfg>();
  std::memset(outs.get(), 0, sizeof *outs);
  ASSERT_EQ(platform().getXWTVWallCfg(1, outs.get()), 0);
  EXPECT_EQ(outs->udwVideoOutInfosNum, 1u);
  EXPECT_EQ(outs->astVideoOutInfos[0].udwVideoOutID, 9u);
  // A count above the walls listed appends those listed and fails.
  state(R"("walls":[{"TVWallID":1},{"TVWallID":2}])");
  knobs(R"("num_off":1)");
  auto list = std::make_unique<tagTALVEXXWTVWallCfgList>();
  expectLogged([&] { return platform().getXWTVWallCfgList(list.get()); }, 101,
               "GetTVWallCfgList failed, parse TVWall cfg failed, retcode: 101");
  EXPECT_EQ(list->lstTVWallCfg.size(), 2u);
  knobs(R"("missing":["TVWalls"])");
  expectLogged([&] { return platform().getXWTVWallCfgList(list.get()); }, 204,
               "GetTVWallCfgList failed, TVWalls is NULL");
  knobs("");
  state(R"("walls":[])");
  list->lstTVWallCfg.clear();
  EXPECT_EQ(platform().getXWTVWallCfgList(list.get()), 0);
  EXPECT_TRUE(list->lstTVWallCfg.empty());
}

}  // namespace
}  // namespace ns_RirIRE
