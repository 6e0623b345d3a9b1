// The current scene of a platform wall in full through the ZEZE device's
// slot against the simulated platform: the caller's room for each list, the
// group windows' own room, and every part a reply may lack.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/records/talvex_platform_wall_records.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class CurrentScene : public zeze_test::DisplayDeviceTest {
 protected:
  CurrentScene() { family_ = "platform_wall"; }
  void SetUp() override {
    DisplayDeviceTest::SetUp();
    resetRecords();
  }
  void resetRecords() {
    detail_ = {8, leds_, 8, windows_, 2, groups_, 8, videoIns_};
    groups_[0] = {};
    groups_[0].udwWindowNum = 4;
    groups_[0].pstWindows = groupWindows_;
  }
  void scene(const std::string &data) { state(R"("current_scene":{"3":)" + data + "}"); }

  tagTALVEXXWVirtualLEDInfo leds_[8] = {};
  tagstTALVEXXWSceneWindowInfo windows_[8] = {};
  tagstTALVEXXWGroupWindowInfo groups_[2] = {};
  tagstTALVEXXWSceneWindowInfo groupWindows_[4] = {};
  tagstTALVEXXWVideoInChannelInfo videoIns_[8] = {};
  tagstTALVEXXWSceneDetailInfo detail_{};
};

const char *kLed =
    R"({"ID":5,"Enable":1,"Type":2,"Area":{"TopLeft":{"X":1,"Y":2},"BottomRight":{"X":3,"Y":4}},)"
    R"("Background":{"Transparency":50,"Color":9},"FontInfo":{"Font":1,"ScrollSpeed":6},)"
    R"("Content":"Exit"})";
const char *kWindow = R"({"ID":11,"Name":"left","ZoomType":2,"SplitIndex":1,"Layer":3,)"
                      R"("AreaInfo":{"TopLeft":{"X":0,"Y":0},"BotRight":{"X":960,"Y":1080}}})";

TEST_F(CurrentScene, ReadsEveryPart) {
  scene(
      std::string(R"({"VirtualLEDNum":1,"WindowNum":2,"GroupWindowNum":1,"VideoInChannelNum":2,)") +
      R"("VirtualLEDInfoList":[)" + kLed + R"(],"SceneWindowInfoList":[)" + kWindow + "," +
      kWindow + R"(],"SceneGroupWindowInfoList":[{"GroupWindowID":7,"Status":1,)" +
      R"("GroupWindowNum ":3,"GroupWindowInfoList":[)" + kWindow + "," + kWindow + R"(]}],)" +
      R"("VideoInChannelInfoList":[{"WindowID":11,"VideoInSourceInfo":{"PaneID":2,)" +
      R"("VideoInChannelID":-1,"SessionType":4}},{"WindowID":12}]})");
  videoIns_[1].udwPaneID = 77;
  ASSERT_EQ(dev().getXWTVWallCurrentScene(3, &detail_), 0);
  EXPECT_EQ(lastRequest(), "GET /ZEZE/V1.0/System/Displayer/TVWalls/3/CurrentScene/DetailInfos ");
  EXPECT_EQ(detail_.udwVirtualLEDNum, 1u);
  EXPECT_EQ(detail_.udwWindowNum, 2u);
  EXPECT_EQ(detail_.udwGroupWindowNum, 1u);
  EXPECT_EQ(detail_.udwVideoInChannelNum, 2u);
  EXPECT_EQ(leds_[0].stArea.stBottomRight.udwY, 4u);
  EXPECT_EQ(leds_[0].stFontInfo.udwScrollSpeed, 6u);
  EXPECT_STREQ(leds_[0].szContent, "Exit");
  EXPECT_EQ(windows_[1].stArea.udwBottomRightX, 960u);
  EXPECT_EQ(windows_[1].udwZoomType, 2u);
  EXPECT_TRUE(groups_[0].bStatus);
  EXPECT_EQ(groups_[0].udwWindowNum, 2u);
  EXPECT_EQ(groupWindows_[1].udwLayer, 3u);
  EXPECT_EQ(groupWindows_[1].udwZoomType, 0u);  // not read for a group's window
  EXPECT_EQ(videoIns_[0].dwVideoInChannelID, -1);
  EXPECT_EQ(videoIns_[0].udwSessionType, 4u);
  EXPECT_EQ(videoIns_[1].udwWindowID, 12u);
  EXPECT_EQ(videoIns_[1].udwPaneID, 77u);
}

// Each member a value of its own, so that a member read into another's
// field, or not read, shows.
TEST_F(CurrentScene, EveryMemberLandsInItsField) {
  const std::string window =
      R"({"ID":21,"Status":22,"Name":"w","WindowType":23,"DecodeChlID":24,"SplitScreenMod":25,)"
      R"("ZoomType":26,"SplitIndex":27,"Layer":28,"Transparency":29,)"
      R"("AreaInfo":{"TopLeft":{"X":30,"Y":31},"BotRight":{"X":32,"Y":33}}})";
  scene(std::string(R"({"VirtualLEDNum":1,"WindowNum":1,"GroupWindowNum":1,)") +
        R"("VideoInChannelNum":1,"VirtualLEDInfoList":[{"ID":1,"Enable":2,"Type":3,)" +
        R"("Area":{"TopLeft":{"X":4,"Y":5},"BottomRight":{"X":6,"Y":7}},)" +
        R"("Background":{"Transparency":8,"Color":9},"FontInfo":{"Font":10,"Size":11,)" +
        R"("ReferFontSize":12,"Color":13,"Gap":14,"ReferFontGap":15,"LeftRightAlignment":16,)" +
        R"("UpDownAlignment":17,"ScrollType":18,"ScrollSpeed":19},"Content":"c"}],)" +
        R"("SceneWindowInfoList":[)" + window + R"(],"SceneGroupWindowInfoList":[)" +
        R"({"GroupWindowID":40,"Status":true,"SequenceID":41,"SequenceStatus":42,)" +
        R"("GroupWindowNum ":1,"GroupWindowInfoList":[)" + window + R"(]}],)" +
        R"("VideoInChannelInfoList":[{"WindowID":50,"SequenceID":51,"SequenceStatus":52,)" +
        R"("VideoInSourceInfo":{"PaneID":53,"VideoInChannelID":54,"StreamID":55,)" +
        R"("SessionID":56,"TransMode":57,"SessionType":58}}]})");
  ASSERT_EQ(dev().getXWTVWallCurrentScene(3, &detail_), 0);
  const tagTALVEXXWVirtualLEDInfo &l = leds_[0];
  const tagTALVEXXWLEDFontInfo &f = l.stFontInfo;
  const tagstTALVEXXWSceneWindowInfo &w = windows_[0], &g = groupWindows_[0];
  const tagstTALVEXXWVideoInChannelInfo &v = videoIns_[0];
  const uint32_t seen[] = {
      l.udwID, l.udwEnable, l.udwType, l.stArea.stTopLeft.udwX, l.stArea.stTopLeft.udwY,
      l.stArea.stBottomRight.udwX, l.stArea.stBottomRight.udwY, l.stBackground.udwTransparency,
      l.stBackground.udwColor, f.udwFont, f.udwSize, f.udwReferFontSize, f.udwColor, f.udwGap,
      f.udwReferFontGap, f.udwLeftRightAlignment, f.udwUpDownAlignment, f.udwScrollType,
      f.udwScrollSpeed,
      // the scene's window
      w.udwID, w.udwStatus, w.udwWindowType, w.udwDecodeChlID, w.udwSplitScreenMod, w.udwZoomType,
      w.udwSplitIndex, w.udwLayer, w.udwTransparency, w.stArea.udwTopLeftX, w.stArea.udwTopLeftY,
      w.stArea.udwBottomRightX, w.stArea.udwBottomRightY,
      // the group and its window (no zoom type or split index)
      groups_[0].udwGroupWindowID, groups_[0].udwSequenceID, groups_[0].udwSequenceStatus,
      groups_[0].udwWindowNum, g.udwID, g.udwStatus, g.udwWindowType, g.udwDecodeChlID,
      g.udwSplitScreenMod, g.udwZoomType, g.udwSplitIndex, g.udwLayer, g.udwTransparency,
      g.stArea.udwTopLeftX, g.stArea.udwBottomRightY,
      // the video input
      v.udwWindowID, v.udwSequenceID, v.udwSequenceStatus, v.udwPaneID,
      static_cast<uint32_t>(v.dwVideoInChannelID), v.udwStreamID, v.udwSessionID, v.udwTransMode,
      v.udwSessionType};
  const uint32_t want[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                           15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                           30, 31, 32, 33, 40, 41, 42, 1,  21, 22, 23, 24, 25, 0,
                           0,  28, 29, 30, 33, 50, 51, 52, 53, 54, 55, 56, 57, 58};
  ASSERT_EQ(std::size(seen), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(seen[i], want[i]) << "value " << i;
  EXPECT_STREQ(l.szContent, "c");
  EXPECT_STREQ(w.szName, "w");
  EXPECT_STREQ(g.szName, "w");
  EXPECT_TRUE(groups_[0].bStatus);
}

TEST_F(CurrentScene, RoomAndMissingParts) {
  struct Case {
    const char *name;
    std::string data;
    int rc;
    const char *line;
  } cases[] = {
      {"more windows than room", R"({"WindowNum":9,"VirtualLEDNum":1})", 130,
       "GetXWSceneInfo, Need more memory Parse response failed"},
      {"group needs more room",
       std::string(R"({"GroupWindowNum":1,"SceneGroupWindowInfoList":[{"GroupWindowNum ":5,)") +
           R"("GroupWindowInfoList":[]}]})",
       130, "getGroupSeqInfo, WindowNum: 4 < 5 "},
      {"no LED list", R"({"VirtualLEDNum":1})", 204, "GetXWSceneInfo, VirtualLEDInfoList is NULL"},
      {"LED without its font",
       R"({"VirtualLEDNum":1,"VirtualLEDInfoList":[{"Area":{"TopLeft":{},"BottomRight":{}},)"
       R"("Background":{}}]})",
       204, "GetXWSceneInfo, Parse response failed, retcode: 0 "},
      {"window without its area", R"({"WindowNum":1,"SceneWindowInfoList":[{"ID":1}]})", 204,
       "GetXWSceneInfo failed, area is null"},
      {"fewer windows than counted",
       std::string(R"({"WindowNum":2,"SceneWindowInfoList":[)") + kWindow + "]}", 204,
       "GetXWSceneInfo, Parse response failed, retcode: 0 "},
      {"group without its list",
       R"({"GroupWindowNum":1,"SceneGroupWindowInfoList":[{"GroupWindowNum ":1}]})", 204,
       "getGroupSeqInfo, GroupWindowInfoList is NULL"},
      {"count without the blank",
       std::string(R"({"GroupWindowNum":1,"SceneGroupWindowInfoList":[{"GroupWindowNum":3,)") +
           R"("GroupWindowInfoList":[)" + kWindow + "]}]}",
       0, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    resetRecords();
    scene(c.data);
    expectLogged([&] { return dev().getXWTVWallCurrentScene(3, &detail_); }, c.rc, c.line);
  }
  EXPECT_EQ(groups_[0].udwWindowNum, 0u);
  // Without the caller's arrays there is no room at all.
  tagstTALVEXXWSceneDetailInfo bare{5, nullptr, 5, nullptr, 5, nullptr, 5, nullptr};
  scene(R"({"VideoInChannelNum":1})");
  EXPECT_EQ(dev().getXWTVWallCurrentScene(3, &bare), 130);
  EXPECT_EQ(bare.udwVideoInChannelNum, 1u);
  EXPECT_EQ(bare.udwWindowNum, 0u);
  EXPECT_EQ(dev().getXWTVWallCurrentScene(3, nullptr), 102);
}

}  // namespace
}  // namespace ns_RirIRE
