#include "app/playback/zq_calendar_title_layout.h"

#include <gtest/gtest.h>

#include "app/playback/zq_recordings_screen_time_line.h"

namespace {

using namespace zq_playback;

TEST(CalendarTitleLayout, TheMonthTextIsYearHyphenMonthUnpadded) {
  struct Case {
    uint64_t year, month;
    const char *text;
  };
  const Case cases[] = {{2025, 1, "2025-1"}, {2024, 12, "2024-12"}, {2024, 3, "2024-3"}};
  for (const Case &c : cases) EXPECT_EQ(zqCalendarMonthTitle(c.year, c.month), c.text);
  // The arrows' months: back from January to the December before, and on.
  const auto [py, pm] = zqRecordingsMonthMoved(2025, 1, -1);
  EXPECT_EQ(zqCalendarMonthTitle(py, pm), "2024-12");
  const auto [ny, nm] = zqRecordingsMonthMoved(py, pm, 1);
  EXPECT_EQ(zqCalendarMonthTitle(ny, nm), "2025-1");
}

TEST(CalendarTitleLayout, TheArrowsKeepTheirGapToTheText) {
  for (double textWidth : {40.0, 62.5, 120.0}) {
    const ZQCalendarTitleFrames f = zqCalendarTitleFrames(375, 44, textWidth, 20);
    EXPECT_EQ(f.text.x * 2 + f.text.width, 375);
    EXPECT_EQ(f.text.centerY(), 22);
    EXPECT_EQ(f.prev, (ZQRecordingsRect{f.text.x - 40, 7, 30, 30})) << textWidth;
    EXPECT_EQ(f.next, (ZQRecordingsRect{f.text.right() + 10, 7, 30, 30})) << textWidth;
    EXPECT_EQ(f.close, (ZQRecordingsRect{375 - 8 - 36, 4, 36, 36}));
    EXPECT_EQ(f.line, (ZQRecordingsRect{0, 44, 375, 1}));
  }
}

TEST(CalendarTitleLayout, TheIndicatorsCircleSitsInTheMiddle) {
  struct Case {
    double w, h;
    ZQRecordingsRect layer, circle;
  };
  const Case cases[] = {
      {60, 50, {5, 2.5, 40, 40}, {10, 5, 40, 40}},
      {40, 40, {0, 0, 40, 40}, {0, 0, 40, 40}},
      {48, 56, {2, 4, 40, 40}, {4, 8, 40, 40}},
  };
  for (const Case &c : cases) {
    const ZQCalendarIndicatorCircle k = zqCalendarIndicatorCircle(c.w, c.h);
    EXPECT_EQ(k.layer, c.layer) << c.w;
    EXPECT_EQ(k.ellipse, c.layer) << c.w;
    EXPECT_EQ(k.circle, c.circle) << c.w;
  }
}

}  // namespace
