// The segment playing screen's frames at five screen shapes in its three
// layouts, its tool pictures per look and its network lines.
#include "app/playback/zq_section_playing_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zq_playback::ZQSectionPlayingFrames;
using zq_playback::ZQSectionPlayingLayout;
using zq_playback::ZQSectionPlayingRect;
using zq_playback::ZQSectionPlayingScreen;
using Rect = ZQSectionPlayingRect;

// Sizes are stored for an upright screen, and sectionScreen swaps them for landscape. The mode
// size is in pixels, so dividing by width gives the scale: 750 / 375 = 2, 1125 / 375 = 3 and 320 /
// 320 = 1.
struct SectionShape {
  const char *name;
  double width, height;  // portrait points
  int32_t modeWidth, modeHeight;
};
// The order is part of the data: kPortraitRows, kLandscapeRows and kFullScreenRows are read with
// the same index as this table. A shape that is added or moved here needs the same change in all
// three.
constexpr SectionShape kSectionShapes[] = {
    {"750x1334", 375, 667, 750, 1334},   {"1125x2436", 375, 812, 1125, 2436},
    {"1170x2532", 390, 844, 1170, 2532}, {"2048x2732", 1024, 1366, 2048, 2732},
    {"320x480", 320, 480, 320, 480},
};

// Only the point size turns with the screen; the mode size stays upright. The first shape in
// landscape becomes 667 x 375 points while its mode remains 750 x 1334.
ZQSectionPlayingScreen sectionScreen(const SectionShape &shape, bool landscape) {
  ZQSectionPlayingScreen s;
  s.width = landscape ? shape.height : shape.width;
  s.height = landscape ? shape.width : shape.height;
  s.modeWidth = shape.modeWidth;
  s.modeHeight = shape.modeHeight;
  return s;
}

// Text widths of the date and the time, in that order. The portrait checks build on them: the date
// starts at 30 and is 70 wide, and after a gap of 2 the time starts at 102 and is 56 wide.
constexpr zq_playback::ZQSectionPlayingTextWidths kTexts{70, 56};

// Only Landscape turns the screen. FullScreen is measured upright, like Portrait.
ZQSectionPlayingFrames sectionFrames(const SectionShape &shape, ZQSectionPlayingLayout layout) {
  return zq_playback::zqSectionPlayingFrames(
      sectionScreen(shape, layout == ZQSectionPlayingLayout::Landscape), layout, kTexts);
}

// Portrait: head bar, back button, pane, time bar, bottom bar and its
// buttons' width.
struct PortraitRow {
  Rect head, back, pane, timeBar, bottom;
  // Width of each of the three bottom buttons: 70 on four shapes and 49 on the 320 point wide one.
  double buttonWidth;
};
// The rows can be checked by hand. The pane starts where the head bar ends and is 0.9 of the width
// tall (375 gives 337.5). The time bar ends where the bottom bar starts, and the bottom bar ends
// at the screen's lower edge: 560 + 50 = 610 and 610 + 57 = 667. The bottom bar is 57 tall, plus
// 34 on the two notched shapes (91) and 20 on the 1024 point wide one (77).
const PortraitRow kPortraitRows[] = {
    {{0, 0, 375, 64},
     {0, 20, 44, 44},
     {0, 64, 375, 337.5},
     {0, 560, 375, 50},
     {0, 610, 375, 57},
     70},
    {{0, 0, 375, 88},
     {0, 44, 44, 44},
     {0, 88, 375, 337.5},
     {0, 671, 375, 50},
     {0, 721, 375, 91},
     70},
    {{0, 0, 390, 88}, {0, 44, 44, 44}, {0, 88, 390, 351}, {0, 703, 390, 50}, {0, 753, 390, 91}, 70},
    {{0, 0, 1024, 64},
     {0, 20, 44, 44},
     {0, 64, 1024, 921.6},
     {0, 1239, 1024, 50},
     {0, 1289, 1024, 77},
     70},
    {{0, 0, 320, 64}, {0, 20, 44, 44}, {0, 64, 320, 288}, {0, 373, 320, 50}, {0, 423, 320, 57}, 49},
};

TEST(SectionPlayingLayout, PortraitFramesAtEachShape) {
  for (size_t i = 0; i < std::size(kSectionShapes); ++i) {
    SCOPED_TRACE(kSectionShapes[i].name);
    const PortraitRow &row = kPortraitRows[i];
    const ZQSectionPlayingFrames f =
        sectionFrames(kSectionShapes[i], ZQSectionPlayingLayout::Portrait);
    EXPECT_EQ(f.head, row.head);
    EXPECT_EQ(*f.back, row.back);
    // The title leaves 44 points free on both sides, hence 88 off the width, and shares the back
    // button's top.
    EXPECT_EQ(f.title, (Rect{44, row.back.y, row.head.width - 88, 44}));
    EXPECT_EQ(f.pane, row.pane);
    EXPECT_EQ(*f.middle, (Rect{0, row.pane.bottom(), row.pane.width, 50}));
    // The sound button is the last quarter of the middle bar. Its y is 0 because it is measured
    // inside that bar, not on the screen.
    EXPECT_EQ(f.sound, (Rect{row.pane.width * 3 / 4, 0, row.pane.width / 4, 50}));
    EXPECT_EQ(f.timeBar, row.timeBar);
    // In portrait the speed selector covers exactly the time bar.
    EXPECT_EQ(f.speedSelector, row.timeBar);
    // The slider keeps 10 points to the right edge (46 - 36) and is centred in the 50 point bar:
    // (50 - 36) / 2 = 7.
    EXPECT_EQ(f.slider, (Rect{row.timeBar.width - 46, row.timeBar.y + 7, 36, 36}));
    // The search bar sits directly on the time bar, its capsule centred.
    EXPECT_EQ(f.searchBar, (Rect{0, row.timeBar.y - 50, row.timeBar.width, 50}));
    EXPECT_EQ(f.searchButton, (Rect{(row.timeBar.width - 250) / 2, 5, 250, 35}));
    // The group is as wide as its parts: 24 + 6 + 70 + 2 + 56 = 158. Centred on a 375 point bar it
    // starts at 187.5 - 79 = 108.5. A change to kTexts moves this frame and the two labels below.
    EXPECT_EQ(*f.searchMiddle,
              (Rect{row.timeBar.width / 2 - (24 + 6 + 70 + 2 + 56) / 2.0, 5, 158, 35}));
    // Label positions count from the group's own corner: x is 24 + 6 = 30, and y centres 14 points
    // in 35, which gives 10.5.
    EXPECT_EQ(f.dateLabel, (Rect{30, 10.5, 70, 14}));
    EXPECT_EQ(f.timeLabel, (Rect{102, 10.5, 56, 14}));
    EXPECT_EQ(*f.bottom, row.bottom);
    // Three buttons share the width with four equal gaps: (375 - 210) / 4 = 41.25, and (320 - 147)
    // / 4 = 43.25 on the narrow shape.
    const double w = row.buttonWidth, g = (row.head.width - 3 * w) / 4;
    EXPECT_EQ(*f.live, (Rect{g, 0, w, 57}));
    EXPECT_EQ(f.pause, (Rect{2 * g + w, 0, w, 57}));
    EXPECT_EQ(f.speed, (Rect{3 * g + 2 * w, 0, w, 57}));
    // The fisheye view starts 8 points above the middle bar's lower edge, so the two overlap
    // slightly.
    EXPECT_EQ(*f.fishEye, (Rect{0, row.pane.bottom() + 50 - 8, row.pane.width, 168}));
    // The toast covers the lowest 50 points of the pane.
    EXPECT_EQ(*f.toast, (Rect{0, row.pane.bottom() - 50, row.pane.width, 50}));
    EXPECT_EQ(f.picker->width, 290);
    // These frames are optional and must be absent in portrait, so a single one that is present
    // fails the check.
    EXPECT_FALSE(f.leftTool || f.rightTool || f.cancelFullScreen || f.fullScreenButton);
  }
}

// Landscape: the head bar and pane between the side insets, the time bar,
// the bottom-right corner (search, speed, pause), the two tool views.
struct LandscapeRow {
  Rect head, timeBar, search, speed, pause, leftTool, rightTool, sound;
};
// Three 50 point buttons end the row, so the time bar is the usable width less 150: 667 - 150 =
// 517, and 724 - 150 = 574 between the insets. The tool views are centred in the height: (375 -
// 44) / 2 = 165.5 and (375 - 152) / 2 = 111.5. Below the time bar 21 points stay free on the
// notched shapes, 20 on the 1366 point wide one and none on the others.
const LandscapeRow kLandscapeRows[] = {
    {{0, 0, 667, 44},
     {0, 325, 517, 50},
     {517, 325, 50, 50},
     {567, 325, 50, 50},
     {617, 325, 50, 50},
     {0, 165.5, 60, 44},
     {607, 111.5, 60, 152},
     {613, 0, 44, 44}},
    {{44, 0, 724, 44},
     {44, 304, 574, 50},
     {618, 304, 50, 50},
     {668, 304, 50, 50},
     {718, 304, 50, 50},
     {44, 165.5, 60, 44},
     {708, 111.5, 60, 152},
     {714, 0, 44, 44}},
    {{44, 0, 756, 44},
     {44, 319, 606, 50},
     {650, 319, 50, 50},
     {700, 319, 50, 50},
     {750, 319, 50, 50},
     {44, 173, 60, 44},
     {740, 119, 60, 152},
     {746, 0, 44, 44}},
    {{0, 0, 1366, 44},
     {0, 954, 1216, 50},
     {1216, 954, 50, 50},
     {1266, 954, 50, 50},
     {1316, 954, 50, 50},
     {0, 490, 60, 44},
     {1306, 436, 60, 152},
     {1312, 0, 44, 44}},
    {{0, 0, 480, 44},
     {0, 270, 330, 50},
     {330, 270, 50, 50},
     {380, 270, 50, 50},
     {430, 270, 50, 50},
     {0, 138, 60, 44},
     {420, 84, 60, 152},
     {426, 0, 44, 44}},
};

TEST(SectionPlayingLayout, LandscapeFramesAtEachShape) {
  for (size_t i = 0; i < std::size(kSectionShapes); ++i) {
    SCOPED_TRACE(kSectionShapes[i].name);
    const LandscapeRow &row = kLandscapeRows[i];
    const ZQSectionPlayingFrames f =
        sectionFrames(kSectionShapes[i], ZQSectionPlayingLayout::Landscape);
    // The names are swapped on purpose: in landscape the portrait width is the height, so the
    // first shape has W = 667 and H = 375.
    const double H = kSectionShapes[i].width, W = kSectionShapes[i].height;
    EXPECT_EQ(f.head, row.head);
    // The pane takes the full height from 0, so the head bar and the time bar lie over it.
    EXPECT_EQ(f.pane, (Rect{row.head.x, 0, row.head.width, H}));
    EXPECT_EQ(*f.back, (Rect{0, 0, 44, 44}));
    // This x counts from the head bar's width without the side inset: 724 - 98 = 626 on the second
    // shape.
    EXPECT_EQ(*f.fullScreenButton, (Rect{row.head.width - 98, 0, 44, 44}));
    EXPECT_EQ(*f.fishEyeModeButton, *f.fullScreenButton);
    EXPECT_EQ(f.timeBar, row.timeBar);
    EXPECT_EQ(f.searchBar, row.search);
    EXPECT_EQ(f.speed, row.speed);
    EXPECT_EQ(f.pause, row.pause);
    // The two lines are one point wide and stand at the left edges of the speed and pause buttons.
    EXPECT_EQ(*f.bottomLine1, (Rect{row.speed.x, row.speed.y, 1, 50}));
    EXPECT_EQ(*f.bottomLine2, (Rect{row.pause.x, row.pause.y, 1, 50}));
    EXPECT_EQ(*f.leftTool, row.leftTool);
    EXPECT_EQ(*f.live, (Rect{16, 0, 44, 44}));
    EXPECT_EQ(*f.rightTool, row.rightTool);
    // The third button of the right column, two steps of 54 points down. It ends at 152, the
    // column's height.
    EXPECT_EQ(f.stream, (Rect{0, 108, 44, 44}));
    EXPECT_EQ(f.sound, row.sound);
    // The labels flank the red line in the middle of the usable width.
    const double c = row.head.width;
    EXPECT_EQ(f.middleLine, (Rect{c / 2, 0, 1.2, 50}));
    EXPECT_EQ(f.dateLabel, (Rect{c / 2 - 98, 5, 90, 14}));
    EXPECT_EQ(f.timeLabel, (Rect{c / 2 + 9, 5, 90, 14}));
    EXPECT_EQ(f.slider, (Rect{row.search.x - 49, row.timeBar.y + 7, 36, 36}));
    // The speed selector starts at or beyond the right screen edge and the fisheye view ends at
    // the left one (-160 + 160 = 0), so both frames lie outside the visible area.
    EXPECT_EQ(f.speedSelector, (Rect{W + row.head.x, 0, 120, row.timeBar.y}));
    EXPECT_EQ(*f.fishEye, (Rect{-160, 0, 160, H}));
    EXPECT_EQ(*f.toast, (Rect{row.head.x, row.timeBar.y, row.head.width, 50}));
    // Centred both ways. On the 320 point high screen the picker fills the height and its y is 0.
    EXPECT_EQ(*f.picker, (Rect{(W - 290) / 2, (H - 320) / 2, 290, 320}));
  }
}

// Full screen: the head bar over the top, the pane clear of 44 points at
// top and bottom on a notched screen, the full-width time bar with the
// search bar over its right end, five stacked buttons two thirds down.
struct FullScreenRow {
  Rect head, pane, timeBar, rightTool;
};
// The button column is 5 * 44 + 4 * 10 = 260 tall and has two thirds of the free height above it:
// (667 - 260) * 2 / 3 = 814 / 3, and (812 - 260) * 2 / 3 = 368. The time bar ends 34 points above
// the lower edge on the notched shapes, 20 on the 1024 point wide one and 0 on the others.
const FullScreenRow kFullScreenRows[] = {
    {{0, 0, 375, 44}, {0, 0, 375, 667}, {0, 617, 375, 50}, {315, 814.0 / 3, 60, 260}},
    {{0, 0, 375, 88}, {0, 44, 375, 724}, {0, 728, 375, 50}, {315, 368, 60, 260}},
    {{0, 0, 390, 88}, {0, 44, 390, 756}, {0, 760, 390, 50}, {330, 1168.0 / 3, 60, 260}},
    {{0, 0, 1024, 44}, {0, 0, 1024, 1366}, {0, 1296, 1024, 50}, {964, 2212.0 / 3, 60, 260}},
    {{0, 0, 320, 44}, {0, 0, 320, 480}, {0, 430, 320, 50}, {260, 440.0 / 3, 60, 260}},
};

TEST(SectionPlayingLayout, FullScreenFramesAtEachShape) {
  for (size_t i = 0; i < std::size(kSectionShapes); ++i) {
    SCOPED_TRACE(kSectionShapes[i].name);
    const FullScreenRow &row = kFullScreenRows[i];
    const ZQSectionPlayingFrames f =
        sectionFrames(kSectionShapes[i], ZQSectionPlayingLayout::FullScreen);
    const double W = kSectionShapes[i].width, H = kSectionShapes[i].height;
    const double h = row.head.height;
    EXPECT_EQ(f.head, row.head);
    // There is no back button here; the cancel button takes the left end of the head bar instead.
    EXPECT_FALSE(f.back);
    // Head bar items sit in its lowest 44 points, so h - 44 is 0 on a plain screen and 44 on a
    // notched one.
    EXPECT_EQ(f.title, (Rect{44, h - 44, W - 88, 44}));
    EXPECT_EQ(f.sound, (Rect{W - 44, h - 44, 44, 44}));
    EXPECT_EQ(*f.cancelFullScreen, (Rect{0, h - 44, 44, 44}));
    EXPECT_EQ(f.pane, row.pane);
    EXPECT_EQ(f.timeBar, row.timeBar);
    EXPECT_EQ(f.searchBar, (Rect{W - 50, row.timeBar.y, 50, 50}));
    // The slider stands 49 points left of the search bar, as in landscape: 50 + 49 = 99.
    EXPECT_EQ(f.slider, (Rect{W - 99, row.timeBar.y + 7, 36, 36}));
    EXPECT_EQ(f.middleLine, (Rect{W / 2, 0, 1.2, 50}));
    EXPECT_EQ(f.speedSelector, (Rect{W - 80, H - 405, 80, 270}));
    EXPECT_EQ(*f.rightTool, row.rightTool);
    // The array order is the expected order from top to bottom. With a step of 54 the last button
    // starts at 216 and ends at 260, the column's height.
    const Rect stack[] = {f.camera, f.video, f.stream, f.speed, f.pause};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(stack[k], (Rect{0, k * 54.0, 44, 44}));
    EXPECT_FALSE(f.live || f.middle || f.bottom || f.leftTool || f.fishEye || f.picker);
  }
}

// The expected side is picked by the portrait height alone, so of the five shapes just 320 x 480
// gets 69.
TEST(SectionPlayingLayout, FishEyeButtonIsSmallerOnlyOnA480PointScreen) {
  for (const SectionShape &shape : kSectionShapes) {
    SCOPED_TRACE(shape.name);
    const bool small = shape.height == 480;
    EXPECT_EQ(zq_playback::zqSectionPlayingFishEyeButtonSide(sectionScreen(shape, false)),
              small ? 69 : 76);
  }
}

// Each look names its own pictures; the stream and zoom buttons' selected
// pictures come by name, the others' from the theme.
TEST(SectionPlayingLayout, ToolPicturesPerLook) {
  struct Row {
    bool landscape;
    const char *camera, *sound, *soundDisabled, *stream, *streamSelected, *live, *liveDisabled,
        *slider, *search;
  };
  const Row rows[] = {
      {false, "portrait_snapshot_normal", "portrait_volume_close_normal",
       "portrait_speaker_close_disable", "image_quality_fluency_normal1",
       "_high_definition_normal_playback1", "live_view1_normal", "live_view1_disable",
       "playback_timeline_zoom_normal", ""},
      {true, "snapshot_normal_land", "volume_close_normal_land", "portrait_speaker_close_disable",
       "image_quality_fluency1", "_high_definition_playback1", "live_view_normal_section_Land",
       "live_view_disable_section_Land", "playback_cross_timeline_zoom_normal",
       "time_select_normal_section_Land"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.landscape ? "landscape" : "portrait");
    const auto l = zq_playback::zqSectionPlayingLooks(row.landscape);
    EXPECT_EQ(l.camera.normal, row.camera);
    EXPECT_FALSE(l.camera.byName);
    EXPECT_EQ(l.sound.normal, row.sound);
    EXPECT_EQ(l.sound.disabled, row.soundDisabled);
    EXPECT_EQ(l.stream.normal, row.stream);
    EXPECT_EQ(l.stream.selected, row.streamSelected);
    EXPECT_TRUE(l.stream.byName);
    EXPECT_EQ(l.live.normal, row.live);
    EXPECT_EQ(l.live.disabled, row.liveDisabled);
    EXPECT_EQ(l.live.selected, "");
    EXPECT_EQ(l.slider.normal, row.slider);
    EXPECT_TRUE(l.slider.byName);
    EXPECT_EQ(l.search.normal, row.search);
  }
}

TEST(SectionPlayingLayout, NetworkLines) {
  struct Row {
    int status;
    const char *message;
    bool disables;
  };
  // Status 1 and 2 leave the pane enabled, while 0 and -1 share one message and disable it. The
  // messages are compared as written, so a change of wording must be made here too.
  const Row rows[] = {{1, "Connect to network 3g/2G", false},
                      {2, "Connect Network WIFI", false},
                      {0, "No network", true},
                      {-1, "No network", true}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.status);
    const auto line = zq_playback::zqSectionPlayingNetworkLine(row.status);
    EXPECT_EQ(line.message, row.message);
    EXPECT_EQ(line.disablesPane, row.disables);
  }
}

}  // namespace
