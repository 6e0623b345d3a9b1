#pragma once
// The recording calendar without widgets: the six weeks of a month, Sunday
// first, with the neighbours' days around it; the month shown, the day the
// owner gave (`currentDay`) and the chosen date's text; which cell carries
// the current-day circle and which the selection; the recording dots; what
// a tap and a month change do. The calendar's widget
// (screens/zq_custom_calendar_view.h) draws this and animates it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq_playback {

inline constexpr size_t kZQCalendarCells = 42;

struct ZQCalendarDay {
  int32_t year = 0, month = 0, day = 0;
  bool inMonth = false;  // a day of the shown month, not of a neighbour
  // A sixth-row cell of a month of five rows or fewer: no text, no dot and
  // no taps (the owners clip that row away).
  bool blank = false;
};

// The grid of one month: cell 7·(r−1)+c is row r (1 to 6), weekday c (0
// Sunday to 6 Saturday).
struct ZQCalendarMonthGrid {
  int32_t year = 0, month = 0;
  int32_t days = 0;  // days of the month
  // Week rows the month spans in this Sunday-first grid (4 to 6), whatever
  // the phone's first weekday.
  int32_t rows = 0;
  size_t num = 0;  // the cell of day 1
  std::array<ZQCalendarDay, kZQCalendarCells> cells{};
};
ZQCalendarMonthGrid zqCalendarMonthGrid(int32_t year, int32_t month);

// What a tap on a cell asks of the calendar.
enum class ZQCalendarTap {
  Ignored,        // a blank cell, or no such cell
  Selected,       // a day of the shown month: the selection moved there
  NextMonth,      // a grey day after the shown month
  PreviousMonth,  // a grey day before it
};

class ZQCalendarMonth {
 public:
  uint64_t currentYear() const { return currentYear_; }
  uint64_t currentMonth() const { return currentMonth_; }
  // The day the owner gave; a month change keeps it, so that it is marked
  // again in a month that has it.
  uint64_t currentDay() const { return currentDay_; }
  // "y-m-d" without leading zeros: the owner's day while it is marked, then
  // the last day tapped.
  const std::string &dateString() const { return dateString_; }
  // "y-m" of the month shown.
  std::string navigationBarTitle() const;

  // The month shown and the owner's day; the grid stays as it was.
  void updateCalendarToCurrentMonth(uint64_t year, uint64_t month, uint64_t day);
  // Both circles off, then the grid filled for the month shown: the dots
  // cleared, the owner's day marked when the month has it.
  void reload();
  // Shows `month` of `year` as reload() does; true when that is later than
  // the month shown before (the grid then slides in from the right).
  bool jumpToMonth(uint64_t month, uint64_t year);
  // The months before and after the one shown.
  std::pair<uint64_t, uint64_t> previousMonth() const;  // (month, year)
  std::pair<uint64_t, uint64_t> nextMonth() const;

  // Dots under the days whose entry (day − 1) is not 0, when `month` is the
  // one shown; a list shorter than the month marks only the days it holds.
  // Earlier dots stay. True when it marked anything.
  bool updateCalenerViewWithCurrentMonth(uint64_t month, const std::vector<int32_t> &videoArrary);

  // A tap on cell `index`: a day of the shown month becomes the selection
  // (the current-day circle goes) and the chosen date; a grey day becomes
  // the chosen date and asks for its month.
  ZQCalendarTap componentDidTap(size_t index);

  const ZQCalendarMonthGrid &grid() const { return grid_; }
  std::optional<size_t> todayCell() const { return todayCell_; }
  std::optional<size_t> selectedCell() const { return selectedCell_; }
  bool dotShown(size_t index) const { return index < dots_.size() && dots_[index]; }

 private:
  void configureContentView_();
  uint64_t currentYear_ = 0, currentMonth_ = 0, currentDay_ = 0;
  std::string dateString_;
  ZQCalendarMonthGrid grid_;
  std::optional<size_t> todayCell_, selectedCell_;
  std::array<bool, kZQCalendarCells> dots_{};
};

// The calendar's springs as easing: progress at t (0 to 1) of a spring
// with the damping ratio that has come to rest by t = 1; below 1 it
// overshoots, from 1 up it never does.
double zqCalendarSpring(double damping, double t);

}  // namespace zq_playback
