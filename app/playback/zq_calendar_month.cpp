#include "app/playback/zq_calendar_month.h"

#include <algorithm>
#include <cmath>

#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_calendar_title_layout.h"
#include "app/playback/zq_recordings_screen_time_line.h"

namespace zq_playback {

namespace {

constexpr size_t kCalendarMonthRowSixAt = 35;

std::string calendarMonthDateText(uint64_t year, uint64_t month, uint64_t day) {
  return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

}  // namespace

ZQCalendarMonthGrid zqCalendarMonthGrid(int32_t year, int32_t month) {
  ZQCalendarMonthGrid g;
  g.year = year;
  g.month = month;
  const auto y = static_cast<uint64_t>(year), m = static_cast<uint64_t>(month);
  g.days = static_cast<int32_t>(ZQPublicUtil::daysInMonth(m, y));
  const auto weekday = static_cast<int32_t>(ZQPublicUtil::firstWeekdayInMonth(m, y));
  const auto [py, pm] = zqRecordingsMonthMoved(year, month, -1);
  const auto [ny, nm] = zqRecordingsMonthMoved(year, month, 1);
  const auto previousDays = static_cast<int32_t>(
      ZQPublicUtil::daysInMonth(static_cast<uint64_t>(pm), static_cast<uint64_t>(py)));
  const int32_t lead = weekday >= 1 && weekday <= 7 ? weekday - 1 : 0;
  g.num = static_cast<size_t>(lead);
  // Counted on this grid: the phone's own first weekday would give another
  // number and hide a last day or show an empty row.
  g.rows = (lead + g.days + 6) / 7;
  for (size_t i = 0; i < kZQCalendarCells; ++i) {
    const int32_t d = static_cast<int32_t>(i) - lead + 1;
    ZQCalendarDay &cell = g.cells[i];
    if (d < 1) {
      cell = {py, pm, previousDays + d, false, false};
    } else if (d > g.days) {
      cell = {ny, nm, d - g.days, false, g.rows <= 5 && i >= kCalendarMonthRowSixAt};
    } else {
      cell = {year, month, d, true, false};
    }
  }
  return g;
}

std::string ZQCalendarMonth::navigationBarTitle() const {
  return zqCalendarMonthTitle(currentYear_, currentMonth_);
}

void ZQCalendarMonth::updateCalendarToCurrentMonth(uint64_t year, uint64_t month, uint64_t day) {
  currentYear_ = year;
  currentMonth_ = month;
  currentDay_ = day;
}

void ZQCalendarMonth::reload() {
  todayCell_.reset();
  selectedCell_.reset();
  configureContentView_();
}

void ZQCalendarMonth::configureContentView_() {
  grid_ =
      zqCalendarMonthGrid(static_cast<int32_t>(currentYear_), static_cast<int32_t>(currentMonth_));
  dots_.fill(false);
  if (currentDay_ >= 1 && currentDay_ <= static_cast<uint64_t>(grid_.days)) {
    todayCell_ = grid_.num + static_cast<size_t>(currentDay_ - 1);
    dateString_ = calendarMonthDateText(currentYear_, currentMonth_, currentDay_);
  }
}

bool ZQCalendarMonth::jumpToMonth(uint64_t month, uint64_t year) {
  const bool forward = year == currentYear_ ? currentMonth_ < month : currentYear_ < year;
  currentMonth_ = month;
  currentYear_ = year;
  reload();
  return forward;
}

std::pair<uint64_t, uint64_t> ZQCalendarMonth::previousMonth() const {
  if (currentMonth_ <= 1) return {12, currentYear_ - 1};
  return {currentMonth_ - 1, currentYear_};
}

std::pair<uint64_t, uint64_t> ZQCalendarMonth::nextMonth() const {
  if (currentMonth_ >= 12) return {1, currentYear_ + 1};
  return {currentMonth_ + 1, currentYear_};
}

bool ZQCalendarMonth::updateCalenerViewWithCurrentMonth(uint64_t month,
                                                        const std::vector<int32_t> &videoArrary) {
  if (month != currentMonth_ || videoArrary.empty() || grid_.days <= 0) return false;
  // The list comes from the device: never read past what it holds.
  const size_t days = std::min(static_cast<size_t>(grid_.days), videoArrary.size());
  bool marked = false;
  for (size_t d = 0; d < days && grid_.num + d < kZQCalendarCells; ++d)
    if (videoArrary[d] != 0) marked = dots_[grid_.num + d] = true;
  return marked;
}

ZQCalendarTap ZQCalendarMonth::componentDidTap(size_t index) {
  if (index >= kZQCalendarCells || grid_.cells[index].blank) return ZQCalendarTap::Ignored;
  const ZQCalendarDay &day = grid_.cells[index];
  dateString_ =
      calendarMonthDateText(static_cast<uint64_t>(day.year), static_cast<uint64_t>(day.month),
                            static_cast<uint64_t>(day.day));
  const auto y = static_cast<uint64_t>(day.year), m = static_cast<uint64_t>(day.month);
  if (y == currentYear_ && m == currentMonth_) {
    todayCell_.reset();
    selectedCell_ = index;
    return ZQCalendarTap::Selected;
  }
  const bool later = y > currentYear_ || (y == currentYear_ && m > currentMonth_);
  return later ? ZQCalendarTap::NextMonth : ZQCalendarTap::PreviousMonth;
}

double zqCalendarSpring(double damping, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // The slowest decay brought to a thousandth by the end.
  constexpr double kRest = 6.9;
  if (damping < 1 - 1e-6) {
    const double decay = kRest, omega = decay / damping;
    const double wd = omega * std::sqrt(1 - damping * damping);
    return 1 - std::exp(-decay * t) * (std::cos(wd * t) + decay / wd * std::sin(wd * t));
  }
  if (damping <= 1 + 1e-6) {
    constexpr double kCritical = 9.23;
    return 1 - std::exp(-kCritical * t) * (1 + kCritical * t);
  }
  const double root = std::sqrt(damping * damping - 1);
  const double slow = kRest, omega = slow / (damping - root), fast = omega * (damping + root);
  return 1 - (fast * std::exp(-slow * t) - slow * std::exp(-fast * t)) / (fast - slow);
}

}  // namespace zq_playback
