/*
 * Pins down three parts of the recordings screen's fisheye handling without any widget: the step a
 * pane takes on a tick, the change of a bowl flag, and the frames of the mode's tools. The tick
 * cases are written as strings of letters, which fishEyeTickOf turns into an input struct before
 * the call, and the resulting step is compared field by field. The tests share no state, so each
 * can run alone and in any order.
 */
#include "app/playback/zq_recordings_screen_fisheye.h"

#include <gtest/gtest.h>

namespace {

using namespace zq_playback;

// A tick's input from its letters: F full screen, M fisheye mode, S the
// channel supports fisheye, N its stream is not fisheye, H the head bar's
// and C the pane's full-screen button shown, L landscape, s selected, e
// enabled.
ZQRecordFishEyeTickInput fishEyeTickOf(const std::string &flags) {
  // The search is case-sensitive, so S and s set different fields: "SLs" gives supportsFishEye,
  // landscape and selected. Letter order has no effect, and a letter without a line below is
  // ignored without a failure.
  auto has = [&flags](char c) { return flags.find(c) != std::string::npos; };
  ZQRecordFishEyeTickInput in;
  in.fullScreen = has('F');
  in.fishEyeMode = has('M');
  in.supportsFishEye = has('S');
  in.notFishEyeStream = has('N');
  in.headFullScreenShown = has('H');
  in.cellFullScreenShown = has('C');
  in.landscape = has('L');
  in.selected = has('s');
  in.enabled = has('e');
  return in;
}

TEST(RecordingsScreenFishEye, EachTickSaysWhichFisheyeButtonAPaneShows) {
  struct Step {
    // Three outcomes: true, false or empty. The table expects empty just for panes that are not
    // selected while in landscape or in the fisheye mode; the unselected pane of the first
    // portrait case still yields false.
    std::optional<bool> head;
    bool cell, guide, follow, notFishEye;
  };
  struct Case {
    const char *what;
    const char *flags;
    Step step;
  };
  const Case cases[] = {
      {"portrait: every pane its own", "S", {false, true, true, false, false}},
      {"portrait, selected", "Sse", {false, true, true, false, false}},
      {"portrait, the pane's full-screen button up", "SCse", {false, false, true, false, false}},
      {"landscape, the head bar's full-screen button", "SHLse", {false, false, true, false, false}},
      {"landscape, enabled selected pane", "SLse", {true, false, true, false, false}},
      {"landscape, selected pane not enabled", "SLs", {false, false, true, false, false}},
      {"landscape, another pane", "SLe", {std::nullopt, false, true, false, false}},
      {"no fisheye channel, selected", "se", {false, false, false, false, false}},
      {"no fisheye channel, another pane", "Le", {std::nullopt, false, false, false, false}},
      {"full screen", "FSse", {false, false, false, false, false}},
      {"the mode, selected pane", "MSse", {false, false, false, true, false}},
      {"the mode, another pane", "MSe", {std::nullopt, false, false, false, false}},
      {"the mode, the selected stream not fisheye", "MNLse", {false, false, false, true, true}},
      {"the mode, another stream not fisheye", "MNe", {std::nullopt, false, false, false, false}},
  };
  for (const Case &c : cases) {
    const ZQRecordFishEyeTickStep s = zqRecordFishEyeTick(fishEyeTickOf(c.flags));
    // An empty optional is not equal to one holding false, so this also tells "no answer" from a
    // hidden button.
    EXPECT_EQ(s.headButton, c.step.head) << c.what;
    EXPECT_EQ(s.cellButton, c.step.cell) << c.what;
    EXPECT_EQ(s.offerGuide, c.step.guide) << c.what;
    EXPECT_EQ(s.followPane, c.step.follow) << c.what;
    EXPECT_EQ(s.streamNotFishEye, c.step.notFishEye) << c.what;
  }
}

TEST(RecordingsScreenFishEye, OnlyTheUndewarpedCircleIsDrawnAsABowl) {
  struct Case {
    int64_t playModel;
    const char *flag;
    // Empty when the flag already fits the mode: mode 0 with "false" expects "true", but with
    // "true" it expects no change.
    std::optional<std::string> next;
  };
  const Case cases[] = {
      {0, "false", "true"},        {0, "true", std::nullopt},  {1, "true", "false"},
      {2, "true", "false"},        {4, "false", std::nullopt}, {9, "true", "false"},
      {10, "false", std::nullopt},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqRecordFishEyeBowlChange(c.playModel, c.flag), c.next)
        << "mode " << c.playModel << " flag " << c.flag;
}

TEST(RecordingsScreenFishEye, TheModesToolsStandInTheirSlots) {
  EXPECT_EQ(zqRecordFishEyeButtonSide(844), 76);
  EXPECT_EQ(zqRecordFishEyeButtonSide(480), 69);
  // A 390-point phone: quarters of 97.5 with 70-wide tools; 320 x 480: 49.
  EXPECT_EQ(zqRecordFishEyeBottomSlot(0, 390, 844), (ZQRecordingsRect{13.75, 0, 70, 57}));
  // Slot 3 starts at 3 x 97.5 = 292.5, and half of the spare 27.5 centres the tool: 292.5 + 13.75
  // = 306.25.
  EXPECT_EQ(zqRecordFishEyeBottomSlot(3, 390, 844), (ZQRecordingsRect{306.25, 0, 70, 57}));
  EXPECT_EQ(zqRecordFishEyeBottomSlot(1, 320, 480), (ZQRecordingsRect{95.5, 0, 49, 57}));
  // The short side counts, whichever way the screen stands.
  EXPECT_EQ(zqRecordFishEyeBottomSlot(2, 844, 390), zqRecordFishEyeBottomSlot(2, 390, 844));
  // The column is centred on the height: (390 - 152) / 2 = 119.
  EXPECT_EQ(zqRecordFishEyeLeftColumnFrame(true, 390), (ZQRecordingsRect{44, 119, 60, 152}));
  EXPECT_EQ(zqRecordFishEyeLeftColumnFrame(false, 375), (ZQRecordingsRect{0, 111.5, 60, 152}));
  for (int i = 0; i < 3; ++i) {
    // Slots are 44 high and 10 apart, so the third ends at 108 + 44 = 152, the column's height.
    // The factor is 54.0 because an int variable inside braces would be a narrowing conversion to
    // double.
    EXPECT_EQ(zqRecordFishEyeColumnSlot(i, true), (ZQRecordingsRect{16, 54.0 * i, 44, 44}));
    EXPECT_EQ(zqRecordFishEyeColumnSlot(i, false), (ZQRecordingsRect{0, 54.0 * i, 44, 44}));
  }
  EXPECT_EQ(zqRecordFishEyeHeadSoundFrame(756, 64), (ZQRecordingsRect{712, 20, 44, 44}));
}

}  // namespace
