#include "app/foundation/zq_date_extensions.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/clock.h"

using platform::Clock;
using platform::ManualClock;
using platform::TimeZone;

namespace {

class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_ = std::make_shared<ManualClock>(0.0);
    Clock::install(clock_);
    ASSERT_TRUE(TimeZone::setSystem("Europe/Berlin"));
  }
  void TearDown() override {
    Clock::install(nullptr);
    TimeZone::setSystem("");
    platform::setCurrentLocale("en_US");
    ZQDateExtension::setUserFirstWeekday(1);
  }
  static double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *ZQDateExtension::dateWithYear(y, mo, d, h, mi, s);
  }
  static std::string text(double date) { return ZQPublicUtil::getDateStringWithDate(date); }
  std::shared_ptr<ManualClock> clock_;
};

TEST_F(CalendarTest, DaysOfMonthByTable) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {{2000, 2, 29}, {2024, 2, 29},  {1900, 2, 28}, {2023, 2, 28},
                        {2023, 4, 30}, {2023, 12, 31}, {2023, 0, 0},  {2023, 13, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(NSDate__::getDaysInMonthWithYear(c.year, c.month), c.days) << c.year << c.month;
  }
}

TEST_F(CalendarTest, DateArithmetic) {
  struct Case {
    double got;
    const char *want;
  };
  const double mid = at(2025, 6, 18, 13, 14, 15);  // a Wednesday
  const Case cases[] = {
      {ZQDateExtension::dateYearStart(mid), "2025-01-01 00:00:00"},
      {ZQDateExtension::dateYearEnd(mid), "2025-12-31 00:00:00"},
      {ZQDateExtension::dateYearEnd(at(2025, 1, 1)), "2025-12-31 00:00:00"},
      {ZQDateExtension::dateToday(mid), "2025-06-18 00:00:00"},
      {ZQDateExtension::dateTomorrow(at(2025, 1, 31, 9)), "2025-02-01 00:00:00"},
      {ZQDateExtension::dateYesterday(at(2025, 3, 1, 9)), "2025-02-28 00:00:00"},
      {ZQDateExtension::dateWeekStart(mid), "2025-06-15 00:00:00"},
      {ZQDateExtension::dateWeekEnd(mid), "2025-06-21 00:00:00"},
      {ZQDateExtension::dateBySettingYear(mid, 2020), "2020-06-18 13:14:15"},
      {ZQDateExtension::dateBySettingDay(mid, 31), "2025-07-01 13:14:15"},
      {ZQDateExtension::dateBySettingWeekday(mid, 1), "2025-06-15 13:14:15"},
      {ZQDateExtension::dateYearAgo(mid), "2024-06-18 13:14:15"},
      {ZQDateExtension::dateWeekAhead(mid), "2025-06-25 13:14:15"},
      {ZQDateExtension::dateByAddingDays(at(2025, 3, 29, 12), 1), "2025-03-30 12:00:00"},
      {NSDate__::getNewDateWithDate(mid, 90.5), "2025-06-18 13:15:45"},
  };
  for (const Case &c : cases) EXPECT_EQ(text(c.got), c.want);
  EXPECT_EQ(ZQDateExtension::daysInMonth(at(2024, 2, 10)), 29u);
  EXPECT_EQ(ZQDateExtension::weekday(mid), 4);

  // With Monday first: a Wednesday goes back two days, a Sunday forward one.
  ZQDateExtension::setUserFirstWeekday(2);
  EXPECT_EQ(text(ZQDateExtension::dateWeekStart(mid)), "2025-06-16 00:00:00");
  EXPECT_EQ(text(ZQDateExtension::dateWeekStart(at(2025, 6, 22, 8))), "2025-06-23 00:00:00");
}

// Week numbers follow the phone locale's week rules: Sunday first and any
// day making a first week in "en_US", Monday first and four days (weeks
// counted as in ISO 8601) in "de_DE".
TEST_F(CalendarTest, WeeksOfYearAndMonth) {
  struct Case {
    const char *locale;
    int y, mo, d;
    int weekOfYear, yearForWeekOfYear, weekOfMonth, year;
  };
  const Case cases[] = {
      {"en_US", 2025, 1, 1, 1, 2025, 1, 2025},    {"en_US", 2025, 6, 18, 25, 2025, 3, 2025},
      {"en_US", 2025, 12, 31, 1, 2026, 5, 2025},   // the week that holds 1 January
      {"de_DE", 2020, 12, 31, 53, 2020, 5, 2020},  // a year of 53 weeks
      {"de_DE", 2021, 1, 1, 53, 2020, 0, 2021},    // before the month's first full week
      {"de_DE", 2021, 1, 4, 1, 2021, 1, 2021},    {"de_DE", 2025, 12, 29, 1, 2026, 5, 2025},
      {"de_DE", 2026, 12, 31, 53, 2026, 5, 2026},
  };
  for (const Case &c : cases) {
    platform::setCurrentLocale(c.locale);
    const double date = at(c.y, c.mo, c.d, 12);
    const platform::DateComponents w = ZQDateExtension::dateComponentsWeek(date);
    EXPECT_EQ(ZQDateExtension::weekOfYear(date), c.weekOfYear) << c.locale << " " << text(date);
    EXPECT_EQ(w.yearForWeekOfYear, c.yearForWeekOfYear) << text(date);
    EXPECT_EQ(ZQDateExtension::weekOfMonth(date), c.weekOfMonth) << c.locale << " " << text(date);
    EXPECT_EQ(w.year, c.year) << text(date);
    // The week set reads no month, day or time.
    EXPECT_EQ(w.month, platform::DateComponents::kUndefined);
    EXPECT_EQ(w.hour, platform::DateComponents::kUndefined);
  }
}

TEST_F(CalendarTest, SettingTheWeek) {
  struct Case {
    const char *locale;
    double date;
    bool ofMonth;
    int week;
    const char *want;
  };
  const double mid = at(2025, 6, 18, 13, 14, 15);  // a Wednesday of week 25, third of June
  const Case cases[] = {
      {"en_US", mid, false, 1, "2025-01-01 13:14:15"},
      {"en_US", mid, false, 27, "2025-07-02 13:14:15"},
      // 2025 has 52 Sunday weeks: a 53rd carries over into the week of 1 January.
      {"en_US", mid, false, 53, "2025-12-31 13:14:15"},
      {"en_US", mid, true, 1, "2025-06-04 13:14:15"},
      {"en_US", mid, true, 5, "2025-07-02 13:14:15"},
      {"de_DE", at(2020, 6, 17, 8), false, 53, "2020-12-30 08:00:00"},
      // 1 January 2021 is in week 53 of 2020: week 1 is that of 2020.
      {"de_DE", at(2021, 1, 1, 8), false, 1, "2020-01-03 08:00:00"},
      {"de_DE", at(2021, 1, 4, 8), false, 0, "2020-12-28 08:00:00"},
      {"de_DE", at(2025, 12, 29, 8), false, 2, "2026-01-05 08:00:00"},
      // Across the spring change the wall clock time stays.
      {"de_DE", at(2025, 1, 15, 2, 30), false, 14, "2025-04-02 02:30:00"},
  };
  for (const Case &c : cases) {
    platform::setCurrentLocale(c.locale);
    const double got = c.ofMonth ? ZQDateExtension::dateBySettingWeekOfMonth(c.date, c.week)
                                 : ZQDateExtension::dateBySettingWeekOfYear(c.date, c.week);
    EXPECT_EQ(text(got), c.want) << c.locale << " " << text(c.date) << " week " << c.week;
  }
}

TEST_F(CalendarTest, ComponentSets) {
  using platform::DateComponents;
  const double mid = at(2025, 6, 18, 13, 14, 15);
  const int U = DateComponents::kUndefined;
  const DateComponents sets[] = {
      ZQDateExtension::dateComponentsTime(mid),     ZQDateExtension::dateComponentsDate(mid),
      ZQDateExtension::dateComponentsWeekday(mid),  ZQDateExtension::dateComponentsDateTime(mid),
      ZQDateExtension::dateComponentsWeekTime(mid),
  };
  // year, month, day, hour, minute, second, weekday, week of year
  const std::vector<int> want[] = {
      {U, U, U, 13, 14, 15, U, U},     {2025, 6, 18, U, U, U, U, U},
      {2025, 6, 18, U, U, U, 4, U},    {2025, 6, 18, 13, 14, 15, U, U},
      {2025, U, U, 13, 14, 15, 4, 25},
  };
  for (size_t i = 0; i < std::size(sets); ++i) {
    const DateComponents &c = sets[i];
    EXPECT_EQ(std::vector<int>(
                  {c.year, c.month, c.day, c.hour, c.minute, c.second, c.weekday, c.weekOfYear}),
              want[i])
        << i;
    EXPECT_EQ(c.nanosecond, U);
  }
}

TEST_F(CalendarTest, NumbersLagFourHours) {
  clock_->setWall(at(2025, 5, 10, 2));
  EXPECT_EQ(NSDate__::getDayNumber(), 9);
  EXPECT_EQ(NSDate__::getHourNumber(), 22);
  clock_->setWall(at(2025, 1, 1, 3, 30, 5));
  EXPECT_EQ(NSDate__::getYearNumber(), 2024);
  EXPECT_EQ(NSDate__::getMonthNumber(), 12);
  EXPECT_EQ(NSDate__::getMinuteNumber(), 30);
  EXPECT_EQ(NSDate__::getSecondNumber(), 5);
  EXPECT_EQ(NSDate__::getDateWithDateString("2025-05-10 02:00:00"), at(2025, 5, 10, 2));
  EXPECT_EQ(NSDate__::getDateWithDateString("10/05/2025"), std::nullopt);
}

TEST_F(CalendarTest, MonthGrid) {
  struct Case {
    int year, month;
    int64_t rows;
  };
  // February 2026 starts on a Sunday with 28 days; August 2026 is 31 days from a Saturday.
  const Case cases[] = {{2026, 2, 4}, {2026, 8, 6}, {2025, 6, 5}, {2015, 2, 4}};
  for (const Case &c : cases) {
    EXPECT_EQ(ZQPublicUtil::getRows(at(c.year, c.month, 10)), c.rows) << c.year << c.month;
  }
  // A grid that starts on Monday needs a fifth row for February 2026.
  platform::setCurrentLocale("de_DE");
  EXPECT_EQ(ZQPublicUtil::getRows(at(2026, 2, 10)), 5);
  EXPECT_EQ(ZQPublicUtil::getRows(at(2026, 6, 10)), 5);  // 30 days from a Monday
  platform::setCurrentLocale("en_US");
  EXPECT_EQ(ZQPublicUtil::daysInMonth(2, 2024), 29u);
  EXPECT_EQ(ZQPublicUtil::firstWeekdayInMonth(2, 2026), 1u);
  EXPECT_EQ(ZQPublicUtil::firstWeekdayInMonth(8, 2026), 7u);
  clock_->setWall(at(2025, 6, 18, 12));
  EXPECT_TRUE(ZQPublicUtil::isDateTodayWithDateComponents(
      ZQPublicUtil::dateComponentsFromDate(at(2025, 6, 18, 23))));
  EXPECT_FALSE(ZQPublicUtil::isDateTodayWithDateComponents(
      ZQPublicUtil::dateComponentsFromDate(at(2025, 6, 19))));
  EXPECT_TRUE(ZQPublicUtil::isDateMonthWithDateComponents(
      ZQPublicUtil::dateComponentsFromDate(at(2025, 6, 1))));
  EXPECT_EQ(ZQPublicUtil::stringOfWeekdayInEnglish(3), "Tues");
  EXPECT_EQ(ZQPublicUtil::stringOfWeekdayInEnglish(8), "");
  EXPECT_EQ(ZQPublicUtil::stringOfMonthInEnglish(9), "Sept.");
  EXPECT_EQ(ZQPublicUtil::stringOfMonthInEnglish(0), "");
}

// The device time records archive and restore field for field.
TEST(DeviceTimeRecords, ArchiveAndRestoreEqual) {
  ZQSystemTimeBean sys;
  sys.zone = 27;
  sys.isTimeConfigEnable = true;
  sys.timeOffset = 60;
  sys.systemTimeValue = std::make_shared<ZQTimeForSystemBean>();
  sys.systemTimeValue->year = 2025;
  sys.systemTimeValue->second = 59;
  sys.startTimeValue = std::make_shared<ZQDSTTimeConfigBean>();
  sys.startTimeValue->month = 3;
  sys.startTimeValue->weekInMonth = 5;
  sys.startTimeValue->dayInWeek = 7;
  sys.startTimeValue->hour = 2;
  const platform::Value archive = yyArchive(sys);
  auto back = yyUnarchive<ZQSystemTimeBean>(archive);
  ASSERT_TRUE(back);
  EXPECT_EQ(yyArchive(*back), archive);
  EXPECT_EQ(back->zone, 27);
  EXPECT_EQ(back->systemTimeValue->second, 59);
  EXPECT_EQ(back->startTimeValue->weekInMonth, 5);
  EXPECT_FALSE(back->endTimeValue);
  // A fresh record answers rules of 1, 1, 1, 1.
  ZQSystemTimeBean fresh;
  const auto end = fresh.endTime();
  EXPECT_EQ(std::vector<int64_t>({end->month, end->weekInMonth, end->dayInWeek, end->hour}),
            std::vector<int64_t>({1, 1, 1, 1}));

  ZQDeviceZoneAndDstTimeBean zone;
  zone.deviceTimeZone = "GMT-05:00";
  zone.deviceTimeDST = 3600;
  zone.beginTime = std::make_shared<ZQDSTTimeConfigBean>(*sys.startTimeValue);
  const platform::Value zoneArchive = yyArchive(zone);
  auto zoneBack = yyUnarchive<ZQDeviceZoneAndDstTimeBean>(zoneArchive);
  ASSERT_TRUE(zoneBack);
  EXPECT_EQ(yyArchive(*zoneBack), zoneArchive);
  EXPECT_EQ(zoneBack->deviceTimeZone, "GMT-05:00");
  EXPECT_FALSE(zoneBack->dstStartDate);
  EXPECT_FALSE(zoneBack->dstEndDate);
}

}  // namespace

namespace {

class TimeOfDayTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(TimeZone::setSystem("Europe/Berlin")); }
  void TearDown() override { TimeZone::setSystem(""); }
  static double at(int y, int mo, int d, int h, int mi, int s) {
    return *ZQDateExtension::dateWithYear(y, mo, d, h, mi, s);
  }
};

TEST_F(TimeOfDayTest, FieldsSettingAndAdding) {
  using E = ZQDateExtension;
  const double d = at(2024, 3, 31, 1, 30, 15) + 0.25;  // the night clocks go forward
  EXPECT_EQ(E::month(d), 3);
  EXPECT_EQ(E::hour(d), 1);
  EXPECT_EQ(E::minute(d), 30);
  EXPECT_EQ(E::second(d), 15);
  const std::pair<double, double> cases[] = {
      {E::dateBySettingHour(d, 5), at(2024, 3, 31, 5, 30, 15)},
      {E::dateBySettingMinute(d, 0), at(2024, 3, 31, 1, 0, 15)},
      {E::dateBySettingSecond(d, 59), at(2024, 3, 31, 1, 30, 59)},
      {E::dateBySettingHour(d, 23, 59, 59), at(2024, 3, 31, 23, 59, 59)},
      // 01:90 carries over to 02:30, which that night does not have: 03:30.
      {E::dateBySettingMinute(d, 90), at(2024, 3, 31, 3, 30, 15)},
      // Elapsed time: one hour after 01:30 is 03:30 that night.
      {E::dateByAddingHour(d, 1), at(2024, 3, 31, 3, 30, 15) + 0.25},
      {E::dateByAddingMinute(d, -31), at(2024, 3, 31, 0, 59, 15) + 0.25},
      {E::dateByAddingSecond(d, 45), at(2024, 3, 31, 1, 31, 0) + 0.25},
      {E::dateByAddingHour(d, 0, 1, 1), at(2024, 3, 31, 1, 31, 16) + 0.25},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << i;
}

TEST_F(TimeOfDayTest, Comparisons) {
  using E = ZQDateExtension;
  const double late = at(2024, 5, 6, 23, 59, 0), early = at(2024, 5, 6, 0, 1, 0);
  EXPECT_TRUE(E::isEqualToDay(late, early));
  EXPECT_FALSE(E::isEqualToDay(late, at(2023, 5, 6, 23, 59, 0)));
  EXPECT_FALSE(E::isEqualToDay(late, at(2024, 6, 6, 23, 59, 0)));
  EXPECT_TRUE(E::isEqualToTime(late, at(1999, 1, 2, 23, 59, 0)));
  EXPECT_FALSE(E::isEqualToTime(late, late + 1));
  EXPECT_TRUE(E::isLessDate(early, late));
  EXPECT_FALSE(E::isLessDate(late, late));
  EXPECT_TRUE(E::isGreaterDate(late, early));
  EXPECT_TRUE(E::isLessOrEqualToDate(late, late));
  EXPECT_TRUE(E::isGreaterOrEqualToDate(late, late));
  EXPECT_FALSE(E::isGreaterOrEqualToDate(early, late));
}

}  // namespace
