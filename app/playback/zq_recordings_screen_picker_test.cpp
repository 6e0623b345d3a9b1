// The start-time wheels' geometry, headless: row sizes by layout, the
// margins a layout pass sets on the three screen shapes, and the parts the
// builder places under them in the two owners' frames.
#include "app/playback/zq_recordings_screen_picker.h"

#include <gtest/gtest.h>

namespace {

using zq_playback::ZQRecordingsRect;
using zq_playback::ZQRecordingsScreen;
using zq_playback::ZQStartTimeOrientation;
using zq_playback::ZQStartTimeSpaces;

ZQRecordingsScreen pickerShape(double w, double h, int32_t modeW = 0, int32_t modeH = 0) {
  return {w, h, modeW, modeH, ""};
}

TEST(StartTimePickerGeometry, RowsAre65By60InLandscapeAnd85By53InPortrait) {
  EXPECT_EQ(zq_playback::zqStartTimeColumnWidth(true), 65);
  EXPECT_EQ(zq_playback::zqStartTimeRowHeight(true), 60);
  EXPECT_EQ(zq_playback::zqStartTimeColumnWidth(false), 85);
  EXPECT_EQ(zq_playback::zqStartTimeRowHeight(false), 53);
  EXPECT_EQ(zq_playback::zqStartTimeRowLabelWidth(0), 100);
  EXPECT_EQ(zq_playback::zqStartTimeRowLabelWidth(1), 50);
  EXPECT_EQ(zq_playback::zqStartTimeRowLabelWidth(2), 50);
  EXPECT_EQ(zq_playback::kZQStartTimeRowLabelHeight, 60);
}

TEST(StartTimePickerGeometry, ALayoutPassSetsTheMarginsForItsOrientation) {
  // What an earlier pass left, so that what a pass keeps shows.
  ZQStartTimeSpaces before;
  before.leftSpace = before.rightSpace = 7;
  before.topSpace = before.bottomSpace = 3;
  before.trueBtnBottomSpace = before.trueLbelBottomSpace = 9;
  before.islandScreen = true;

  struct Case {
    const char *what;
    ZQStartTimeOrientation o;
    double viewWidth;
    ZQRecordingsScreen screen;
    double side, top, bottom, inset;
    bool land;
  };
  const Case cases[] = {
      {"landscape", ZQStartTimeOrientation::Landscape, 230, pickerShape(844, 390), 15, 10, 35, 9,
       true},
      {"landscape notched", ZQStartTimeOrientation::Landscape, 400,
       pickerShape(844, 390, 1170, 2532), 100, 10, 35, 9, true},
      {"portrait", ZQStartTimeOrientation::Portrait, 200, pickerShape(390, 844), 50, 10, 10, 0,
       false},
      {"portrait notched", ZQStartTimeOrientation::Portrait, 390, pickerShape(390, 844, 1170, 2532),
       50, 10, 10, 34, false},
      {"portrait tablet", ZQStartTimeOrientation::Portrait, 1024,
       pickerShape(1024, 1366, 2048, 2732), 367, 10, 10, 20, false},
      {"portrait small tablet", ZQStartTimeOrientation::Portrait, 834,
       pickerShape(834, 1194, 1668, 2388), 272, 10, 10, 20, false},
      {"another orientation", ZQStartTimeOrientation::Other, 390, pickerShape(390, 844), 7, 3, 3, 9,
       true},
  };
  for (const Case &c : cases) {
    const ZQStartTimeSpaces s =
        zq_playback::zqStartTimeLayoutPass(before, c.o, c.viewWidth, c.screen);
    EXPECT_EQ(s.leftSpace, c.side) << c.what;
    EXPECT_EQ(s.rightSpace, c.side) << c.what;
    EXPECT_EQ(s.topSpace, c.top) << c.what;
    EXPECT_EQ(s.bottomSpace, c.bottom) << c.what;
    EXPECT_EQ(s.trueBtnBottomSpace, c.inset) << c.what;
    EXPECT_EQ(s.trueLbelBottomSpace, c.inset) << c.what;
    EXPECT_EQ(s.islandScreen, c.land) << c.what;
  }
}

TEST(StartTimePickerGeometry, TheBuilderPlacesWheelsAndConfirmButtonsUnderTheMargins) {
  const auto pass = [](ZQStartTimeOrientation o, double w, const ZQRecordingsScreen &screen) {
    return zq_playback::zqStartTimeLayoutPass({}, o, w, screen);
  };
  struct Case {
    const char *what;
    ZQStartTimeSpaces spaces;
    double width, height;
    ZQRecordingsRect area, wheels, button, landButton;
  };
  const Case cases[] = {
      // The channel picker's portrait wheels on a notched phone, 223 + 34
      // high: three rows of 53 between 10 above and 10 over the button.
      {"portrait notched",
       pass(ZQStartTimeOrientation::Portrait, 390, pickerShape(390, 844, 1170, 2532)),
       390,
       257,
       {50, 10, 290, 159},
       {50, 10, 290, 159},
       {0, 179, 390, 44},
       {95, 202, 200, 40}},
      {"portrait plain",
       pass(ZQStartTimeOrientation::Portrait, 390, pickerShape(390, 844)),
       390,
       223,
       {50, 10, 290, 159},
       {50, 10, 290, 159},
       {0, 179, 390, 44},
       {95, 168, 200, 40}},
      // A taller view: the rows stay whole and odd, in the middle.
      {"portrait tall",
       pass(ZQStartTimeOrientation::Portrait, 390, pickerShape(390, 844)),
       390,
       300,
       {50, 10, 290, 236},
       {50, 48, 290, 159},
       {0, 256, 390, 44},
       {95, 245, 200, 40}},
      // Beside the calendar in landscape, 230 x 272: three rows of 60 in
      // the middle of the area, clear of the button below.
      {"landscape",
       pass(ZQStartTimeOrientation::Landscape, 230, pickerShape(844, 390)),
       230,
       272,
       {15, 10, 200, 227},
       {15, 33, 200, 180},
       {0, 228, 230, 44},
       {15, 217, 200, 40}},
      {"landscape six weeks",
       pass(ZQStartTimeOrientation::Landscape, 230, pickerShape(844, 390)),
       230,
       322,
       {15, 10, 200, 277},
       {15, 58, 200, 180},
       {0, 278, 230, 44},
       {15, 267, 200, 40}},
      // Too low for a row: one row all the same.
      {"squeezed",
       pass(ZQStartTimeOrientation::Portrait, 390, pickerShape(390, 844)),
       390,
       80,
       {50, 10, 290, 16},
       {50, -9, 290, 53},
       {0, 36, 390, 44},
       {95, 25, 200, 40}},
  };
  for (const Case &c : cases) {
    const auto f = zq_playback::zqStartTimeFrames(c.spaces, c.width, c.height);
    EXPECT_EQ(f.wheelArea, c.area) << c.what;
    EXPECT_EQ(f.wheels, c.wheels) << c.what;
    EXPECT_EQ(f.trueButton, c.button) << c.what;
    EXPECT_EQ(f.trueLabel, c.button) << c.what;
    EXPECT_EQ(f.lineView, (ZQRecordingsRect{0, c.button.y, c.width, 1})) << c.what;
    EXPECT_EQ(f.landButton, c.landButton) << c.what;
    if (c.area.height >= f.wheels.height) {
      EXPECT_GE(f.wheels.y, f.wheelArea.y) << c.what;
      EXPECT_LE(f.wheels.bottom(), f.wheelArea.bottom()) << c.what;
    }
  }
  // The caption keeps its own inset.
  ZQStartTimeSpaces s = pass(ZQStartTimeOrientation::Portrait, 390, pickerShape(390, 844));
  s.trueLbelBottomSpace = 5;
  EXPECT_EQ(zq_playback::zqStartTimeFrames(s, 390, 223).trueLabel,
            (ZQRecordingsRect{0, 174, 390, 44}));
}

}  // namespace
