/*
 * Checks the picker models by plain calls and return values, with no widget drawn. The cases
 * follow the layers of the code: first the text helpers, then the models whose lists and lookups
 * deal in such texts, and last the weekday row's arithmetic. Selections go in as row numbers and
 * are read back as texts, rows or day counts, so most expected values come down to the offset
 * between a list's first entry and its row 0. Each test builds its own models; only the test of
 * the present moment touches state outside them, the installed clock and time zone.
 */
#include "app/kit/zq_picker_columns.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"

using Wheel = ZQCustomPickerModel::Wheel;

namespace {

// A model with its lists filled, which row lookups need first. The wide list is fixed at 1900 to
// 2100, so the 2026 passed here has no effect on it and a year's row is the year less 1900.
ZQCustomPickerModel wideModel() {
  ZQCustomPickerModel m;
  m.timeArray(true, 2026);
  return m;
}

// The result is dereferenced unchecked, so `year` must be in the model's list. In a wide model
// "2024" gives row 124.
int yearRow(const ZQCustomPickerModel &m, const std::string &year) {
  return *ZQPickerColumns::positionOf(m.yearArr(), year);
}

}  // namespace

TEST(ZQPickerColumns, TextsAndNumbers) {
  EXPECT_EQ(ZQPickerColumns::numberTexts(0, 23).size(), 24u);
  EXPECT_EQ(ZQPickerColumns::numberTexts(0, 23).front(), "00");
  EXPECT_EQ(ZQPickerColumns::numberTexts(0, 23).back(), "23");
  EXPECT_TRUE(ZQPickerColumns::numberTexts(5, 4).empty());
  // The zero is added only below 10: 7 becomes "07", while 10 and 2026 keep their own digits.
  const std::pair<int64_t, const char *> two[] = {
      {0, "00"}, {7, "07"}, {10, "10"}, {59, "59"}, {2026, "2026"}};
  for (const auto &[n, text] : two) EXPECT_EQ(ZQPickerColumns::twoDigits(n), text) << n;
  // Reading skips leading spaces, takes a sign and stops at the first other character, so "12a"
  // gives 12 and "a1", which starts with a letter, gives 0.
  const std::pair<const char *, int64_t> ints[] = {{"", 0},   {"12", 12}, {"07", 7}, {"12a", 12},
                                                   {"a1", 0}, {"  3", 3}, {"-2", -2}};
  for (const auto &[text, n] : ints) EXPECT_EQ(ZQPickerColumns::integerValue(text), n) << text;
  EXPECT_EQ(ZQPickerColumns::splitTime("08:05:09"), (std::vector<std::string>{"08", "05", "09"}));
  EXPECT_EQ(ZQPickerColumns::splitTime("8"), (std::vector<std::string>{"8"}));
}

TEST(ZQPickerColumns, LeapYears) {
  // The century years separate the two halves of the rule: 1900 and 2100 divide by 100 but not by
  // 400 and are common, while 2000 and 2400 divide by 400 and are leap.
  const std::pair<int, bool> cases[] = {{2024, true}, {2100, false}, {1900, false},
                                        {2000, true}, {2025, false}, {2400, true}};
  for (const auto &[year, leap] : cases) EXPECT_EQ(ZQPickerColumns::isLeapYear(year), leap) << year;
}

TEST(ZQCustomPickerModel, YearRanges) {
  auto wide = wideModel();
  // Both ends count: 2100 - 1900 + 1 = 201.
  EXPECT_EQ(wide.yearArr().size(), 201u);
  EXPECT_EQ(wide.yearArr().front(), "1900");
  EXPECT_EQ(wide.yearArr().back(), "2100");
  ZQCustomPickerModel narrow;
  narrow.timeArray(false, 2026);
  // 2026 - 8 = 2018 up to 2026 + 1 = 2027, ten years with both ends in.
  EXPECT_EQ(narrow.yearArr(), (std::vector<std::string>{"2018", "2019", "2020", "2021", "2022",
                                                        "2023", "2024", "2025", "2026", "2027"}));
  EXPECT_EQ(narrow.monthArr().size(), 12u);
  EXPECT_EQ(narrow.dayArr().back(), "31");
  EXPECT_EQ(narrow.secondsArray().back(), "59");
}

TEST(ZQCustomPickerModel, DayColumnFollowsMonthAndYear) {
  struct Case {
    const char *year;
    int monthRow;
    int days;
  } cases[] = {
      {"2024", 1, 29},  {"2100", 1, 28},  {"1900", 1, 28},  {"2000", 1, 29}, {"2025", 1, 28},
      {"2025", 0, 31},  {"2025", 3, 30},  {"2025", 6, 31},  {"2025", 7, 31}, {"2025", 8, 30},
      {"2025", 10, 30}, {"2025", 11, 31}, {"2025", 12, 30},  // a row past December reads 30
  };
  // A fresh model for each case keeps one case's year and month out of the next. Month rows start
  // at 0, so row 1 is February and row 11 December.
  for (const auto &c : cases) {
    auto m = wideModel();
    m.didSelect(Wheel::kDateWheel, yearRow(m, c.year), 0);
    m.didSelect(Wheel::kDateWheel, c.monthRow, 1);
    EXPECT_EQ(m.numberOfRows(Wheel::kDateWheel, 2), c.days)
        << c.year << " month row " << c.monthRow;
  }
  auto m = wideModel();
  // The 201 years occupy rows 0 to 200, so row 500 names none of them and February gets 28 days.
  m.didSelect(Wheel::kDateWheel, 500, 0);  // no such year: February stays common
  m.didSelect(Wheel::kDateWheel, 1, 1);
  EXPECT_EQ(m.numberOfRows(Wheel::kDateWheel, 2), 28);
}

TEST(ZQCustomPickerModel, ColumnsOfTheTimeWheel) {
  auto m = wideModel();
  EXPECT_EQ(m.numberOfComponents(Wheel::kDateWheel), 3);
  EXPECT_EQ(m.numberOfComponents(Wheel::kTimeWheel), 3);
  EXPECT_EQ(m.numberOfRows(Wheel::kTimeWheel, 0), 24);
  EXPECT_EQ(m.numberOfRows(Wheel::kTimeWheel, 2), 60);
  // Switching seconds off takes the third column away and makes its row count 0 as well, so a
  // caller asking for component 2 gets an empty column.
  m.setHasSecond(false);
  EXPECT_EQ(m.numberOfComponents(Wheel::kTimeWheel), 2);
  EXPECT_EQ(m.numberOfRows(Wheel::kTimeWheel, 2), 0);
  EXPECT_FALSE(m.didSelect(Wheel::kTimeWheel, 5, 2)) << "a second reloads nothing";
  EXPECT_TRUE(m.didSelect(Wheel::kTimeWheel, 5, 1));
  EXPECT_EQ(m.selectedMinRow(), 5);
}

TEST(ZQCustomPickerModel, SectionSeparators) {
  const struct {
    Wheel wheel;
    int component;
    const char *mark;
  } cases[] = {{Wheel::kDateWheel, 0, ""}, {Wheel::kDateWheel, 1, "-"}, {Wheel::kDateWheel, 2, "-"},
               {Wheel::kTimeWheel, 0, ""}, {Wheel::kTimeWheel, 1, ":"}, {Wheel::kTimeWheel, 2, ""}};
  // `Wheel` is an unscoped enum, so a failure message prints it as a number: 0 for the date wheel,
  // 1 for the time wheel.
  for (const auto &c : cases) {
    EXPECT_EQ(ZQCustomPickerModel::sectionSeparator(c.wheel, c.component), c.mark)
        << c.wheel << "/" << c.component;
  }
}

TEST(ZQCustomPickerModel, ResetTimeFindsTheRowsAndLeavesUnknownValues) {
  auto m = wideModel();
  m.resetTime({2026, 3, 7, 7, 5, 9});
  EXPECT_EQ(m.currentYear(), "2026");
  EXPECT_EQ(m.currentHour(), "07");
  auto p = m.defaultDisplay();
  // Months and days start at "01", so their row is the value less one (March is 2, the 7th is 6).
  // Hours, minutes and seconds start at "00", so there row and value agree. An empty optional
  // never equals a number, so these lines also prove that a row was found.
  EXPECT_EQ(p.date[0], 126);
  EXPECT_EQ(p.date[1], 2);
  EXPECT_EQ(p.date[2], 6);
  EXPECT_EQ(p.time[0], 7);
  EXPECT_EQ(p.time[1], 5);
  EXPECT_EQ(p.time[2], 9);
  EXPECT_EQ(m.selectedYearRow(), 126);

  ZQCustomPickerModel narrow;
  narrow.timeArray(false, 2026);
  // Year 1999, month 13 and hour 24 are in no list, but the 7th is. Each column is looked up on
  // its own, so the day still gets row 6.
  narrow.resetTime({1999, 13, 7, 24, 5, 0});
  p = narrow.defaultDisplay();
  EXPECT_FALSE(p.date[0]) << "a year outside the ten years has no row";
  EXPECT_FALSE(p.date[1]);
  EXPECT_FALSE(p.time[0]);
  EXPECT_EQ(p.date[2], 6);
  EXPECT_EQ(narrow.selectedYearRow(), 0) << "the field stays where it was";
}

TEST(ZQCustomPickerModel, SelectTimeJoinsTheRows) {
  auto m = wideModel();
  // These are rows, not values: 126 is 2026, 2 is "03" and 6 is "07".
  const int date[3] = {126, 2, 6};
  const int time[3] = {14, 5, 9};
  EXPECT_EQ(m.selectTime(date, time), "2026-03-07 14:05:09");
  // With seconds off, row 9 is still passed in but ignored, and the text ends in "00".
  m.setHasSecond(false);
  EXPECT_EQ(m.selectTime(date, time), "2026-03-07 14:05:00");
}

TEST(ZQCustomPickerModel, TimeNowIsFourHoursBehindTheClock) {
  // A fixed zone keeps the expected texts the same on every machine: 13:00 less four hours is
  // 09:00.
  platform::TimeZone::setSystem("UTC");
  auto clock = std::make_shared<platform::ManualClock>(1772888400.0);  // 2026-03-07 13:00:00 UTC
  platform::Clock::install(clock);
  ZQCustomPickerModel m;
  // The clock has to be installed before this line, because `presentYear` reads it.
  m.timeArray(false, ZQCustomPickerModel::presentYear());
  EXPECT_EQ(m.timeNow(), "2026-03-07 09:00:00");
  clock->setWall(1772856000.0);  // 2026-03-07 04:00:00 UTC, the day before until four
  EXPECT_EQ(m.timeNow(), "2026-03-07 00:00:00");
  // One second before 04:00 UTC, the shifted time falls into the previous day, so the date changes
  // along with the hour.
  clock->setWall(1772855999.0);
  EXPECT_EQ(m.timeNow(), "2026-03-06 23:59:59");
  // The clock was installed through a static call, not on the model, so it is taken out here.
  // EXPECT checks let the test run on after a failure; an ASSERT above could return before this
  // line.
  platform::Clock::install(nullptr);
  platform::TimeZone::setSystem("");
}

TEST(ZQTimeWheelModel, HourMinuteMode) {
  ZQTimeWheelModel m;
  // A new model starts in mode 0, column mode, so the mode must be set before hours and minutes
  // show.
  m.setMode(1);
  EXPECT_EQ(m.numberOfComponents(), 2);
  EXPECT_EQ(m.numberOfRows(0), 24);
  EXPECT_EQ(m.numberOfRows(1), 60);
  EXPECT_EQ(m.timeText(), "00:00") << "untouched";
  EXPECT_TRUE(m.setSelectTime("08:30"));
  EXPECT_EQ(m.timeText(), "08:30");
  // Parts are compared as text, so "8" does not match "08". "08:60" has a valid hour, yet the
  // whole text is refused.
  for (const char *bad : {"8:30", "08", "", "24:00", "08:60"}) {
    EXPECT_FALSE(m.setSelectTime(bad)) << bad;
    EXPECT_EQ(m.timeText(), "08:30") << bad;
  }
  m.didSelect(17, 0);
  m.didSelect(45, 1);
  m.didSelect(99, 1);  // outside the column
  EXPECT_EQ(m.timeText(), "17:45");
}

TEST(ZQTimeWheelModel, ColumnWidths) {
  ZQTimeWheelModel m;
  m.setData({{"a"}, {"b"}, {"c"}, {"d"}});
  // Four columns: (300 - (4 * 10 + 10)) / 4 = 62.5.
  EXPECT_DOUBLE_EQ(m.columnWidth(300), 62.5);
  m.setMode(1);
  // (300 - 30) / 3 = 90; the divisor is three although this mode has two columns.
  EXPECT_DOUBLE_EQ(m.columnWidth(300), 90);
  m.setMode(0);
  // Without columns the column rule would divide by zero; the expected width is 0.
  m.setData({});
  EXPECT_DOUBLE_EQ(m.columnWidth(300), 0);
}

TEST(ZQTimeWheelModel, ColumnModeRowsOnePerColumn) {
  ZQTimeWheelModel m;
  m.setData({{"a", "b", "c"}, {"x", "y"}});
  EXPECT_EQ(m.rows(), (std::vector<int64_t>{0, 0}));
  m.didSelect(2, 0);
  EXPECT_EQ(m.rows(), (std::vector<int64_t>{2, 0})) << "one column turned, one element changed";
  // Rows count from 0, so row 2 is one past the end of a two-row column. The refused calls below
  // leave the list as it was.
  EXPECT_FALSE(m.setRow(1, 2)) << "column 1 has two rows";
  EXPECT_FALSE(m.setRow(2, 0)) << "there is no column 2";
  EXPECT_FALSE(m.setRow(0, -1));
  EXPECT_EQ(m.rows(), (std::vector<int64_t>{2, 0}));
}

TEST(ZQTimeWheelModel, RowListFollowsAChangedColumnCount) {
  ZQTimeWheelModel m;
  m.setData({{"a", "b", "c"}, {"x", "y"}});
  // ASSERT, because the rows expected further down mean nothing unless 2 and 1 were really stored.
  ASSERT_TRUE(m.setRow(0, 2));
  ASSERT_TRUE(m.setRow(1, 1));
  m.setData({{"a", "b"}, {"x", "y"}, {"p", "q", "r"}, {"z"}});
  EXPECT_EQ(m.rows(), (std::vector<int64_t>{0, 1, 0, 0}))
      << "row 2 no longer fits column 0; new columns start at 0";
  EXPECT_TRUE(m.setRow(3, 0));
  // Fewer columns shorten the list: the rows of columns 1 to 3 go.
  m.setData({{"a"}});
  EXPECT_EQ(m.rows(), (std::vector<int64_t>{0}));
}

TEST(ZQSimpleTimeModel, DefaultTimePartsAndRows) {
  // Parts are kept as given, without padding: "8:5:9" stays "8", "5" and "9".
  const struct {
    const char *text;
    const char *h, *m, *s;
  } cases[] = {{"08:05:09", "08", "05", "09"},
               {"08:05", "08", "05", "00"},
               {"", "00", "00", "00"},
               {"8:5:9", "8", "5", "9"}};
  for (const auto &c : cases) {
    ZQSimpleTimeModel t;
    t.setDefaultTimeWithCurrentTime(c.text);
    EXPECT_EQ(t.hour, c.h) << c.text;
    EXPECT_EQ(t.minute, c.m) << c.text;
    EXPECT_EQ(t.second, c.s) << c.text;
  }
  ZQSimpleTimeModel t;
  t.setDefaultTimeWithCurrentTime("08:05:09");
  EXPECT_EQ(t.row(0), 8);
  EXPECT_EQ(t.row(1), 5);
  EXPECT_EQ(t.row(2), 9);
  t.didSelect(30, 1);
  EXPECT_EQ(t.minute, "30");
  EXPECT_EQ(t.hour, "08");
  // "8" is not the list's "08", and 75 lies past "59", so neither part has a row.
  t.setDefaultTimeWithCurrentTime("8:75:09");
  EXPECT_FALSE(t.row(0));
  EXPECT_FALSE(t.row(1));
}

TEST(ZQCalendarWeekLayout, SevenSharesFromTheLeft) {
  const auto first = ZQCalendarWeekLayout::labelFrame(1, 350);
  const auto last = ZQCalendarWeekLayout::labelFrame(7, 350);
  EXPECT_DOUBLE_EQ(first.x, 0);
  // 350 * 0.142 = 49.7 for each label; seven take 347.9 and leave 2.1 at the right edge. The
  // comparison allows a small error because 0.142 has no exact binary form.
  EXPECT_NEAR(first.width, 49.7, 1e-9);
  EXPECT_NEAR(350 - (last.x + last.width), 2.1, 1e-9);
  const std::vector<std::string> names = {"Sun", "Mon", "Tue"};
  // Tags count from 1, so tag 3 reads element 2; tag 4 would need a fourth name.
  EXPECT_EQ(ZQCalendarWeekLayout::title(names, 3), "Tue");
  EXPECT_EQ(ZQCalendarWeekLayout::title(names, 4), "") << "no name past the array";
  EXPECT_TRUE(ZQCalendarWeekLayout::isWeekend(1));
  EXPECT_TRUE(ZQCalendarWeekLayout::isWeekend(7));
  EXPECT_FALSE(ZQCalendarWeekLayout::isWeekend(2));
}
