/*
 * Checks month arithmetic, day counts, display texts, parsing and week bounds against fixed local
 * times in Berlin. The fixture pins the time zone, the locale and a manual clock before each test,
 * since the results depend on all three. Tests build dates from local components, move the clock
 * where the answer depends on now, and mostly compare formatted text. Some switch the locale
 * midway, so the order of statements within them matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/foundation/zq_date_extensions.h"
#include "platform/foundation/clock.h"

using platform::Clock;
using platform::ManualClock;
using platform::TimeZone;

namespace {

class DateTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The zone comes first and is asserted: every expected text below is Berlin local time, so a
    // zone that cannot be set ends the test here.
    ASSERT_TRUE(TimeZone::setSystem("Europe/Berlin"));
    platform::setCurrentLocale("en_US");
    clock_ = std::make_shared<ManualClock>(0.0);
    Clock::install(clock_);
  }
  // Zone, locale and clock are process-wide, so they are reset here and do not leak into tests
  // that run later.
  void TearDown() override {
    Clock::install(nullptr);
    TimeZone::setSystem("");
    platform::setCurrentLocale("en_US");
  }
  // The optional is dereferenced unchecked, so pass only components that name a real date.
  static double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *ZQDateExtension::dateWithYear(y, mo, d, h, mi, s);
  }
  void setNow(double date) { clock_->setWall(date); }
  // Comparing text makes a failure readable as a local date, at a resolution of one second.
  static std::string text(double date) { return ZQDateExtension::string(date); }
  std::shared_ptr<ManualClock> clock_;
};

TEST_F(DateTextTest, MonthGroup) {
  struct Case {
    double got;
    const char *want;
  };
  const double mid = at(2025, 6, 18, 13, 14, 15);
  // February is tried in a leap year and in a common one, and December must stay in its own year.
  // Moving 31 January on by one month lands on 28 February, the last day there is, with the time
  // of day kept.
  const Case cases[] = {
      {ZQDateExtension::dateMonthStart(mid), "2025-06-01 00:00:00"},
      {ZQDateExtension::dateMonthEnd(mid), "2025-06-30 00:00:00"},
      {ZQDateExtension::dateMonthEnd(at(2024, 2, 1)), "2024-02-29 00:00:00"},
      {ZQDateExtension::dateMonthEnd(at(2024, 2, 29, 23, 59, 59)), "2024-02-29 00:00:00"},
      {ZQDateExtension::dateMonthEnd(at(2023, 2, 14)), "2023-02-28 00:00:00"},
      {ZQDateExtension::dateMonthEnd(at(2025, 12, 5)), "2025-12-31 00:00:00"},
      {ZQDateExtension::dateMonthAgo(mid), "2025-05-18 13:14:15"},
      {ZQDateExtension::dateMonthAhead(mid), "2025-07-18 13:14:15"},
      {ZQDateExtension::dateByAddingMonth(at(2025, 1, 31, 8), 1), "2025-02-28 08:00:00"},
      {ZQDateExtension::dateByAddingMonth(mid, -18), "2023-12-18 13:14:15"},
      {ZQDateExtension::dateBySettingMonth(mid, 3), "2025-03-18 13:14:15"},
      // Out of range carries over, as the components rebuild it.
      {ZQDateExtension::dateBySettingMonth(mid, 13), "2026-01-18 13:14:15"},
  };
  for (const Case &c : cases) EXPECT_EQ(text(c.got), c.want);
  EXPECT_EQ(ZQDateExtension::month(mid), 6);
}

TEST_F(DateTextTest, DaysAgoTexts) {
  setNow(at(2025, 6, 18, 10, 0, 0));
  struct Case {
    double date;
    bool againstMidnight;
    const char *want;
  };
  // With now at 10:00 on 18 June, the midnight rows change answer where the calendar day changes.
  // 23:59:59 on 16 June is counted from that day's midnight, 58 hours back, which makes 2 days.
  // The other rows turn on the hour: one second short of a full day is still 0.
  const Case cases[] = {
      {at(2025, 6, 18, 0, 0, 0), true, "Today"},
      {at(2025, 6, 18, 9, 59, 59), true, "Today"},
      {at(2025, 6, 17, 0, 0, 0), true, "Yesterday"},
      {at(2025, 6, 17, 23, 59, 59), true, "Yesterday"},
      {at(2025, 6, 16, 23, 59, 59), true, "2 days ago"},
      // Less than 24 hours ago is today when counted by calendar days.
      {at(2025, 6, 17, 10, 0, 1), false, "Today"},
      {at(2025, 6, 17, 10, 0, 0), false, "Yesterday"},
      {at(2025, 6, 8, 10, 0, 0), false, "10 days ago"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ZQDateExtension::stringDaysAgoAgainstMidnight(c.date, c.againstMidnight), c.want)
        << text(c.date) << " " << c.againstMidnight;
  // This date is 11 hours back, so the answer shows that the short form counts against midnight;
  // whole elapsed days would give "Today".
  EXPECT_EQ(ZQDateExtension::stringDaysAgo(at(2025, 6, 17, 23, 0, 0)), "Yesterday");
  // Across the spring change (30 March) a calendar day of 23 hours is one day.
  setNow(at(2025, 3, 31, 12, 0, 0));
  EXPECT_EQ(ZQDateExtension::daysAgo(at(2025, 3, 30, 12, 0, 0)), 1);
  // The span is 86399 seconds, and one calendar day added to the start passes now by a second, so
  // the count stays 0.
  EXPECT_EQ(ZQDateExtension::daysAgo(at(2025, 3, 30, 12, 0, 1)), 0);
}

TEST_F(DateTextTest, DisplayTexts) {
  setNow(at(2025, 6, 18, 10, 0, 0));  // a Wednesday
  struct Case {
    double date;
    bool prefixed, alwaysTime;
    const char *want;
  };
  // The rows go down the ladder of formats: time alone for today, the weekday within the last
  // seven days, month and day within the year, and the year added for an earlier one. Both flags
  // are varied, as the prefix and the time are added independently.
  const Case cases[] = {
      {at(2025, 6, 18, 8, 5), true, false, "at 8:05 AM"},
      {at(2025, 6, 18, 8, 5), false, true, "8:05 AM"},
      {at(2025, 6, 16, 14, 30), false, false, "Monday"},
      {at(2025, 6, 16, 14, 30), true, true, "on Monday 2:30 PM"},
      {at(2025, 3, 2, 9, 0), false, false, "Mar 2"},
      {at(2025, 3, 2, 9, 0), true, true, "on Mar 2 9:00 AM"},
      {at(2024, 12, 31, 23, 0), false, false, "Dec 31, 2024"},
      {at(2024, 12, 31, 23, 0), false, true, "Dec 31, 2024 11:00 PM"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ZQDateExtension::stringForDisplayFromDate(c.date, c.prefixed, c.alwaysTime), c.want)
        << text(c.date);
  // Left out, both flags act as false.
  EXPECT_EQ(ZQDateExtension::stringForDisplayFromDate(at(2024, 12, 31, 23, 0)), "Dec 31, 2024");
}

TEST_F(DateTextTest, TimestampTextsAndFormats) {
  // The formats come back as C strings, so the characters are compared and not the pointers.
  EXPECT_STREQ(ZQDateExtension::dateFormatString(), "yyyy-MM-dd");
  EXPECT_STREQ(ZQDateExtension::timeFormatString(), "HH:mm:ss");
  EXPECT_STREQ(ZQDateExtension::timestampFormatString(), "yyyy-MM-dd HH:mm:ss");
  EXPECT_STREQ(ZQDateExtension::dbFormatString(), "yyyy-MM-dd HH:mm:ss");
  const double d = at(2021, 3, 1, 13, 4, 5);
  // The phone's own calendar setting does not reach these texts.
  platform::setCurrentLocale("th_TH@calendar=buddhist");
  EXPECT_EQ(ZQDateExtension::string(d), "2021-03-01 13:04:05");
  EXPECT_EQ(ZQDateExtension::stringFromDate(d), "2021-03-01 13:04:05");
  // Back to English before the last check, whose month name depends on the locale.
  platform::setCurrentLocale("en_US");
  EXPECT_EQ(ZQDateExtension::stringFromDate(d, "dd.MM.yyyy"), "01.03.2021");
  // The date has no fraction of a second, so the trip through text gives back exactly the same
  // number.
  EXPECT_EQ(ZQDateExtension::dateFromString("2021-03-01 13:04:05"), d);
  // A format without time fields yields local midnight.
  EXPECT_EQ(ZQDateExtension::dateFromString("01.03.2021", "dd.MM.yyyy"), at(2021, 3, 1));
  // The default format wants a time as well, so a bare day is refused and not filled in.
  EXPECT_FALSE(ZQDateExtension::dateFromString("2021-03-01"));
  EXPECT_FALSE(ZQDateExtension::dateFromString("not a date"));
  EXPECT_EQ(
      ZQDateExtension::stringWithDateStyle(d, platform::DateStyle::Long, platform::DateStyle::None),
      "March 1, 2021");
}

TEST_F(DateTextTest, DayAndWeekBounds) {
  const double wed = at(2025, 6, 18, 13, 14, 15);
  EXPECT_EQ(text(ZQDateExtension::beginningOfDay(wed)), "2025-06-18 00:00:00");
  EXPECT_EQ(text(ZQDateExtension::beginningOfWeek(wed)), "2025-06-15 00:00:00");  // en_US: Sunday
  EXPECT_EQ(text(ZQDateExtension::endOfWeek(wed)), "2025-06-21 13:14:15");
  // Sunday is already the first day here, so the step back is 0 and only the hour is dropped.
  EXPECT_EQ(text(ZQDateExtension::beginningOfWeek(at(2025, 6, 15, 1))), "2025-06-15 00:00:00");
  platform::setCurrentLocale("de_DE");
  EXPECT_EQ(text(ZQDateExtension::beginningOfWeek(wed)), "2025-06-16 00:00:00");  // Monday
  // The same Sunday closes a week that starts on Monday, so the result lies six days earlier.
  EXPECT_EQ(text(ZQDateExtension::beginningOfWeek(at(2025, 6, 15, 1))), "2025-06-09 00:00:00");
}

}  // namespace
