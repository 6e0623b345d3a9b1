// Bindings read back, listed and deleted, and a wall's sequences run,
// through the ZEZE device's slots against the simulated decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/records/talvex_display_records.h"
#include "sdk/zeze/display_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class DisplayBinds : public zeze_test::DisplayTest {};

tagTALVEXXWVideoInSource camera(uint32_t channel, bool login) {
  tagTALVEXXWVideoInSource s{};
  s.udwVideoInChannelID = channel;
  std::strcpy(s.szURL, "rtsp://10.0.0.9:554/main");
  s.udwStreamID = 1;
  s.bHasCredential = login;
  std::strcpy(s.szLoginName, "viewer");
  std::strcpy(s.szPIN, "p1n-s3cret");
  s.udwType = 2;
  return s;
}

TEST_F(DisplayBinds, LiveBindingsReadBackListedAndDeleted) {
  uint32_t change = 0;
  for (uint32_t pane = 1; pane <= 2; ++pane) {
    tagTALVEXXWDisplayerID where{1, 2, pane};
    tagTALVEXXWVideoSource vs{};
    vs.stVideoInSource = camera(10 + pane, pane == 1);
    ASSERT_EQ(dev().createXWLiveBind(&where, &vs, &change), 0);
  }
  tagTALVEXXWDisplayerID pane{1, 2, 1};
  tagTALVEXXWVideoSource back{};
  back.stDisplayerID.udwTVWallID = 55;
  std::strcpy(back.stVideoInSource.szPIN, "caller's");
  ASSERT_EQ(dev().getXWLiveBindVideoSource(&pane, &back), 0);
  EXPECT_EQ(back.stDisplayerID.udwTVWallID, 55u);
  EXPECT_EQ(back.stDisplayerID.udwWndID, 2u);
  EXPECT_EQ(back.stDisplayerID.udwPaneID, 1u);
  EXPECT_EQ(back.stVideoInSource.udwVideoInChannelID, 11u);
  // The decoder hands the login back scrambled; it reads as sent.
  EXPECT_STREQ(back.stVideoInSource.szLoginName, "viewer");
  EXPECT_STREQ(back.stVideoInSource.szPIN, "p1n-s3cret");

  tagTALVEXXWVideoSourceList list;
  ASSERT_EQ(dev().getXWLiveBindList(1, &list), 0);
  ASSERT_EQ(list.lstVideoSource.size(), 2u);
  EXPECT_EQ(list.lstVideoSource.back().stDisplayerID.udwPaneID, 2u);
  EXPECT_STREQ(list.lstVideoSource.back().stVideoInSource.szLoginName, "");
  EXPECT_STREQ(list.lstVideoSource.back().stVideoInSource.szPIN, "");

  ASSERT_EQ(dev().deleteXWLiveBind(&pane, &change), 0);
  EXPECT_EQ(lastRequest(),
            "DELETE /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/1/LiveBind ");
  EXPECT_EQ(change, 103u);
  EXPECT_EQ(dev().getXWLiveBindVideoSource(&pane, &back), 40004);
}

TEST_F(DisplayBinds, SequenceBindingsAndControl) {
  auto seq = std::make_unique<tagTALVEXXWSequenceSourceList>();
  *seq = {};
  seq->udwWindowID = 4;
  seq->udwVideoInSourceNum = 2;
  seq->astVideoInSourceList[0] = {10, 1, camera(1, true)};
  seq->astVideoInSourceList[1] = {20, 0, camera(2, false)};
  uint32_t change = 0;
  ASSERT_EQ(dev().createXWSeqBind(1, seq.get(), &change), 0);

  auto back = std::make_unique<tagTALVEXXWSequenceSourceList>();
  *back = {};
  back->udwWindowID = 4;
  ASSERT_EQ(dev().getXWSeqBindVideoSource(1, back.get()), 0);
  EXPECT_EQ(back->udwVideoInSourceNum, 2u);
  EXPECT_EQ(back->astVideoInSourceList[0].udwSequenceInterval, 10u);
  EXPECT_STREQ(back->astVideoInSourceList[0].stVideoInSource.szPIN, "p1n-s3cret");
  EXPECT_EQ(back->astVideoInSourceList[1].stVideoInSource.udwVideoInChannelID, 2u);

  ASSERT_EQ(dev().modifyXWSeqInterval(1, 4, 45), 0);
  EXPECT_EQ(lastRequest(),
            "PUT /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/ModifySequenceInterval "
            R"({"WindowID":4,"SequenceInterval":45})");
  tagTALVEXXWSequenceBindList binds;
  ASSERT_EQ(dev().getXWSeqBindList(1, &binds), 0);
  ASSERT_EQ(binds.lstSequenceSourceList.size(), 1u);
  EXPECT_EQ(binds.lstSequenceSourceList.front().astVideoInSourceList[1].udwSequenceInterval, 45u);

  tagTALVEXXWSequenceStatusList status;
  EXPECT_EQ(logged([&] { return dev().getXWSeqStatusList(1, &status); }), 11);
  EXPECT_TRUE(inLog("SequenceList Num is NULL"));
  ASSERT_EQ(dev().ctrlXWSequence(1, 4, 2), 0);
  ASSERT_EQ(dev().getXWSeqStatusList(1, &status), 0);
  ASSERT_EQ(status.lstSequenceStatus.size(), 1u);
  EXPECT_EQ(status.lstSequenceStatus.front().udwWindowID, 4u);
  EXPECT_EQ(status.lstSequenceStatus.front().udwStatus, 2u);

  ASSERT_EQ(dev().deleteXWSeqBind(1, 4, &change), 0);
  EXPECT_EQ(lastRequest(),
            "DELETE /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/4/SequenceBind ");
  EXPECT_EQ(logged([&] { return dev().getXWSeqBindList(1, &binds); }), 11);
  EXPECT_TRUE(inLog("findXWSequenceBind fail, SequenceList Num is NULL"));
}

TEST_F(DisplayBinds, CommandBodies) {
  tagTALVEXXWSplitScreenZoom zoom{-1, 3};
  ASSERT_EQ(dev().setXWSplitScreen(2, 5, &zoom), 0);
  EXPECT_EQ(lastRequest(),
            "PUT /ZEZE/V1.0/System/Displayer/TVWalls/2/Scenes/Windows/5/SplitScreenZoom "
            R"({"OperatedMode":-1,"SplitScreenIndex":3})");
  ASSERT_EQ(dev().modifyXWWndNameDisplay(2, 1), 0);
  EXPECT_EQ(
      modelOf("commands"),
      R"({"split_screen":{"OperatedMode":-1,"SplitScreenIndex":3},"name_display":{"DisplayType":1}})");
  // The two one-line bodies are sent unformatted.
  zeze_test::Seen s;
  probe_.last(s);
  EXPECT_EQ(s.body, R"({"DisplayType":1})");
}

// Replies as the device may shape them: missing members, counts and limits.
TEST_F(DisplayBinds, ReplyShapes) {
  std::string many = R"({"WindowID":4,"VideoInSourceList":[)";
  for (int i = 0; i < 130; ++i)
    many += std::string(i ? "," : "") + R"({"Preset":)" + std::to_string(i) + "}";
  many += "]}";
  struct Case {
    const char *what;
    std::string data;
    std::function<int()> call;
    int rc;
    const char *line;
  };
  tagTALVEXXWVideoSourceList lives;
  tagTALVEXXWSequenceBindList binds;
  auto one = std::make_unique<tagTALVEXXWSequenceSourceList>();
  *one = {};
  tagTALVEXXWSequenceStatusList status;
  const Case cases[] = {
      {"second live binding without its source",
       R"({"LiveBindInfos":[{"WindowID":1,"PaneID":1,"VideoInSource":{}},{"WindowID":1}]})",
       [&] { return dev().getXWLiveBindList(1, &lives); }, -1, "VideoInSource is NULL"},
      {"no live bindings array", R"({"Num":1})", [&] { return dev().getXWLiveBindList(1, &lives); },
       -1, "LiveBindInfos is NULL"},
      {"130 sources", many, [&] { return dev().getXWSeqBindVideoSource(1, one.get()); }, 0,
       nullptr},
      {"sequence bindings counted none",
       R"({"Num":0,"SequenceBindInfos":[{"VideoInSourceList":[]}]})",
       [&] { return dev().getXWSeqBindList(1, &binds); }, 11, "SequenceList Num is NULL"},
      {"two bindings counted one",
       R"({"Num":1,"SequenceBindInfos":[{"VideoInSourceList":[{"Preset":7}]},{"VideoInSourceList":[{}]}]})",
       [&] { return dev().getXWSeqBindList(1, &binds); }, 0, nullptr},
      {"statuses, one without its status",
       R"({"Num":3,"SequenceList":[{"WindowID":1,"Status":2},{"WindowID":2},{"Status":1}]})",
       [&] { return dev().getXWSeqStatusList(1, &status); }, 0, nullptr},
  };
  // The replies come from a wall whose GETs the knobs leave alone: the model
  // answers them as set here.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    model(R"("canned":)" + c.data);
    EXPECT_EQ(logged(c.call), c.rc);
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
  }
  EXPECT_EQ(lives.lstVideoSource.size(), 1u);
  EXPECT_EQ(one->udwVideoInSourceNum, 128u);
  EXPECT_EQ(one->astVideoInSourceList[127].udwPreset, 127u);
  ASSERT_EQ(binds.lstSequenceSourceList.size(), 2u);
  EXPECT_EQ(binds.lstSequenceSourceList.back().astVideoInSourceList[0].udwPreset, 0u);
  ASSERT_EQ(status.lstSequenceStatus.size(), 3u);
  EXPECT_EQ(std::next(status.lstSequenceStatus.begin())->udwStatus, 0u);
}

}  // namespace
}  // namespace ns_RirIRE
