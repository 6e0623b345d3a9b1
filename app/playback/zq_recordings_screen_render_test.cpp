/*
 * Checks the loading-cover decision and the pinch arithmetic by calling the two functions with
 * plain values, with no widgets or gesture objects. Each pinch step is built from scratch by one
 * helper, so no state passes from one case to the next. The cases sit on and just beside the
 * turning widths, then cover the ends of the scale and the end of a gesture.
 */
#include "app/playback/zq_recordings_screen_render.h"

#include <gtest/gtest.h>

namespace {

using namespace zq_playback;

// The widths that matter follow from this: a quarter is 97.5, an eighth 48.75, a twelfth 32.5 and
// a sixteenth 24.375.
constexpr double kW = 390;

TEST(RecordingsScreenRender, TheLoadingCoverGoesOnceThePictureStandsAtItsStart) {
  struct Case {
    int64_t w, h;
    bool progress, fishEye, frame;
    std::optional<bool> shown;
  };
  // The optional tells "take the cover down" (false) from "leave it" (nullopt). A stream not yet
  // at its start, a zero width and a negative height each have to give nullopt.
  const Case cases[] = {
      {640, 360, true, false, false, false},      {640, 360, false, false, false, std::nullopt},
      {0, 360, true, false, false, std::nullopt}, {640, -1, true, false, false, std::nullopt},
      {640, 360, true, true, false, true},        {640, 360, true, true, true, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqRecordLoadingCoverShown(c.w, c.h, c.progress, c.fishEye, c.frame), c.shown)
        << c.w << "x" << c.h << " progress " << c.progress << " fisheye " << c.fishEye;
}

// A began step (1) scales `width`, while a changed step (2) scales `start` and ignores `width`;
// that is why changed cases can pass 0 for the width.
ZQRecordPinchInput pinch(int32_t gradution, int state, double scale, double width,
                         float start = kW / 8) {
  ZQRecordPinchInput in;
  in.gradution = gradution;
  in.gestureState = state;
  in.scale = scale;
  in.halfHourWidth = width;
  in.pinchStart = start;
  in.screenWidth = kW;
  return in;
}

TEST(RecordingsScreenRender, PinchingTurnsTheGraduationAtAQuarterAndASixteenth) {
  struct Case {
    const char *what;
    ZQRecordPinchInput in;
    int32_t gradution;
    double width;
    bool queried;
  };
  // Each case lands exactly on a threshold, since both comparisons include it: 2 x 48.75 is 97.5,
  // a quarter, and 0.5 x 48.75 is 24.375, a sixteenth.
  const Case cases[] = {
      {"30 in to a quarter", pinch(30, 1, 2, kW / 8), 10, kW / 12, false},
      {"60 in", pinch(60, 1, 2, kW / 8), 30, kW / 8, false},
      {"10 in", pinch(10, 2, 2, 0, kW / 8), 5, kW / 8, false},
      {"5 out", pinch(5, 2, 0.5, 0, kW / 8), 10, kW / 12, false},
      {"10 out", pinch(10, 1, 0.5, kW / 8), 30, kW / 8, false},
      {"30 out looks the wider window up", pinch(30, 2, 0.5, 0, kW / 8), 60, kW / 8, true},
  };
  for (const Case &c : cases) {
    const ZQRecordPinchStep s = zqRecordPinchStep(c.in);
    EXPECT_FALSE(s.atEnd) << c.what;
    EXPECT_TRUE(s.gradutionChanged) << c.what;
    EXPECT_EQ(s.gradution, c.gradution) << c.what;
    EXPECT_DOUBLE_EQ(s.halfHourWidth, c.width) << c.what;
    EXPECT_FLOAT_EQ(s.pinchStart, static_cast<float>(c.width)) << c.what;
    EXPECT_EQ(s.scale, 1) << c.what;
    EXPECT_EQ(s.queryAtChange, c.queried) << c.what;
    // Computed from the new graduation and width, not the old ones: 10 minutes at 32.5 points
    // gives 3600 seconds.
    EXPECT_DOUBLE_EQ(s.halfScreenWidthOfTime, kW * 60 * c.gradution / c.width * 0.5) << c.what;
  }
}

// The segment playing screen's turns: 5 out comes back at an eighth, and
// the turn to 5 looks the window up too; the others are the same.
TEST(RecordingsScreenRender, TheSegmentScreensTurns) {
  struct Case {
    ZQRecordPinchInput in;
    int32_t gradution;
    double width;
    bool queried;
  };
  const Case cases[] = {
      {pinch(30, 1, 2, kW / 8), 10, kW / 12, false},
      {pinch(60, 1, 2, kW / 8), 30, kW / 8, false},
      {pinch(10, 2, 2, 0, kW / 8), 5, kW / 8, true},
      {pinch(5, 2, 0.5, 0, kW / 8), 10, kW / 8, false},
      {pinch(10, 1, 0.5, kW / 8), 30, kW / 8, false},
      {pinch(30, 2, 0.5, 0, kW / 8), 60, kW / 8, true},
  };
  // Taken by value because the loop sets the flag on its own copy; the helper leaves
  // `segmentTurns` false.
  for (Case c : cases) {
    c.in.segmentTurns = true;
    const ZQRecordPinchStep s = zqRecordPinchStep(c.in);
    EXPECT_EQ(s.gradution, c.gradution) << c.in.gradution << " x " << c.in.scale;
    EXPECT_DOUBLE_EQ(s.halfHourWidth, c.width) << c.in.gradution << " x " << c.in.scale;
    EXPECT_EQ(s.queryAtChange, c.queried) << c.in.gradution << " x " << c.in.scale;
  }
}

TEST(RecordingsScreenRender, BetweenTheTurnsThePinchScalesFromWhereItBegan) {
  // Began: the width scales and becomes the start; changed: from the start.
  ZQRecordPinchStep s = zqRecordPinchStep(pinch(30, 1, 1.5, 40));
  // 1.5 x 40 is 60, between 24.375 and 97.5, so nothing turns and the gesture's scale is kept.
  EXPECT_FALSE(s.gradutionChanged);
  EXPECT_DOUBLE_EQ(s.halfHourWidth, 60);
  EXPECT_FLOAT_EQ(s.pinchStart, 60);
  EXPECT_EQ(s.scale, 1.5);
  EXPECT_DOUBLE_EQ(s.halfScreenWidthOfTime, kW * 60 * 30 / 60 * 0.5);
  // The current width of 99 would already be past a quarter; the result is 1.2 x 60, which shows
  // that only the start counts here.
  s = zqRecordPinchStep(pinch(30, 2, 1.2, 99, 60));
  EXPECT_DOUBLE_EQ(s.halfHourWidth, 72);
  EXPECT_FLOAT_EQ(s.pinchStart, 60);
  // Exactly a quarter turns; just short of it does not.
  EXPECT_TRUE(zqRecordPinchStep(pinch(30, 2, 2, 0, kW / 8)).gradutionChanged);
  // 1.99 x 48.75 is 97.01, under 97.5.
  EXPECT_FALSE(zqRecordPinchStep(pinch(30, 2, 1.99, 0, kW / 8)).gradutionChanged);
  EXPECT_TRUE(zqRecordPinchStep(pinch(10, 2, 0.5, 0, kW / 8)).gradutionChanged);
  // 0.51 x 48.75 is 24.86, over 24.375.
  EXPECT_FALSE(zqRecordPinchStep(pinch(10, 2, 0.51, 0, kW / 8)).gradutionChanged);
}

TEST(RecordingsScreenRender, TheEndsOfTheScaleOnlyResetTheWidth) {
  for (const ZQRecordPinchInput &in :
       {pinch(60, 1, 0.5, 30), pinch(60, 3, 0.9, 30), pinch(5, 2, 2, 30)}) {
    // The early return comes before the gesture state is looked at, so even the ended case (state
    // 3, scale 0.9) asks for no lookup and keeps its scale.
    const ZQRecordPinchStep s = zqRecordPinchStep(in);
    EXPECT_TRUE(s.atEnd) << in.gradution;
    EXPECT_EQ(s.gradution, in.gradution);
    EXPECT_DOUBLE_EQ(s.halfHourWidth, kW / 8);
    EXPECT_EQ(s.scale, in.scale);
    EXPECT_FALSE(s.queryAtChange || s.queryAtEnd);
  }
  // 60 pinched in and 5 pinched out go on as any other.
  EXPECT_FALSE(zqRecordPinchStep(pinch(60, 2, 1.5, 0)).atEnd);
  EXPECT_FALSE(zqRecordPinchStep(pinch(5, 2, 0.8, 0)).atEnd);
}

TEST(RecordingsScreenRender, AnEndedPinchOutLooksTheWindowUpAgain) {
  struct Case {
    double scale;
    bool queried;
  };
  // Only a scale strictly below 1 asks for the lookup. The scale goes back to 1 in every case,
  // ready for the next gesture.
  for (const Case &c : {Case{0.8, true}, Case{1.0, false}, Case{1.2, false}}) {
    const ZQRecordPinchStep s = zqRecordPinchStep(pinch(30, 3, c.scale, kW / 8));
    EXPECT_EQ(s.queryAtEnd, c.queried) << c.scale;
    EXPECT_EQ(s.scale, 1) << c.scale;
    EXPECT_DOUBLE_EQ(s.halfHourWidth, kW / 8) << "an ended pinch leaves the width";
  }
}

}  // namespace
