/*
 * Checks the strip's arithmetic mostly at a width of 375 points, where the standard graduation is
 * 46.875 and, at 30 minutes each, an hour takes a quarter of the width. The expected positions are
 * therefore simple fractions of the width. It goes from the choice of scale and the usable width
 * to the sliders, bars and window of a level, and ends with the range title and its styled parts.
 * Dates are built from times of day by the shared test helpers, and midnight of that same day
 * serves as the zero clock.
 */
#include "app/playback/zq_section_strip_scale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_section_test_support.h"
#include "app/playback/zq_section_cut.h"

namespace {

using namespace zq_playback;
using namespace section_test;

double zeroClockOfDay() { return dateAt("00:00:00"); }

// Both limits are tried on either side: 12600 against 12599 seconds and 1800 against 1801. Eight
// graduations fill the width on the two finer scales, hence 4 hours or 40 minutes across.
TEST(SectionStripScale, TheScaleForARangeAt375Points) {
  struct Case {
    const char *what;
    double seconds;
    double halfHourWidth;
    int32_t gradution;
  } const cases[] = {
      {"two hours: four hours across", 7200, 46.875, 30},
      {"four hours: a day across", 14400, 365.0 / 24, 60},
      {"three and a half hours: a day across", 12600, 365.0 / 24, 60},
      {"just under", 12599, 46.875, 30},
      {"30 minutes: 40 minutes across", 1800, 46.875, 5},
      {"30 minutes and a second", 1801, 46.875, 30},
  };
  for (const Case &c : cases) {
    const ZQSectionStripScale s = zqSectionStripScaleForRange(c.seconds, 375);
    EXPECT_DOUBLE_EQ(s.halfHourWidth, c.halfHourWidth) << c.what;
    EXPECT_EQ(s.gradutionState, c.gradution) << c.what;
  }
  EXPECT_NEAR(zqSectionStripScaleForRange(14400, 375).halfHourWidth, 15.208, 0.001);
}

// Portrait takes the shorter side whichever way round the bounds come. Landscape on a notched
// screen loses 44 points twice, 812 - 88 = 724, and without a notch keeps all 667.
TEST(SectionStripScale, TheUsableWidth) {
  struct Case {
    double w, h;
    bool landscape, notched;
    double width;
  } const cases[] = {
      {375, 812, false, true, 375}, {812, 375, false, true, 375}, {375, 812, true, true, 724},
      {812, 375, true, true, 724},  {375, 667, true, false, 667},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqSectionStripWidth(c.w, c.h, c.landscape, c.notched), c.width)
        << c.w << "x" << c.h << (c.landscape ? " landscape" : " portrait");
  // An 812-point phone is notched (1125 × 2436 pixels).
  EXPECT_TRUE(zqIsNotchedScreenPixelSize(1125, 2436));
  EXPECT_DOUBLE_EQ(zqSectionStripUnitWidth(375), 46.875);
  EXPECT_DOUBLE_EQ(zqSectionStripSmallestUnitWidth(375), 365.0 / 24);
}

TEST(SectionStripScale, SlidersOnATwoHourLevelCentredOnItsMiddle) {
  const double w = 375;
  const ZQSectionStripScale scale = zqSectionStripScaleForRange(7200, w);
  // A level whose first and last segments hold recordings from 9:00 to 11:00.
  ZQRecordingViewDataBean pane;
  zqSectionCut(pane, timeAt("09:00:00"), timeAt("11:00:00"), 4);
  const ZQSectionSegments grid = pane.sectionRecordFrameImageList.snapshot();
  // The recordings leave a gap from 09:40 to 10:20, but they touch both ends of the level, so its
  // middle is still 10:00.
  zqSectionDealRecords(grid, {record("09:00:00", "09:40:00"), record("10:20:00", "11:00:00")});
  const double middle = *zqSectionMiddleDate(grid);
  EXPECT_EQ(middle, dateAt("10:00:00"));
  const double x = zqSectionStripXOffset(zeroClockOfDay(), middle, scale);
  const ZQFindData::List records = {record("09:00:00", "09:40:00"), record("10:20:00", "11:00:00")};
  // The range passed here is wider than the records on purpose. Were it used, the sliders would
  // stand at 0 and 375 and not at the quarters.
  const auto span = zqSectionSliderSpan(records, timeAt("08:00:00"), timeAt("12:00:00"));
  ASSERT_TRUE(span);
  const ZQSectionSliders s = zqSectionSliders(w, zeroClockOfDay(), x, scale, span->from, span->to);
  EXPECT_DOUBLE_EQ(s.leftX, w / 4);
  EXPECT_DOUBLE_EQ(s.rightX, 3 * w / 4);
  EXPECT_EQ(text(s.leftTime), "09:00:00");
  EXPECT_EQ(text(s.rightTime), "11:00:00");
}

// In the first row the records reach half an hour to either side of 10:00, one graduation or an
// eighth of the width. In the second the range reaches a full hour, a quarter.
TEST(SectionStripScale, TheStripForALevel) {
  const double w = 375;
  const ZQSectionStripScale scale{46.875, 30};  // an hour is W / 4
  struct Case {
    const char *what;
    ZQFindData::List records;
    // Counts numbers, not records: an offset and a width for each, so two records give 4.
    size_t bars;
    double left, right;
  } const cases[] = {
      {"records: the sliders on their span",
       {record("09:30:00", "10:00:00"), record("10:10:00", "10:30:00")},
       4,
       w / 2 - w / 8,
       w / 2 + w / 8},
      {"nothing found: no bars, the sliders on the range", {}, 0, w / 4, 3 * w / 4},
  };
  for (const Case &c : cases) {
    const ZQSectionStripDrawing d =
        zqSectionStripForLevel(c.records, timeAt("09:00:00"), timeAt("11:00:00"), zeroClockOfDay(),
                               dateAt("10:00:00"), scale, w);
    EXPECT_DOUBLE_EQ(d.xOffset, zqSectionStripXOffset(zeroClockOfDay(), dateAt("10:00:00"), scale));
    EXPECT_EQ(d.bars.size(), c.bars) << c.what;
    ASSERT_TRUE(d.sliders) << c.what;
    EXPECT_DOUBLE_EQ(d.sliders->leftX, c.left) << c.what;
    EXPECT_DOUBLE_EQ(d.sliders->rightX, c.right) << c.what;
  }
  // Without records and without dates in the range there is no span, and the sliders stay unset.
  EXPECT_FALSE(zqSectionStripForLevel({}, tagVEXTALTime{}, tagVEXTALTime{}, zeroClockOfDay(),
                                      dateAt("10:00:00"), scale, w)
                   .sliders);
}

// The last row has a valid end but no start, which shows that half a span counts as none.
TEST(SectionStripScale, TheSliderSpan) {
  struct Case {
    const char *what;
    ZQFindData::List records;
    tagVEXTALTime start, end;
    const char *from, *to;  // "" : none
  } const cases[] = {
      {"the records' span",
       {record("09:10:00", "09:20:00"), record("10:00:00", "10:50:00")},
       timeAt("09:00:00"),
       timeAt("11:00:00"),
       "09:10:00",
       "10:50:00"},
      {"no records: the range", {}, timeAt("09:00:00"), timeAt("11:00:00"), "09:00:00", "11:00:00"},
      {"no records, no range", {}, tagVEXTALTime{}, timeAt("11:00:00"), "", ""},
  };
  for (const Case &c : cases) {
    const auto span = zqSectionSliderSpan(c.records, c.start, c.end);
    // An empty expected text, seen by its first character being the terminator, stands for no
    // span.
    ASSERT_EQ(span.has_value(), *c.from != 0) << c.what;
    if (!span) continue;
    EXPECT_EQ(span->from, dateAt(c.from)) << c.what;
    EXPECT_EQ(span->to, dateAt(c.to)) << c.what;
  }
}

TEST(SectionStripScale, BarsOffsetsAndTheVisibleWindow) {
  const ZQSectionStripScale scale{46.875, 30};  // 30 minutes a graduation
  // 01:00 lies two graduations after midnight, at -93.75, and half an hour is one graduation wide.
  // The null record adds no numbers.
  EXPECT_EQ(zqSectionStripBars({record("01:00:00", "01:30:00"), nullptr}, zeroClockOfDay(), scale),
            (std::vector<double>{-93.75, 46.875}));
  EXPECT_EQ(text(zqSectionStripTimeAtOffset(zeroClockOfDay(), -93.75, scale)), "01:00:00");
  // A hundredth of a point is about 0.4 seconds here, which the dropped fraction hides.
  EXPECT_EQ(text(zqSectionStripTimeAtOffset(zeroClockOfDay(), -93.76, scale)), "01:00:00");
  const ZQSectionDateSpan window = zqSectionVisibleWindow(dateAt("10:00:00"), 375, scale);
  EXPECT_EQ(window.from, dateAt("08:00:00"));
  EXPECT_EQ(window.to, dateAt("12:00:00"));
}

// The start carries 59 seconds to show that the title cuts to the minute.
TEST(SectionStripScale, TheRangeTitleAndItsStyledParts) {
  const std::string title = zqSectionRangeTitle(timeAt("09:05:59"), timeAt("11:00:00"));
  EXPECT_EQ(title, "2024/03/05 09:05 - 2024/03/05 11:00");
  EXPECT_EQ(zqSectionRangeTitle(tagVEXTALTime{}, timeAt("11:00:00")), "");
  struct Look {
    bool landscape;
    double plain, time;
  } const looks[] = {{false, 14, 17}, {true, 12, 16}};
  for (const Look &c : looks) {
    const auto runs = zqSectionRangeTitleRuns(title, c.landscape);
    ASSERT_EQ(runs.size(), 4u);
    const std::string parts[] = {"2024/03/05", "- 2024/03/05", "09:05", "11:00"};
    for (size_t i = 0; i < runs.size(); ++i) {
      // Cutting the runs out of a real title ties their fixed positions to the title's format; a
      // change to either alone fails here.
      EXPECT_EQ(title.substr(runs[i].from, runs[i].count), parts[i]);
      // The runs list both dates first and both times after them, so index 2 is where the themed,
      // larger ones begin.
      EXPECT_EQ(runs[i].themeColour, i >= 2);
      EXPECT_EQ(runs[i].pointSize, i >= 2 ? c.time : c.plain);
    }
  }
  // 34 characters are exactly the limit and get no runs; the last one would reach a character past
  // the end.
  EXPECT_TRUE(zqSectionRangeTitleRuns(title.substr(0, 34), false).empty());
}

}  // namespace
