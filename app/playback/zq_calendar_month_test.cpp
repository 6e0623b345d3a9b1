// The recording calendar without widgets: the six-week grids of months
// that start on a Sunday, a Saturday and over the year's turn; rows counted
// on the Sunday grid under a Monday-first locale; the owner's day kept
// across months; dots only for the month shown and only as far as the
// list goes; what taps and month changes ask; the springs' easing.
#include "app/playback/zq_calendar_month.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/dates.h"

namespace {

using namespace zq_playback;

class CalendarMonth : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin")); }
  void TearDown() override {
    platform::setCurrentLocale("en_US");
    platform::TimeZone::setSystem("");
  }
  // The calendar on the owner's date, drawn.
  static ZQCalendarMonth shown(uint64_t year, uint64_t month, uint64_t day) {
    ZQCalendarMonth m;
    m.updateCalendarToCurrentMonth(year, month, day);
    m.reload();
    return m;
  }
  static size_t cellOf(const ZQCalendarMonth &m, int32_t day) {
    return m.grid().num + static_cast<size_t>(day - 1);
  }
};

TEST_F(CalendarMonth, GridsLeadWithThePreviousMonthAndTrailWithTheNext) {
  struct Case {
    int32_t year, month;
    size_t num;
    int32_t days, rows;
    ZQCalendarDay first, last;
    size_t firstBlank;  // 42: none
  };
  const Case cases[] = {
      // A Sunday and 28 days: no leading cells, March in row 5, row 6 blank.
      {2015, 2, 0, 28, 4, {2015, 2, 1, true, false}, {2015, 3, 14, false, true}, 35},
      // A Saturday and 31 days: six leading cells, all six rows.
      {2016, 10, 6, 31, 6, {2016, 9, 25, false, false}, {2016, 11, 5, false, false}, 42},
      // January leads with December of the year before.
      {2025, 1, 3, 31, 5, {2024, 12, 29, false, false}, {2025, 2, 8, false, true}, 35},
      // December trails with January of the year after.
      {2024, 12, 0, 31, 5, {2024, 12, 1, true, false}, {2025, 1, 11, false, true}, 35},
  };
  for (const Case &c : cases) {
    const ZQCalendarMonthGrid g = zqCalendarMonthGrid(c.year, c.month);
    const std::string name = std::to_string(c.year) + "-" + std::to_string(c.month);
    EXPECT_EQ(g.num, c.num) << name;
    EXPECT_EQ(g.days, c.days) << name;
    EXPECT_EQ(g.rows, c.rows) << name;
    for (const auto &[cell, want] :
         {std::pair{g.cells.front(), c.first}, {g.cells.back(), c.last}}) {
      EXPECT_EQ(cell.year, want.year) << name;
      EXPECT_EQ(cell.month, want.month) << name;
      EXPECT_EQ(cell.day, want.day) << name;
      EXPECT_EQ(cell.inMonth, want.inMonth) << name;
      EXPECT_EQ(cell.blank, want.blank) << name;
    }
    for (size_t i = 0; i < kZQCalendarCells; ++i) {
      EXPECT_EQ(g.cells[i].blank, i >= c.firstBlank) << name << " cell " << i;
      if (i >= c.num && i < c.num + static_cast<size_t>(c.days)) {
        EXPECT_EQ(g.cells[i].day, static_cast<int32_t>(i - c.num) + 1) << name;
      }
    }
  }
  // February 2015's row 5 is March's first week, grey but shown.
  const ZQCalendarMonthGrid feb = zqCalendarMonthGrid(2015, 2);
  EXPECT_EQ(feb.cells[28].day, 1);
  EXPECT_EQ(feb.cells[34].day, 7);
  EXPECT_FALSE(feb.cells[34].inMonth || feb.cells[34].blank);
}

TEST_F(CalendarMonth, RowsAreCountedOnTheSundayGridUnderAMondayFirstLocale) {
  // September 2018: 30 days from a Saturday, six Sunday rows (a Monday
  // grid would need five and lose the 30th).
  platform::setCurrentLocale("de_DE");
  const ZQCalendarMonthGrid g = zqCalendarMonthGrid(2018, 9);
  EXPECT_EQ(g.rows, 6);
  EXPECT_EQ(g.cells[35].day, 30);
  EXPECT_FALSE(g.cells[36].blank);
}

TEST_F(CalendarMonth, TheOwnersDayIsMarkedInEveryMonthThatHasIt) {
  ZQCalendarMonth m = shown(2024, 3, 31);
  EXPECT_EQ(m.todayCell(), cellOf(m, 31));
  EXPECT_EQ(m.dateString(), "2024-3-31");
  EXPECT_EQ(m.navigationBarTitle(), "2024-3");
  // April has no 31st: nothing marked, the text and the day kept.
  m.jumpToMonth(4, 2024);
  EXPECT_EQ(m.todayCell(), std::nullopt);
  EXPECT_EQ(m.currentDay(), 31u);
  EXPECT_EQ(m.dateString(), "2024-3-31");
  m.jumpToMonth(5, 2024);
  EXPECT_EQ(m.todayCell(), cellOf(m, 31));
  EXPECT_EQ(m.dateString(), "2024-5-31");
  // Before the owner gives a day nothing is marked.
  ZQCalendarMonth fresh;
  fresh.updateCalendarToCurrentMonth(2024, 5, 0);
  fresh.reload();
  EXPECT_EQ(fresh.todayCell(), std::nullopt);
  EXPECT_EQ(fresh.dateString(), "");
}

TEST_F(CalendarMonth, DotsMarkOnlyTheMonthShownAndOnlyTheDaysTheListHolds) {
  ZQCalendarMonth m = shown(2024, 7, 10);
  const auto marked = [&] {
    std::vector<size_t> out;
    for (size_t i = 0; i < kZQCalendarCells; ++i)
      if (m.dotShown(i)) out.push_back(i);
    return out;
  };
  EXPECT_FALSE(m.updateCalenerViewWithCurrentMonth(6, std::vector<int32_t>(30, 1)));
  EXPECT_FALSE(m.updateCalenerViewWithCurrentMonth(7, {}));
  EXPECT_TRUE(marked().empty());
  // Two entries for a month of 31 days: nothing read past them.
  EXPECT_TRUE(m.updateCalenerViewWithCurrentMonth(7, {0, 1}));
  EXPECT_EQ(marked(), std::vector<size_t>{cellOf(m, 2)});
  // A longer list marks up to the month's end; zeros hide nothing.
  std::vector<int32_t> days(40, 0);
  days[30] = days[35] = 1;
  m.updateCalenerViewWithCurrentMonth(7, days);
  EXPECT_EQ(marked(), (std::vector<size_t>{cellOf(m, 2), cellOf(m, 31)}));
  // A month change clears them.
  m.jumpToMonth(8, 2024);
  EXPECT_TRUE(marked().empty());
}

TEST_F(CalendarMonth, TapsSelectTheMonthsDaysAndAskForTheNeighbours) {
  struct Case {
    uint64_t year, month;
    size_t cell;
    ZQCalendarTap tap;
    const char *date;  // nullptr: unchanged
  };
  const Case cases[] = {
      {2024, 7, 12, ZQCalendarTap::Selected, "2024-7-12"},       // a Friday of July
      {2024, 7, 0, ZQCalendarTap::PreviousMonth, "2024-6-30"},   // grey June
      {2024, 7, 33, ZQCalendarTap::NextMonth, "2024-8-2"},       // grey August
      {2024, 12, 31, ZQCalendarTap::NextMonth, "2025-1-1"},      // over the year's end
      {2025, 1, 0, ZQCalendarTap::PreviousMonth, "2024-12-29"},  // and back
      {2015, 2, 35, ZQCalendarTap::Ignored, nullptr},            // a blank sixth row
      {2015, 2, 42, ZQCalendarTap::Ignored, nullptr},            // no such cell
  };
  for (const Case &c : cases) {
    ZQCalendarMonth m = shown(c.year, c.month, 1);
    const std::string before = m.dateString();
    EXPECT_EQ(m.componentDidTap(c.cell), c.tap) << c.year << "-" << c.month << " " << c.cell;
    EXPECT_EQ(m.dateString(), c.date ? c.date : before) << c.cell;
    const bool selects = c.tap == ZQCalendarTap::Selected;
    EXPECT_EQ(m.selectedCell(), selects ? std::optional<size_t>(c.cell) : std::nullopt);
    EXPECT_EQ(m.todayCell().has_value(), !selects) << "the first tap takes the owner's circle";
    EXPECT_EQ(m.currentMonth(), c.month) << "a tap never turns the month itself";
  }
  // A later tap only moves the selection; a month change ends it.
  ZQCalendarMonth m = shown(2024, 7, 10);
  m.componentDidTap(cellOf(m, 11));
  m.componentDidTap(cellOf(m, 20));
  EXPECT_EQ(m.selectedCell(), cellOf(m, 20));
  EXPECT_EQ(m.todayCell(), std::nullopt);
  EXPECT_EQ(m.currentDay(), 10u) << "the owner's day stays";
  m.jumpToMonth(8, 2024);
  EXPECT_EQ(m.selectedCell(), std::nullopt);
  EXPECT_EQ(m.todayCell(), cellOf(m, 10));
}

TEST_F(CalendarMonth, MonthChangesKnowTheirDirection) {
  struct Case {
    uint64_t fromYear, fromMonth, toYear, toMonth;
    bool forward;
  };
  const Case cases[] = {
      {2024, 3, 2024, 4, true},   {2024, 3, 2024, 2, false}, {2024, 12, 2025, 1, true},
      {2025, 1, 2024, 12, false}, {2024, 3, 2024, 3, false},
  };
  for (const Case &c : cases) {
    ZQCalendarMonth m = shown(c.fromYear, c.fromMonth, 1);
    EXPECT_EQ(m.jumpToMonth(c.toMonth, c.toYear), c.forward) << c.fromYear << "-" << c.fromMonth;
    EXPECT_EQ(m.grid().year, static_cast<int32_t>(c.toYear));
    EXPECT_EQ(m.grid().month, static_cast<int32_t>(c.toMonth));
  }
  EXPECT_EQ(shown(2025, 1, 1).previousMonth(), std::make_pair(uint64_t{12}, uint64_t{2024}));
  EXPECT_EQ(shown(2024, 12, 1).nextMonth(), std::make_pair(uint64_t{1}, uint64_t{2025}));
}

TEST_F(CalendarMonth, TheSpringsComeToRestAndOnlyTheSoftOneOvershoots) {
  for (const double damping : {0.7, 1.0, 2.0}) {
    EXPECT_EQ(zqCalendarSpring(damping, 0), 0) << damping;
    EXPECT_EQ(zqCalendarSpring(damping, 1), 1) << damping;
    double highest = 0;
    for (int i = 1; i < 100; ++i) highest = std::max(highest, zqCalendarSpring(damping, i / 100.0));
    EXPECT_EQ(highest > 1.01, damping < 1) << damping;
    EXPECT_NEAR(zqCalendarSpring(damping, 0.99), 1, 0.01) << damping;
  }
}

}  // namespace
