// The segment overview's strip gestures: the sliders' limits and the gap of
// the segments' minutes at two scales, the times under the lines, the pinch
// with its clamps and steps, and the OK refusing, keeping or changing the
// range.
#include "app/playback/zq_section_strip_gestures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_section_test_support.h"

namespace {

using namespace zq_playback;
using namespace section_test;

constexpr double kWidth = 375;  // E = 46.875, smallest 365 ÷ 24

// Four segments need 32 points on the fine scale. The limits differ in kind: 0 and the bounds may
// be reached exactly (10 - 10 = 0, 200 + 175 = 375), while the other slider may not be touched. In
// "left, held below 0" the gap after the pan is 9 points, so the pan becomes 30 - 20 - 32 = -22,
// and 20 - 22 lies off the strip.
TEST(SectionStripGestures, ASliderStopsTheSegmentsMinutesFromTheOther) {
  // Four segments, a 40-point graduation: 32 points on the 5-minute scale,
  // 4 × 40 ÷ 60 on the hourly one.
  const ZQSectionStripScale fine{40, 5}, hourly{40, 60}, none{0, 5};
  struct Case {
    const char *what;
    // Picks the function under test; the bounds go to the right slider only.
    bool left;
    double leftX, rightX, translation;
    ZQSectionStripScale scale;
    // Empty when the slider has to stay where it is, which differs from a translation of 0.
    std::optional<double> applied;
  } const cases[] = {
      {"left, free", true, 100, 200, 20, fine, 20},
      {"left, just the minutes", true, 100, 200, 68, fine, 68},
      {"left, too close: 32 before", true, 100, 200, 90, fine, 68},
      {"left, hourly: 2.67 before", true, 100, 200, 99, hourly, 100 - 160.0 / 60},
      {"left, to 0", true, 10, 200, -10, fine, -10},
      {"left, below 0", true, 10, 200, -11, fine, std::nullopt},
      {"left, onto the right", true, 100, 200, 100, fine, std::nullopt},
      {"left, past the right", true, 100, 200, 150, fine, std::nullopt},
      {"left, held below 0", true, 20, 30, 1, fine, std::nullopt},
      {"no scale", true, 100, 200, 20, none, std::nullopt},
      {"right, free", false, 100, 200, 50, fine, 50},
      {"right, too close: 32 after", false, 100, 200, -90, fine, -68},
      {"right, hourly: 2.67 after", false, 100, 200, -99, hourly, 160.0 / 60 - 100},
      {"right, to the bounds", false, 100, 200, 175, fine, 175},
      {"right, past the bounds", false, 100, 200, 176, fine, std::nullopt},
      {"right, onto the left", false, 100, 200, -100, fine, std::nullopt},
      {"right, held past the bounds", false, 350, 360, -1, fine, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<double> t =
        c.left ? zqSectionLeftSliderMove(c.leftX, c.rightX, c.translation, 4, c.scale)
               : zqSectionRightSliderMove(c.leftX, c.rightX, c.translation, 4, c.scale, kWidth);
    // Asserted, not expected, so that the comparison below never dereferences an expected value
    // that is empty.
    ASSERT_EQ(t.has_value(), c.applied.has_value());
    if (t) {
      EXPECT_NEAR(*t, *c.applied, 1e-9);
    }
  }
}

// 300 points for 5 minutes is one point a second, so offsets can be read as seconds: 10:00 lies at
// -36000, and a line moved by some points moves its time by as many seconds.
TEST(SectionStripGestures, TheTimesUnderTheLinesAndTheCentre) {
  // A second a point; the strip centred on 10:00.
  const ZQSectionStripScale scale{300, 5};
  const double zero = dateAt("00:00:00");
  const double x = zqSectionStripXOffset(zero, dateAt("10:00:00"), scale);
  EXPECT_EQ(zqSectionMiddleDateAtOffset(zero, x, scale), dateAt("10:00:00"));
  // A smaller offset is a later date: 90 points less gives 90 seconds more.
  EXPECT_EQ(zqSectionMiddleDateAtOffset(zero, x - 90, scale), dateAt("10:01:30"));
  // The time is read at the line's centre, where the sliders are placed;
  // the fraction of a second dropped.
  EXPECT_EQ(text(zqSectionSliderLineTime(zero, kWidth, kWidth / 2, x, scale)), "10:00:00");
  EXPECT_EQ(text(zqSectionSliderLineTime(zero, kWidth, kWidth / 2 - 30, x, scale)), "09:59:30");
  EXPECT_EQ(text(zqSectionSliderLineTime(zero, kWidth, kWidth / 2 + 30.4, x, scale)), "10:00:30");
  // Together with the case above this shows that the fraction is cut and not rounded: 29.6 seconds
  // give 29, just as 30.4 give 30.
  EXPECT_EQ(text(zqSectionSliderLineTime(zero, kWidth, kWidth / 2 + 29.6, x, scale)), "10:00:29");
}

TEST(SectionStripGestures, APinchClampsAndStepsTheScale) {
  const double e = zqSectionStripUnitWidth(kWidth),
               smallest = zqSectionStripSmallestUnitWidth(kWidth);
  using P = ZQSectionStripPinch;
  struct Case {
    const char *what;
    int32_t gradution;
    double unit;  // the pinch began with scale 1 at this width
    // Ended ignores the pinch's scale for the width: the last row passes 1.3 at a width of 60 and
    // gets 60 back, not 78.
    int32_t state;
    double pinchScale;
    double newUnit;
    int32_t newGradution;
    // A clamped event leaves all three false; a step always comes with a redraw.
    bool stepped, redraw, search;
  } const cases[] = {
      {"in on 5: E, nothing else", 5, e, P::Changed, 1.5, e, 5, false, false, false},
      {"in on 5, ended: no search", 5, e, P::Ended, 1.5, e, 5, false, false, false},
      {"out below the smallest", 60, smallest, P::Changed, 0.5, smallest, 60, false, false, false},
      {"2E on 60: 30 at E", 60, e, P::Changed, 2, e, 30, true, true, false},
      {"just under 2E on 60", 60, e, P::Changed, 1.99, e * 1.99, 60, false, true, false},
      {"2E on 30: 5", 30, e, P::Changed, 2, e, 5, true, true, false},
      {"E/2 on 30: 60", 30, e, P::Changed, 0.5, e, 60, true, true, false},
      {"E/2 on 5: 30", 5, e, P::Changed, 0.5, e, 30, true, true, false},
      {"E/2 on 60 stays", 60, e, P::Changed, 0.5, e / 2, 60, false, true, false},
      {"ended: the strip's width, a search", 30, 60, P::Ended, 1.3, 60, 30, false, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZQSectionStripPinch pinch;
    // A new pinch holds a stored width of 0. Without this Began, a Changed event would compute a
    // width of 0 and mostly test the clamp to the smallest width.
    pinch.handle(P::Began, 1, c.gradution, c.unit, kWidth);
    const ZQSectionPinchStep s = pinch.handle(c.state, c.pinchScale, c.gradution, c.unit, kWidth);
    EXPECT_NEAR(s.unitWidth, c.newUnit, 1e-4);
    EXPECT_EQ(s.gradutionState, c.newGradution);
    EXPECT_EQ(s.stepped, c.stepped);
    EXPECT_EQ(s.redraw, c.redraw);
    EXPECT_EQ(s.search, c.search);
  }
}

// Follows one pinch through its events and checks that each width is built on the stored one.
TEST(SectionStripGestures, APinchScalesFromTheWidthItBeganWith) {
  const double e = zqSectionStripUnitWidth(kWidth);
  ZQSectionStripPinch pinch;
  ZQSectionPinchStep s = pinch.handle(ZQSectionStripPinch::Began, 1.2, 30, e, kWidth);
  EXPECT_FLOAT_EQ(pinch.storedWidth(), 56.25);
  EXPECT_NEAR(s.unitWidth, 56.25, 1e-4);
  EXPECT_TRUE(s.redraw);
  // 1.5 × 56.25 = 84.375, still below the step at 93.75, so the 30-minute scale stays.
  s = pinch.handle(ZQSectionStripPinch::Changed, 1.5, 30, s.unitWidth, kWidth);
  EXPECT_NEAR(s.unitWidth, 84.375, 1e-4);
  EXPECT_EQ(s.gradutionState, 30);
  // 2 × 56.25 = 112.5 passes 93.75. The product uses the stored 56.25, not the 84.375 handed in as
  // the present width.
  s = pinch.handle(ZQSectionStripPinch::Changed, 2, 30, s.unitWidth, kWidth);
  ASSERT_TRUE(s.stepped);
  EXPECT_EQ(s.gradutionState, 5);
  EXPECT_FLOAT_EQ(pinch.storedWidth(), e);
  // The scale set back to 1, the pinch goes on from E.
  s = pinch.handle(ZQSectionStripPinch::Changed, 0.9, 5, s.unitWidth, kWidth);
  EXPECT_NEAR(s.unitWidth, 0.9 * e, 1e-4);
  EXPECT_FALSE(s.stepped);
  // Ended keeps the width it is given, so 0.9 is not applied a second time.
  s = pinch.handle(ZQSectionStripPinch::Ended, 0.9, 5, s.unitWidth, kWidth);
  EXPECT_TRUE(s.search);
}

// The refusals also fix the order of the checks: 12:00 to 12:03 is both too short for four
// segments and later than now, and the short interval is what gets reported. The day's limit is
// inclusive: exactly 24 hours is a new range, 24 hours and a minute is refused.
TEST(SectionStripGestures, OkRefusesKeepsOrChangesTheRange) {
  // Builds a time on another day, which the cases about the 24-hour limit need.
  const auto on = [](const std::string &text) {
    return ZQPublicUtil::getGregorianTimeStructWithDate(
        *ZQPublicUtil::getDateWithGregorianDateString(text));
  };
  // Half a minute past 12:00, so that an end of 12:00:45 cut to 12:00:00 is accepted and one of
  // 12:01:10 cut to 12:01:00 is not.
  const double now = dateAt("12:00:30");
  const ZQSectionRange level{timeAt("10:00:00"), timeAt("11:00:00")};
  using O = ZQSectionStripOk::Outcome;
  struct Case {
    const char *what;
    tagVEXTALTime left, right;
    O outcome;
    // The fault's message key, empty when there is no fault; `start` and `end` are filled for a
    // new range only.
    const char *key, *start, *end;
  } const cases[] = {
      {"start after end", timeAt("11:00:10"), timeAt("10:00:50"), O::Refused,
       "开始时间不能大于结束时间", "", ""},
      {"one minute to the minute", timeAt("10:30:10"), timeAt("10:30:50"), O::Refused,
       "开始时间不能大于结束时间", "", ""},
      {"no left time", tagVEXTALTime{}, timeAt("10:30:50"), O::Refused, "开始时间不能大于结束时间",
       "", ""},
      {"3 minutes in 4", timeAt("10:00:00"), timeAt("10:03:59"), O::Refused,
       "分段的最小时间间隔为1分钟", "", ""},
      {"too short before too late", timeAt("12:00:00"), timeAt("12:03:00"), O::Refused,
       "分段的最小时间间隔为1分钟", "", ""},
      {"over a day", on("2024-03-04 11:59:00"), timeAt("12:00:00"), O::Refused,
       "分段最长时间段为24小时", "", ""},
      {"end in the next minute", timeAt("11:00:00"), timeAt("12:01:10"), O::Refused,
       "结束时间不能大于当前时间", "", ""},
      {"unchanged to the minute", timeAt("10:00:40"), timeAt("11:00:05"), O::Unchanged, "", "", ""},
      {"new start", timeAt("10:15:40"), timeAt("11:00:05"), O::NewRange, "", "2024-03-05 10:15:00",
       "2024-03-05 11:00:00"},
      {"4 minutes once the seconds go", timeAt("10:00:30"), timeAt("10:04:20"), O::NewRange, "",
       "2024-03-05 10:00:00", "2024-03-05 10:04:00"},
      {"end in the present minute", timeAt("11:00:00"), timeAt("12:00:45"), O::NewRange, "",
       "2024-03-05 11:00:00", "2024-03-05 12:00:00"},
      {"a day back", on("2024-03-04 12:00:00"), timeAt("12:00:00"), O::NewRange, "",
       "2024-03-04 12:00:00", "2024-03-05 12:00:00"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Four segments, so any range under four whole minutes is too short.
    const ZQSectionStripOk ok = zqSectionStripOk(c.left, c.right, 4, now, level);
    EXPECT_EQ(ok.outcome, c.outcome);
    EXPECT_STREQ(zqSectionRangeFaultKey(ok.fault), c.key);
    EXPECT_EQ(ok.start, c.start);
    EXPECT_EQ(ok.end, c.end);
  }
}

}  // namespace
