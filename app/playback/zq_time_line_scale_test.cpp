#include "app/playback/zq_time_line_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/dates.h"

namespace {

using namespace zq_playback;

constexpr double kW = 390;  // a phone's width: the middle at 195

std::vector<std::string> texts(const ZQTimeLineRunsDrawn &runs) {
  std::vector<std::string> out;
  for (const auto &l : runs.labels) out.push_back(l.text);
  return out;
}

// The label whose tick stands at x (labels start 6 points left of it).
std::string labelAt(const ZQTimeLineRunsDrawn &runs, double x) {
  for (const auto &l : runs.labels)
    if (std::abs(l.x + 6 - x) < 1e-6) return l.text;
  return "(none)";
}

ZQTimeLineDrawInput portraitLine(int32_t gradution, double slot = kW / 8) {
  ZQTimeLineDrawInput in;
  in.centreWidth = kW;
  in.bounds = kW;
  in.height = 40;
  in.halfHourWidth = slot;
  in.hasPane = true;
  in.gradution = gradution;
  return in;
}

TEST(TimeLineScale, MidnightAtTheCentreIsLabelledAndEachLevelStepsItsLabels) {
  struct Case {
    bool hasPane;
    int32_t gradution;
    std::vector<std::string> labels;  // at 0, 97.5, 195 (the centre), 292.5, 390
  };
  const Case cases[] = {
      {true, 30, {"22:00", "23:00", "0:00", "1:00", "2:00"}},
      {true, 10, {"23:20", "23:40", "0:00", "0:20", "0:40"}},
      {true, 5, {"23:40", "23:50", "0:00", "0:10", "0:20"}},
      {true, 60, {"20:00", "22:00", "0:00", "2:00", "4:00"}},
      // Without a pane: 20 minutes a label, hours and minutes.
      {false, 0, {"23:20", "23:40", "0:00", "0:20", "0:40"}},
  };
  for (const Case &c : cases) {
    ZQTimeLineDrawInput in = portraitLine(c.gradution);
    in.hasPane = c.hasPane;
    const ZQTimeLineDrawList list = zqTimeLineDrawList(in);
    EXPECT_EQ(texts(list.runs), c.labels) << c.gradution;
    EXPECT_EQ(labelAt(list.runs, 195), "0:00") << c.gradution;
    // A tick every slot across the view, each once; the labels 17.5 above
    // the base line.
    ASSERT_EQ(list.runs.ticks.size(), 9u) << c.gradution;
    for (size_t i = 0; i < 9; ++i) {
      EXPECT_DOUBLE_EQ(list.runs.ticks[i].x, i * kW / 8) << c.gradution;
      EXPECT_EQ(list.runs.ticks[i].height, 5);
      EXPECT_EQ(list.runs.ticks[i].y, 40);
    }
    EXPECT_EQ(list.runs.labels[0].y, 40 - 17.5);
  }
}

TEST(TimeLineScale, AnOffsetMovesTheScaleAndLaterTimesAreRight) {
  ZQTimeLineDrawInput in = portraitLine(30);
  // Half past one under the centre: its offset is −3 slots.
  in.xOffset = -3 * kW / 8;
  const ZQTimeLineDrawList list = zqTimeLineDrawList(in);
  EXPECT_EQ(labelAt(list.runs, 195 - 3 * kW / 8), "0:00");
  EXPECT_EQ(labelAt(list.runs, 195 + kW / 8), "2:00");
  // Far from the day the runs still start at the first visible slot.
  in.xOffset = -960000 * kW / 8;  // 20000 days later
  const ZQTimeLineDrawList far = zqTimeLineDrawList(in);
  EXPECT_EQ(far.runs.ticks.size(), 9u);
  EXPECT_EQ(labelAt(far.runs, 195), "0:00");
  EXPECT_EQ(labelAt(far.runs, 195 + kW / 4), "1:00");
}

TEST(TimeLineScale, ASlotOfNoWidthDrawsNoRuns) {
  for (double slot : {0.0, -48.75, std::nan(""), std::numeric_limits<double>::infinity(), 1e-9}) {
    ZQTimeLineDrawInput in = portraitLine(30, slot);
    in.offsetRecordList = {0, 20, 5};
    const ZQTimeLineDrawList list = zqTimeLineDrawList(in);
    EXPECT_TRUE(list.runs.ticks.empty()) << slot;
    EXPECT_TRUE(list.runs.labels.empty()) << slot;
    EXPECT_EQ(list.spans.size(), 1u) << slot;  // spans and the base line stay
    EXPECT_EQ(list.offsetY, 40) << slot;
  }
}

TEST(TimeLineScale, SpansAreColouredByTypeAndTheFocusSegmentLiesOverThem) {
  const ZQTimeLineColor blue{131, 169, 255, 1};
  struct Case {
    double type;
    ZQTimeLineColor normal;
  };
  const Case cases[] = {
      {2, {255, 119, 109, 1}},
      {3, {178, 96, 255, 1}},
      {4, {255, 193, 96, 1}},
      {5, blue},
      {0, blue},
      {2.9, {255, 119, 109, 1}},
      {1e300, blue},  // no integer: no type of the table
  };
  for (bool section : {false, true})
    for (const Case &c : cases) {
      ZQTimeLineDrawInput in = portraitLine(30);
      in.isSectionPlay = section;
      in.offsetRecordList = {-100, 30, c.type};
      in.focusOffsetRecordList = {-110, 10};
      const ZQTimeLineDrawList list = zqTimeLineDrawList(in);
      ASSERT_EQ(list.spans.size(), 2u);
      const ZQTimeLineRect &span = list.spans[0], &focus = list.spans[1];
      EXPECT_EQ(span.color, section ? blue : c.normal) << c.type << " " << section;
      EXPECT_TRUE(span.stroked);
      EXPECT_DOUBLE_EQ(span.x, 195 + 100);
      EXPECT_EQ(span.width, 30);
      EXPECT_EQ(span.y, 0);
      EXPECT_EQ(span.height, 40);
      EXPECT_EQ(focus.color, kZQTimeLineFocusColor);
      EXPECT_FALSE(focus.stroked);
      EXPECT_DOUBLE_EQ(focus.x, 195 + 110);
    }
  // A list cut short reads its missing numbers as 0.
  ZQTimeLineDrawInput in = portraitLine(30);
  in.offsetRecordList = {-100, 30, 2, -50};
  const ZQTimeLineDrawList list = zqTimeLineDrawList(in);
  ASSERT_EQ(list.spans.size(), 2u);
  EXPECT_DOUBLE_EQ(list.spans[1].x, 245);
  EXPECT_EQ(list.spans[1].width, 0);
  EXPECT_EQ(list.spans[1].color, blue);
}

TEST(TimeLineScale, TheBaseLineIsWhiteBelowTheViewInLandscapeAndGreyOtherwise) {
  ZQTimeLineDrawInput in = portraitLine(30);
  ZQTimeLineDrawList list = zqTimeLineDrawList(in);
  EXPECT_EQ(list.lineColor, (ZQTimeLineColor{85, 85, 85, 1}));
  EXPECT_EQ(list.offsetY, 40);
  in.landscapeOrFullScreen = true;
  list = zqTimeLineDrawList(in);
  EXPECT_EQ(list.lineColor, (ZQTimeLineColor{255, 255, 255, 0.8}));
  EXPECT_EQ(list.offsetY, 41);
  EXPECT_EQ(list.runs.ticks[0].y, 41);
}

TEST(TimeLineScale, TheCentreOfANotchedLandscapeScreenIs44PointsLeft) {
  EXPECT_EQ(zqTimeLineCentreWidth(844, true, true), 756);
  EXPECT_EQ(zqTimeLineCentreWidth(844, true, false), 844);
  EXPECT_EQ(zqTimeLineCentreWidth(390, false, true), 390);
  ZQTimeLineDrawInput in = portraitLine(30);
  in.centreWidth = zqTimeLineCentreWidth(844, true, true);
  in.bounds = 756;
  EXPECT_EQ(labelAt(zqTimeLineDrawList(in).runs, 844 / 2.0 - 44), "0:00");
}

// The device's daylight saving, its offsets taken as the owners take them
// from the phone's zone: the shown day's origin and the period's moments.
class TimeLineScaleDst : public ::testing::Test {
 protected:
  void TearDown() override { platform::TimeZone::setSystem(""); }
  static ZQDate at(const std::string &text) {
    return *ZQPublicUtil::getDateWithGregorianDateString(text);
  }
  // The line on `day` with the period's start under the centre.
  ZQTimeLineDrawList lineAtStart(const std::string &day, ZQDate start, ZQDate end, int32_t shift,
                                 int64_t beginHour, int64_t endHour, int32_t gradution,
                                 double slot) {
    const ZQDate zero = zqRecordingsZeroClock(at(day + " 12:00:00"));
    ZQTimeLineDrawInput in = portraitLine(gradution, slot);
    in.dst = {shift, zqRecordingsXOffset(zero, start, slot, gradution),
              zqRecordingsXOffset(zero, end, slot, gradution), beginHour, endHour};
    in.xOffset = in.dst.offsetStart;
    return zqTimeLineDrawList(in);
  }
};

TEST_F(TimeLineScaleDst, ThePeriodCountsOnFromItsStartInShiftedTime) {
  struct Case {
    const char *zone, *day;
    // Each moment as a local time an hour before it; Berlin's end two
    // hours after 1:00 CEST, since 2:00 occurs twice.
    const char *startBefore, *endBefore;
    int32_t shift;
    int64_t beginHour, endHour;
    int32_t gradution;
    // Labels from the left edge to the right, the start at the centre.
    std::vector<std::string> labels;
  };
  const double slot = kW / 16;  // a labelled position every 48.75 points
  const Case cases[] = {
      // Berlin: 2:00 CET becomes 3:00 CEST.
      {"Europe/Berlin",
       "2025-03-30",
       "2025-03-30 01:00:00",
       "2025-10-26 01:00:00",
       3600,
       2,
       3,
       30,
       {"22:00", "23:00", "0:00", "1:00", "2:00", "4:00", "5:00", "6:00", "7:00"}},
      {"Europe/Berlin",
       "2025-03-30",
       "2025-03-30 01:00:00",
       "2025-10-26 01:00:00",
       3600,
       2,
       3,
       10,
       {"0:40", "1:00", "1:20", "1:40", "2:00", "3:20", "3:40", "4:00", "4:20"}},
      // Lord Howe: 2:00 becomes 2:30; the run's first slot is unlabelled.
      {"Australia/Lord_Howe",
       "2025-10-05",
       "2025-10-05 01:00:00",
       "2026-04-05 01:00:00",
       1800,
       2,
       2,
       10,
       {"0:40", "1:00", "1:20", "1:40", "2:00", "2:50", "3:10", "3:30", "3:50"}},
      {"Australia/Lord_Howe",
       "2025-10-05",
       "2025-10-05 01:00:00",
       "2026-04-05 01:00:00",
       1800,
       2,
       2,
       30,
       {"22:00", "23:00", "0:00", "1:00", "2:00", "4:00", "5:00", "6:00"}},
      {"Australia/Lord_Howe",
       "2025-10-05",
       "2025-10-05 01:00:00",
       "2026-04-05 01:00:00",
       1800,
       2,
       2,
       60,
       {"18:00", "20:00", "22:00", "0:00", "2:00", "4:30", "6:30", "8:30", "10:30"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.gradution));
    ASSERT_TRUE(platform::TimeZone::setSystem(c.zone));
    const ZQDate start = at(c.startBefore) + 3600;
    const ZQDate end = at(c.endBefore) + (c.shift == 3600 ? 7200 : 3600);
    const ZQTimeLineDrawList list =
        lineAtStart(c.day, start, end, c.shift, c.beginHour, c.endHour, c.gradution, slot);
    EXPECT_EQ(labelAt(list.runs, 195), std::to_string(c.beginHour) + ":00");
    EXPECT_EQ(texts(list.runs), c.labels);
  }
}

// Both changes read on the wall clock: the hour skipped in spring, and in
// autumn the hour the clock turns back, counted again, then the clock's
// own hours for the rest of the day.
TEST_F(TimeLineScaleDst, BothChangesReadOnTheWallClock) {
  struct Case {
    const char *zone;
    // Each moment as a local time before it that occurs once, and how long
    // before it; the day shown; the moment under the centre.
    const char *startBefore;
    int startAfter;
    const char *endBefore;
    int endAfter;
    const char *day;
    bool atEnd;
    int64_t beginHour, endHour;
    std::vector<std::string> labels;
    std::string centre;
  };
  const Case cases[] = {
      // Berlin: 2:00 CET becomes 3:00 CEST; 3:00 CEST becomes 2:00 CET.
      {"Europe/Berlin",
       "2025-03-30 01:00:00",
       3600,
       "2025-10-26 01:00:00",
       7200,
       "2025-03-30",
       false,
       2,
       3,
       {"22:00", "23:00", "0:00", "1:00", "2:00", "4:00", "5:00", "6:00", "7:00"},
       "2:00"},
      {"Europe/Berlin",
       "2025-03-30 01:00:00",
       3600,
       "2025-10-26 01:00:00",
       7200,
       "2025-10-26",
       true,
       2,
       3,
       {"23:00", "0:00", "1:00", "2:00", "2:00", "3:00", "4:00", "5:00", "6:00"},
       "2:00"},
      // New York: 2:00 EST becomes 3:00 EDT; 2:00 EDT becomes 1:00 EST.
      {"America/New_York",
       "2025-03-09 01:00:00",
       3600,
       "2025-11-02 00:00:00",
       7200,
       "2025-03-09",
       false,
       2,
       2,
       {"22:00", "23:00", "0:00", "1:00", "2:00", "4:00", "5:00", "6:00", "7:00"},
       "2:00"},
      {"America/New_York",
       "2025-03-09 01:00:00",
       3600,
       "2025-11-02 00:00:00",
       7200,
       "2025-11-02",
       true,
       2,
       2,
       {"22:00", "23:00", "0:00", "1:00", "1:00", "2:00", "3:00", "4:00", "5:00"},
       "1:00"},
  };
  const double slot = kW / 16;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.day);
    ASSERT_TRUE(platform::TimeZone::setSystem(c.zone));
    const ZQDate start = at(c.startBefore) + c.startAfter, end = at(c.endBefore) + c.endAfter;
    const ZQDate zero = zqRecordingsZeroClock(at(std::string(c.day) + " 12:00:00"));
    ZQTimeLineDrawInput in = portraitLine(30, slot);
    in.dst = {3600, zqRecordingsXOffset(zero, start, slot, 30),
              zqRecordingsXOffset(zero, end, slot, 30), c.beginHour, c.endHour};
    in.xOffset = c.atEnd ? in.dst.offsetEnd : in.dst.offsetStart;
    const ZQTimeLineDrawList list = zqTimeLineDrawList(in);
    EXPECT_EQ(texts(list.runs), c.labels);
    EXPECT_EQ(labelAt(list.runs, 195), c.centre);
  }
}

TEST(TimeLineScale, RunsWithoutDaylightSavingServeTheStripWithItsOwnLabels) {
  ZQTimeLineRunsInput in;
  in.slot = kW / 8;
  in.midnight = 195;
  in.bounds = kW;
  in.offsetY = 80;
  in.hourLabels = true;
  struct Case {
    int32_t gradution;
    std::vector<std::string> labels;
  };
  const Case cases[] = {{60, {"20:00", "22:00", "0:00", "2:00", "4:00"}},
                        {30, {"22:00", "23:00", "0:00", "1:00", "2:00"}},
                        {10, {"23:20", "23:40", "0:00", "0:20", "0:40"}}};
  for (const Case &c : cases) {
    in.gradution = c.gradution;
    in.labelStep = 2 * c.gradution;
    EXPECT_EQ(texts(zqTimeLineRuns(in)), c.labels) << c.gradution;
  }
}

TEST(TimeLineScale, ZoomRescalesByTheRatioBetweenTheLimits) {
  const double S = 390;  // a quarter 97.5, a sixteenth 24.375
  const std::string out = "TimeLine:Gesture zoom out critical point does not zoom";
  const std::string in = "TimeLine:Gestures enlarge critical points without zoom in";
  struct Case {
    const char *what;
    double previous, width;
    std::optional<int32_t> gradution;
    bool applies, rescales;
    std::string refusal;
    double ratio;
  };
  const Case cases[] = {
      {"within", 48.75, 60, 30, true, true, "", 60 / 48.75},
      {"same width", 48.75, 48.75, 30, true, true, "", 1},
      {"the tick height", 48.75, 5, 30, false, false, "", 1},
      {"at the upper limit", 97.5, 80, 30, true, false, out + "0.820513", 80 / 97.5},
      {"past it", 120, 200, 5, true, false, out + "1.666667", 200 / 120.0},
      {"at the lower limit", 24.375, 30, 60, true, false, in + "1.230769", 30 / 24.375},
      {"the first width", 0, 48.75, 30, true, false, in + "inf",
       std::numeric_limits<double>::infinity()},
      {"first without a pane", 0, 48.75, std::nullopt, true, false, "",
       std::numeric_limits<double>::infinity()},
      {"no limits without a pane", 120, 200, std::nullopt, true, true, "", 200 / 120.0},
      {"no limits off the levels", 120, 200, 15, true, true, "", 200 / 120.0},
  };
  for (const Case &c : cases) {
    const ZQTimeLineZoom z = zqTimeLineZoom(c.previous, c.width, 5, S, c.gradution);
    EXPECT_EQ(z.applies, c.applies) << c.what;
    if (!c.applies) continue;
    EXPECT_EQ(z.rescales, c.rescales) << c.what;
    EXPECT_EQ(z.refusal.value_or(""), c.refusal) << c.what;
    EXPECT_DOUBLE_EQ(z.ratio, c.ratio) << c.what;
  }
  // Before the view is set up its tick height is 0: a width of 0 is no change.
  EXPECT_FALSE(zqTimeLineZoom(0, 0, 0, S, std::nullopt).applies);
}

TEST(TimeLineScale, RescalingTouchesOffsetsAndWidthsOnly) {
  std::vector<double> triples = {10, 20, 4, -30, 5, 2};
  zqTimeLineRescaleSpans(triples, 2, 3);
  EXPECT_EQ(triples, (std::vector<double>{20, 40, 4, -60, 10, 2}));
  std::vector<double> pairs = {10, 20, -30, 5, 7};
  zqTimeLineRescaleSpans(pairs, 0.5, 2);
  EXPECT_EQ(pairs, (std::vector<double>{5, 10, -15, 2.5, 7}));
}

// A line laid out anew for a landscape window: at 16:01:30 in a narrow
// window's 48.75-point slots, then in a laptop's 141.5 and a full-HD one's
// 221.25, and back. With a pane picked the zoom setter keeps the offset (the
// old slot is past the new window's lower limit), which at the new width
// is 05:31; the moment kept puts the line back on 16:01:30.
TEST(TimeLineScale, ALineLaidOutForAnotherWidthKeepsTheMomentUnderItsMiddle) {
  const double zero = zqRecordingsZeroClock(platform::dateNow());
  const double at = zero + 16 * 3600 + 90;
  struct Case {
    const char *what;
    double from, to, window;
  };
  const Case cases[] = {
      {"narrow to a laptop's", 48.75, 141.5, 1280},
      {"narrow to full HD", 48.75, 221.25, 1920},
      {"a laptop's to full HD", 141.5, 221.25, 1920},
      {"a laptop's to narrow", 141.5, 48.75, 390},
  };
  for (const Case &c : cases) {
    const double x = zqRecordingsXOffset(zero, at, c.from, 30);
    const ZQTimeLineZoom zoom = zqTimeLineZoom(c.from, c.to, 5, c.window, 30);
    const double left = zoom.rescales ? zoom.ratio * x : x;
    const std::optional<ZQDate> kept = zqTimeLineMomentToKeep(zero, x, c.from, 30);
    ASSERT_TRUE(kept) << c.what;
    EXPECT_NEAR(*kept, at, 1e-3) << c.what;
    EXPECT_NEAR(
        zqRecordingsDateAtOffset(zero, zqRecordingsXOffset(zero, *kept, c.to, 30), c.to, 30), at,
        1e-3)
        << c.what;
    // What the line showed with only the zoom setter's offset.
    if (!zoom.rescales) {
      EXPECT_GT(std::abs(zqRecordingsDateAtOffset(zero, left, c.to, 30) - at), 3600) << c.what;
    }
  }
  // The refusal the fault came from: 16:01:30 read at the new width as
  // 05:31 (16.025 h × 48.75 / 141.5).
  const double x = zqRecordingsXOffset(zero, at, 48.75, 30);
  EXPECT_FALSE(zqTimeLineZoom(48.75, 141.5, 5, 1280, 30).rescales);
  EXPECT_NEAR((zqRecordingsDateAtOffset(zero, x, 141.5, 30) - zero) / 3600, 5.52, 0.01);
  // Nothing shown yet: nothing kept.
  EXPECT_FALSE(zqTimeLineMomentToKeep(zero, x, 0, 30));
  EXPECT_FALSE(zqTimeLineMomentToKeep(0, x, 48.75, 30));
  EXPECT_FALSE(zqTimeLineMomentToKeep(zero, x, 48.75, 0));
}

}  // namespace
