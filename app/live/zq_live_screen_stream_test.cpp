#include "app/live/zq_live_screen_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "app/kit/zq_kit_palette.h"

namespace {

using zq_live::ZQLiveRect;
using zq_live::ZQLiveStreamOptionsMode;

// The frames are fractions of the screen's width.
testing::AssertionResult nearRect(const ZQLiveRect &a, const ZQLiveRect &b) {
  const auto near = [](double x, double y) { return std::abs(x - y) < 1e-9; };
  if (near(a.x, b.x) && near(a.y, b.y) && near(a.width, b.width) && near(a.height, b.height))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << a << " is not " << b;
}

TEST(LiveScreenStream, ModeOfALayoutPass) {
  EXPECT_EQ(zq_live::zqLiveStreamOptionsMode(true, false, true),
            ZQLiveStreamOptionsMode::PortraitLong);
  EXPECT_EQ(zq_live::zqLiveStreamOptionsMode(true, false, false),
            ZQLiveStreamOptionsMode::PortraitOther);
  EXPECT_EQ(zq_live::zqLiveStreamOptionsMode(false, false, true),
            ZQLiveStreamOptionsMode::Landscape);
  EXPECT_EQ(zq_live::zqLiveStreamOptionsMode(false, true, false),
            ZQLiveStreamOptionsMode::FullScreen);
}

TEST(LiveScreenStream, OptionFramesPerMode) {
  struct Case {
    ZQLiveStreamOptionsMode mode;
    double w, h;
    ZQLiveRect container;
    std::array<ZQLiveRect, 4> options;
    double alpha;
  } cases[] = {
      {ZQLiveStreamOptionsMode::PortraitLong,
       400,
       844,
       {0, 0, 440, 45},
       {ZQLiveRect{20, 0, 120, 45}, {140, 0, 120, 45}, {260, 0, 54.5, 45}, {325.5, 0, 54.5, 45}},
       1},
      // The user-defined option overlaps the right part of the third row.
      {ZQLiveStreamOptionsMode::PortraitOther,
       375,
       600,
       {0, 0, 72, 109},
       {ZQLiveRect{0, 0, 48, 34}, {0, 34, 48, 34}, {0, 68, 48, 34}, {30, 68, 48, 34}},
       1},
      {ZQLiveStreamOptionsMode::Landscape,
       844,
       390,
       {964, 0, 120, 390},
       {ZQLiveRect{0, 105, 120, 15}, {0, 160, 120, 15}, {0, 215, 120, 15}, {0, 270, 120, 15}},
       0.9},
      {ZQLiveStreamOptionsMode::FullScreen,
       390,
       844,
       {310, 644 * 2 / 3.0, 80, 200},
       {ZQLiveRect{0, 0, 80, 50}, {0, 50, 80, 50}, {0, 100, 80, 50}, {0, 150, 80, 50}},
       0.6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    const auto l = zq_live::zqLiveStreamOptionsLayout(c.mode, c.w, c.h);
    EXPECT_TRUE(nearRect(l.container, c.container));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(nearRect(l.options[i], c.options[i])) << i;
    EXPECT_EQ(l.containerAlpha, c.alpha);
  }
  EXPECT_EQ(zq_live::zqLiveStreamSideViewShownX({844, 390, 0, 0, ""}), 724);
  EXPECT_EQ(zq_live::zqLiveStreamSideViewShownX({812, 375, 1125, 2436, ""}), 648);
  EXPECT_TRUE(nearRect(zq_live::zqLiveStreamButtonBuiltFrame(390), {234 + 14.5, 0, 49, 49}));
}

TEST(LiveScreenStream, OptionLooks) {
  const auto land = zq_live::zqLiveStreamOptionsLook(false, true);
  EXPECT_EQ(land.titleNormal, ZQKitPalette::kWhite);
  EXPECT_EQ(land.titleDisabled, ZQKitPalette::kFaint);
  EXPECT_EQ(land.customNormal, "custom_suspended_normal");
  const auto longScreen = zq_live::zqLiveStreamOptionsLook(true, true);
  EXPECT_EQ(longScreen.titleNormal, ZQKitPalette::kWhite);
  EXPECT_EQ(longScreen.titleDisabled, ZQKitPalette::kSecondaryText);
  EXPECT_EQ(longScreen.customNormal, "custom_normal");
  const auto other = zq_live::zqLiveStreamOptionsLook(true, false);
  EXPECT_EQ(other.titleNormal, ZQKitPalette::kListText);
  EXPECT_EQ(other.titleDisabled, ZQKitPalette::kFaint);
  EXPECT_EQ(other.customNormal, "custom_normal_portrait");
  for (const auto &l : {land, longScreen, other}) {
    EXPECT_EQ(l.customSelected, "custom_selected");
    EXPECT_EQ(l.customDisabled, "custom_disable");
  }
}

TEST(LiveScreenStream, ChosenOptionIsCurrent) {
  struct Case {
    int chosen, running;
    bool demo4, settled, current;
  } cases[] = {
      {1, 1, false, true, true},
      {2, 1, false, true, false},
      {2, 1, true, true, true},
      {1, 1, true, true, true},
      {3, 1, true, true, false},
      {1, 0, false, true, false},
      // A start or stop of the pane running: the type still playing may not
      // be the one it opens.
      {1, 1, false, false, false},
      {2, 1, true, false, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zq_live::zqLiveStreamOptionIsCurrent(c.chosen, c.running, c.demo4, c.settled),
              c.current)
        << c.chosen << " " << c.running << " " << c.demo4;
}

}  // namespace
