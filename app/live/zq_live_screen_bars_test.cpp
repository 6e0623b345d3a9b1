/*
 * Checks the bar geometry and picture names against values written out by hand or worked out from
 * the profile. The geometry tests run several screen profiles, because insets, notch and button
 * width all depend on the profile. The picture tests are tables that compare all four names of a
 * look at once, so a name in the wrong slot fails too.
 */
#include "app/live/zq_live_screen_bars.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zq_live {
// Placed in zq_live, beside the type, because gtest finds a printer through the namespace of its
// argument. In the unnamed namespace below it would not be found, and failures would not show the
// names.
std::ostream &operator<<(std::ostream &os, const ZQLiveButtonLook &l) {
  return os << "{" << l.normal << ", " << l.highlighted << ", " << l.selected << ", " << l.disabled
            << "}";
}
}  // namespace zq_live

namespace {

using zq_live::ZQLiveButtonLook;
using zq_live::ZQLiveRect;
using zq_live::ZQLiveScreenProfile;
using zq_live::ZQLiveToolButton;

// The inset is what the bar height has beyond 57: 34 for the notched screen, 20 for the large
// tablet and 0 for the others.
TEST(LiveScreenBars, BottomTabBarPerProfile) {
  struct Case {
    const char *name;
    // The first two numbers are the size in points and the next two the size in pixels, here 3 or
    // 2 times as large. Some rows leave the pixels at 0, and those get no inset.
    ZQLiveScreenProfile p;
    double barHeight, buttonWidth;
  } cases[] = {
      {"notched", {375, 812, 1125, 2436, ""}, 91, 70},
      {"large tablet", {1024, 1366, 2048, 2732, ""}, 77, 70},
      {"plain", {390, 844, 0, 0, ""}, 57, 70},
      {"480 high", {320, 480, 640, 960, ""}, 57, 49},
      // Laid out from the landscape bounds, the bar still spans the short side.
      {"turned", {844, 390, 0, 0, ""}, 57, 70},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const ZQLiveRect bar = zq_live::zqLiveBottomTabBarFrame(c.p);
    EXPECT_EQ(bar, (ZQLiveRect{0, c.p.longSide() - c.barHeight, c.p.shortSide(), c.barHeight}));
    // Holds for every profile: a taller inset makes the bar grow upwards and never lifts it off
    // the screen's edge.
    EXPECT_EQ(bar.bottom(), c.p.longSide());
    const double fifth = c.p.shortSide() / 5;
    for (int i = 0; i < 5; ++i) {
      const ZQLiveRect b = zq_live::zqLiveBottomTabBarButton(c.p, i);
      // Written with the same arithmetic as the code under test, so both sides round alike and can
      // be compared exactly.
      EXPECT_EQ(b, (ZQLiveRect{i * fifth + (fifth - c.buttonWidth) / 2, 0, c.buttonWidth, 57}));
    }
  }
}

TEST(LiveScreenBars, ToolColumnButtonsAndFullScreenPane) {
  // 16 is the column width of 60 less the button's 44; row 4 starts at 4 * 54 = 216.
  EXPECT_EQ(zq_live::zqLiveToolColumnButton(true, 0), (ZQLiveRect{16, 0, 44, 44}));
  EXPECT_EQ(zq_live::zqLiveToolColumnButton(true, 4), (ZQLiveRect{16, 216, 44, 44}));
  EXPECT_EQ(zq_live::zqLiveToolColumnButton(false, 3), (ZQLiveRect{0, 162, 44, 44}));
  // Five rows span 260, four 206: the columns' heights.
  EXPECT_EQ(zq_live::zqLiveToolColumnButton(false, 4).bottom(), 260);
  // The last row adds no gap after it: 3 * 54 + 44 = 206, not 4 * 54.
  EXPECT_EQ(zq_live::zqLiveToolColumnButton(false, 3).bottom(), 206);
  // The three profiles cover a notch with an inset, an inset without a notch, and neither. Only
  // the first moves the pane down, by 44.
  EXPECT_EQ(zq_live::zqLiveFullScreenPaneFrame({375, 812, 1125, 2436, ""}),
            (ZQLiveRect{0, 44, 375, 812 - 44 - 34}));
  EXPECT_EQ(zq_live::zqLiveFullScreenPaneFrame({1024, 1366, 2048, 2732, ""}),
            (ZQLiveRect{0, 0, 1024, 1366 - 20}));
  EXPECT_EQ(zq_live::zqLiveFullScreenPaneFrame({390, 844, 0, 0, ""}), (ZQLiveRect{0, 0, 390, 844}));
}

// Sound and PTZ are listed in both orientations because they break the common pattern: sound rests
// on its highlighted picture in landscape, and PTZ alone has a disabled picture.
TEST(LiveScreenBars, ToolButtonPicturesPerOrientation) {
  struct Case {
    ZQLiveToolButton button;
    bool portrait;
    ZQLiveButtonLook look;
  } cases[] = {
      {ZQLiveToolButton::Video,
       true,
       {"portrait_videotape_normal", "portrait_videotape_selected", "portrait_videotape_selected",
        ""}},
      {ZQLiveToolButton::Camera,
       false,
       {"snapshot_normal_land", "snapshot_selected_land", "snapshot_selected_land", ""}},
      {ZQLiveToolButton::Sound,
       true,
       {"portrait_volume_close_normal", "portrait_volume_close_selected", "", ""}},
      {ZQLiveToolButton::Sound,
       false,
       {"portrait_volume_close_selected_land", "portrait_volume_close_selected_land", "", ""}},
      {ZQLiveToolButton::AlarmOut, false, {"output_normal_land", "output_selected_land", "", ""}},
      {ZQLiveToolButton::PTZ, true, {"PTZ_normal", "pzt_selected", "pzt_selected", "PTZ_disable"}},
      {ZQLiveToolButton::PTZ,
       false,
       {"PTZ_normal_land", "pzt_selected_land", "pzt_selected_land", "PTZ_disable_land"}},
      {ZQLiveToolButton::Collection,
       true,
       {"favorites_normal", "favorites_selected", "favorites_selected", ""}},
      {ZQLiveToolButton::VoiceIntercom, true, {"intercom_close_normal", "", "", ""}},
      {ZQLiveToolButton::VoiceIntercom, false, {"intercom_close_normal_land", "", "", ""}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zq_live::zqLiveToolButtonLook(c.button, c.portrait), c.look)
        << static_cast<int>(c.button) << " " << c.portrait;

  // PTZ stands for the buttons without full-screen pictures, which must give four empty names and
  // not fall back to their landscape ones.
  const std::pair<ZQLiveToolButton, ZQLiveButtonLook> full[] = {
      {ZQLiveToolButton::Video,
       {"videotape_normal_land", "videotape_selected_land", "videotape_selected_land", ""}},
      {ZQLiveToolButton::Sound,
       {"volume_close_normal_land", "volume_selected_section_Land", "volume_selected_section_Land",
        ""}},
      {ZQLiveToolButton::VoiceIntercom,
       {"intercom_close_normal_land", "intercom_close_selected_land", "intercom_normal_fullScreen",
        ""}},
      {ZQLiveToolButton::PTZ, {}},
  };
  for (const auto &[button, look] : full)
    EXPECT_EQ(zq_live::zqLiveFullScreenButtonLook(button), look) << static_cast<int>(button);
}

TEST(LiveScreenBars, ChooserPictureSets) {
  // Exactly 1.7 is not long: set B in portrait; landscape always set A.
  const ZQLiveScreenProfile ratio17{400, 680, 0, 0, ""};
  // 680 / 400 is exactly the limit, so this fails if the comparison ever starts to include it.
  EXPECT_FALSE(zq_live::zqLiveChooserUsesSetA(true, ratio17.isLongScreen()));
  EXPECT_TRUE(zq_live::zqLiveChooserUsesSetA(true, true));
  // The second argument is false here, so set A can come only from the landscape rule.
  EXPECT_TRUE(zq_live::zqLiveChooserUsesSetA(false, false));
  struct Case {
    int count;
    bool setA;
    ZQLiveButtonLook look;
  } cases[] = {
      {4,
       true,
       {"picture4_portrait_normal", "picture4_portrait_selected", "picture4_portrait_selected",
        ""}},
      {4,
       false,
       {"portrait_picture4_normal1", "portrait_picture4_selected1", "portrait_picture4_selected1",
        ""}},
      {9,
       true,
       {"picture9_portrait_normal", "picture9_portrait_selected", "picture9_portrait_selected",
        ""}},
      {9,
       false,
       {"portrait_picture9_normal1", "portrait_picture9_selected1", "portrait_picture9_selected",
        ""}},
      {16,
       false,
       {"portrait_picture16_normal1", "portrait_picture16_selected1",
        "portrait_picture16_selected1", ""}},
  };
  // The rows for 4 and 16 surround the exception: in set B their selected name ends in 1 like the
  // highlighted one, and for 9 it does not. Set A has no such exception, as its row for 9 shows.
  for (const Case &c : cases)
    EXPECT_EQ(zq_live::zqLiveChooserLook(c.count, c.setA), c.look) << c.count << " " << c.setA;
}

}  // namespace
