#include "app/config/zq_dst_tables.h"

#include <cstdio>

namespace {

std::vector<std::string> zqDSTHourTexts() {
  std::vector<std::string> hours;
  for (int h = 0; h < 24; ++h) {
    char text[8];
    std::snprintf(text, sizeof text, h < 10 ? "0%d:00" : "%d:00", h);
    hours.emplace_back(text);
  }
  return hours;
}

// What each column's first row stands for: months and weeks count from 1.
constexpr int64_t kDSTColumnBase[] = {1, 1, 0, 0};

int64_t zqDSTValueOf(const ZQDSTTimeConfigBean &b, size_t column) {
  const int64_t values[] = {b.month, b.weekInMonth, b.dayInWeek, b.hour};
  return values[column];
}

}  // namespace

const std::vector<std::vector<std::string>> &zqDSTPickerColumns() {
  static const std::vector<std::vector<std::string>> columns = {
      {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
      {"1st", "2nd", "3rd", "4th", "last"},
      {"Sun", "Mon", "Tues", "Wed", "Thur", "Fri", "Sat"},
      zqDSTHourTexts()};
  return columns;
}

const std::vector<int64_t> &zqDSTOffsetChoices() {
  static const std::vector<int64_t> choices = {30, 60, 90, 120};
  return choices;
}

ZQDSTRows zqDSTRowsOfBoundary(const ZQDSTTimeConfigBean &boundary) {
  ZQDSTRows rows;
  for (size_t c = 0; c < 4; ++c) rows.push_back(zqDSTValueOf(boundary, c) - kDSTColumnBase[c]);
  return rows;
}

bool zqDSTBoundaryInTables(const ZQDSTTimeConfigBean &boundary) {
  const ZQDSTRows rows = zqDSTRowsOfBoundary(boundary);
  const auto &columns = zqDSTPickerColumns();
  for (size_t c = 0; c < 4; ++c)
    if (rows[c] < 0 || rows[c] >= static_cast<int64_t>(columns[c].size())) return false;
  return true;
}

std::shared_ptr<ZQDSTTimeConfigBean> zqDSTBoundaryOfRows(const ZQDSTRows &rows) {
  if (rows.size() != 4) return nullptr;
  auto b = ZQDSTTimeConfigBean::with(rows[0] + kDSTColumnBase[0], rows[1] + kDSTColumnBase[1],
                                     rows[2] + kDSTColumnBase[2], rows[3] + kDSTColumnBase[3]);
  return zqDSTBoundaryInTables(*b) ? b : nullptr;
}

std::string zqDSTBoundaryText(const ZQDSTTimeConfigBean &boundary) {
  if (!zqDSTBoundaryInTables(boundary)) return std::string();
  const ZQDSTRows rows = zqDSTRowsOfBoundary(boundary);
  const auto &columns = zqDSTPickerColumns();
  std::string text;
  for (size_t c = 0; c < 4; ++c) {
    if (c) text += ' ';
    text += columns[c][static_cast<size_t>(rows[c])];
  }
  return text;
}

std::shared_ptr<ZQSystemTimeBean> zqDSTDefaultRule(int64_t zone) {
  auto rule = std::make_shared<ZQSystemTimeBean>();
  rule->zone = zone;
  rule->isTimeConfigEnable = true;
  rule->startTimeValue = ZQDSTTimeConfigBean::with(3, 5, 0, 1);
  rule->endTimeValue = ZQDSTTimeConfigBean::with(10, 5, 0, 2);
  rule->timeOffset = 60;
  return rule;
}

std::shared_ptr<ZQSystemTimeBean> zqDSTShownRule(std::shared_ptr<ZQSystemTimeBean> stored,
                                                 int64_t zone) {
  if (stored && zqDSTBoundaryInTables(*stored->startTime()) &&
      zqDSTBoundaryInTables(*stored->endTime()))
    return stored;
  return zqDSTDefaultRule(zone);
}

ZQDSTChoice zqDSTApplyBoundaries(ZQSystemTimeBean &rule, const ZQDSTRows &start,
                                 const ZQDSTRows &end) {
  if (!start.empty() && !end.empty() && start[0] == end[0]) return ZQDSTChoice::SameMonth;
  auto from = zqDSTBoundaryOfRows(start);
  auto to = zqDSTBoundaryOfRows(end);
  if (!from || !to) return ZQDSTChoice::OutOfTables;
  rule.startTimeValue = from;
  rule.endTimeValue = to;
  return ZQDSTChoice::Accepted;
}

bool zqDSTApplyOffsetRow(ZQSystemTimeBean &rule, int64_t row) {
  const auto &choices = zqDSTOffsetChoices();
  if (row < 0 || row >= static_cast<int64_t>(choices.size())) return false;
  rule.timeOffset = choices[static_cast<size_t>(row)];
  return true;
}
