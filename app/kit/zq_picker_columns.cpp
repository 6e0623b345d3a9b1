/*
 * Supplies the rows, titles and selected values behind several picker wheels, and turns text into
 * row positions and back. Most lookups compare exact text, so values are zero-padded the same way
 * as the lists they are sought in. The date and time panel needs its lists built by `timeArray`,
 * then current values from `resetTime` or `timeNow`, before `defaultDisplay` can find positions.
 * The hour-minute wheel and the hour-minute-second panel share the same fixed text lists. Rows
 * outside a list give empty text or are refused.
 */
#include "app/kit/zq_picker_columns.h"

#include <cctype>
#include <cstdio>

#include "app/foundation/zq_date_extensions.h"
#include "platform/foundation/dates.h"

namespace {

// The present moment of the pickers: four hours behind the clock, in one
// reading so that the six values belong to the same instant.
platform::DateComponents presentMoment() {
  // Near midnight this moves the date too: 02:00 on 1 January reads as 22:00 on 31 December, so
  // `presentYear` still gives the old year.
  return NSDate__::getDateComponentsWithDate(platform::dateNow() - 14400);
}

// The bounds are tested on the signed row before the cast, so a negative row cannot turn into a
// huge index. Callers take the empty result to mean that there is no such row.
std::string entry(const std::vector<std::string> &list, int64_t row) {
  if (row < 0 || row >= static_cast<int64_t>(list.size())) return std::string();
  return list[static_cast<size_t>(row)];
}

}  // namespace

std::vector<std::string> ZQPickerColumns::numberTexts(int from, int to) {
  std::vector<std::string> texts;
  // Both ends are included, and `from` above `to` gives an empty list. The 64-bit counter can step
  // past the largest int, so the loop ends even when `to` is that value.
  for (int64_t n = from; n <= to; ++n) {
    char text[24];
    // Two is a minimum width: 7 becomes "07" while 100 stays "100".
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(n));
    texts.emplace_back(text);
  }
  return texts;
}

std::string ZQPickerColumns::twoDigits(int64_t number) {
  const auto digits = std::to_string(static_cast<uint64_t>(number));
  return number < 10 ? "0" + digits : digits;
}

bool ZQPickerColumns::isLeapYear(int64_t year) {
  // 2024 and 2000 pass; 1900 fails because it divides by 100 but not by 400.
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Matches the whole text, so "7" is not found in a list that holds "07". With duplicates the first
// position wins.
std::optional<int> ZQPickerColumns::positionOf(const std::vector<std::string> &list,
                                               const std::string &text) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == text) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::vector<std::string> ZQPickerColumns::splitTime(const std::string &text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t colon = text.find(':', start);
    // With no colon left the count is larger than the remaining text, and `substr` stops at the
    // end. The result therefore has at least one part: "" gives one empty part, and "08:" gives
    // "08" and "".
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return parts;
}

// Reads leading spaces, one optional sign and then digits up to the first other character: "
// -12ab" gives -12. Text without digits gives 0.
int64_t ZQPickerColumns::integerValue(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // The limit leaves room for one more digit of up to 9, so the next line cannot overflow.
    if (value > (INT64_MAX - 9) / 10) break;  // a run of digits past 18 reads as far as it fits
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// ---- the date and time panel ----

ZQCustomPickerModel::ZQCustomPickerModel() {}

int ZQCustomPickerModel::presentYear() { return presentMoment().year; }

// Rebuilds the lists only; the selected rows and current values stay as they were, so
// `defaultDisplay` has to run again to match them to the new years.
void ZQCustomPickerModel::timeArray(bool wide, int thisYear) {
  yearArr_.clear();
  if (wide) {
    for (int y = kWidePickerFirstYear; y <= kWidePickerLastYear; ++y) {
      yearArr_.push_back(std::to_string(y));
    }
  } else {
    // Ten years, with this year in row 8: for 2024 the list runs from 2016 to 2025.
    for (int y = thisYear - 8; y <= thisYear + 1; ++y) yearArr_.push_back(std::to_string(y));
  }
  monthArr_ = ZQPickerColumns::numberTexts(1, 12);
  // Holds all 31 days whatever the month; `numberOfRows` is what shortens the day wheel.
  dayArr_ = ZQPickerColumns::numberTexts(1, 31);
  hoursArray_ = ZQPickerColumns::numberTexts(0, 23);
  minutesArray_ = ZQPickerColumns::numberTexts(0, 59);
  secondsArray_ = ZQPickerColumns::numberTexts(0, 59);
}

// The pointer refers to the model's own list. Null means the wheel has no such column, which
// includes the seconds column while `hasSecond_` is false.
const std::vector<std::string> *ZQCustomPickerModel::list(Wheel wheel, int component) const {
  if (wheel == kDateWheel) {
    switch (component) {
      case 0: return &yearArr_;
      case 1: return &monthArr_;
      case 2: return &dayArr_;
      default: return nullptr;
    }
  }
  switch (component) {
    case 0: return &hoursArray_;
    case 1: return &minutesArray_;
    case 2: return hasSecond_ ? &secondsArray_ : nullptr;
    default: return nullptr;
  }
}

int ZQCustomPickerModel::numberOfComponents(Wheel wheel) const {
  return wheel == kDateWheel || hasSecond_ ? 3 : 2;
}

// The day count depends on the selected year and month rows, so a change of either must go through
// `didSelect` before the day column is asked for its rows again.
int ZQCustomPickerModel::numberOfRows(Wheel wheel, int component) const {
  if (wheel == kTimeWheel) {
    if (component >= numberOfComponents(wheel)) return 0;
    return component == 0 ? 24 : 60;
  }
  switch (component) {
    case 0: return static_cast<int>(yearArr_.size());
    case 1: return static_cast<int>(monthArr_.size());
    case 2: break;
    default: return 0;
  }
  // Rows count from zero, so row 0 is January and row 1 is February. July and August, rows 6 and
  // 7, both have 31 days.
  switch (selectedMonthRow_) {
    case 0:
    case 2:
    case 4:
    case 6:
    case 7:
    case 9:
    case 11: return 31;
    case 1: {
      // A year row the list does not hold reads as a common year, so that
      // the wheel never offers a day the month might not have.
      const std::string year = entry(yearArr_, selectedYearRow_);
      if (year.empty()) return 28;
      return ZQPickerColumns::isLeapYear(ZQPickerColumns::integerValue(year)) ? 29 : 28;
    }
    default: return 30;
  }
}

std::string ZQCustomPickerModel::title(Wheel wheel, int row, int component) const {
  const auto *l = list(wheel, component);
  return l ? entry(*l, row) : std::string();
}

std::string ZQCustomPickerModel::sectionSeparator(Wheel wheel, int component) {
  if (wheel == kDateWheel) return component == 1 || component == 2 ? "-" : "";
  return component == 1 ? ":" : "";
}

// Stores the row unchecked; the readers check it against the list. The seconds column has no
// stored row and returns false, so its choice reaches the text only through the rows passed to
// `selectTime`.
bool ZQCustomPickerModel::didSelect(Wheel wheel, int row, int component) {
  if (wheel == kDateWheel) {
    switch (component) {
      case 0: selectedYearRow_ = row; break;
      case 1: selectedMonthRow_ = row; break;
      case 2: selectedDayRow_ = row; break;
      default: break;
    }
    return true;
  }
  switch (component) {
    case 0: selectedHourRow_ = row; return true;
    case 1: selectedMinRow_ = row; return true;
    default: return false;
  }
}

void ZQCustomPickerModel::resetTime(const tagVEXTALTime &time) {
  char year[16];
  // Padding makes the values match the list texts: month 3 becomes "03", which `defaultDisplay`
  // finds in row 2. An unpadded "3" would not be found.
  std::snprintf(year, sizeof year, "%04u", time.dwYear);
  currentYear_ = year;
  auto two = [](uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u", v);
    return std::string(text);
  };
  currentMonth_ = two(time.dwMonth);
  currentDay_ = two(time.dwDay);
  currentHour_ = two(time.dwHour);
  currentMinute_ = two(time.dwMinute);
  currentSecond_ = two(time.dwSecond);
}

// Besides returning the text, this overwrites the current values, so a following `defaultDisplay`
// moves to this moment.
std::string ZQCustomPickerModel::timeNow() {
  const auto now = presentMoment();
  currentYear_ = ZQPickerColumns::twoDigits(now.year);
  currentMonth_ = ZQPickerColumns::twoDigits(now.month);
  currentDay_ = ZQPickerColumns::twoDigits(now.day);
  currentHour_ = ZQPickerColumns::twoDigits(now.hour);
  currentMinute_ = ZQPickerColumns::twoDigits(now.minute);
  currentSecond_ = ZQPickerColumns::twoDigits(now.second);
  return currentYear_ + "-" + currentMonth_ + "-" + currentDay_ + " " + currentHour_ + ":" +
         currentMinute_ + ":" + currentSecond_;
}

// Looks up every position before changing a selected row. With years from 2016, the date
// 2024-03-05 gives rows 8, 2 and 4.
ZQCustomPickerModel::Positions ZQCustomPickerModel::defaultDisplay() {
  Positions p;
  p.date[0] = ZQPickerColumns::positionOf(yearArr_, currentYear_);
  p.date[1] = ZQPickerColumns::positionOf(monthArr_, currentMonth_);
  p.date[2] = ZQPickerColumns::positionOf(dayArr_, currentDay_);
  p.time[0] = ZQPickerColumns::positionOf(hoursArray_, currentHour_);
  p.time[1] = ZQPickerColumns::positionOf(minutesArray_, currentMinute_);
  // Stays unset when the panel has no seconds. The position is only returned, since no selected
  // row is kept for seconds.
  if (hasSecond_) p.time[2] = ZQPickerColumns::positionOf(secondsArray_, currentSecond_);
  // A value the list does not hold leaves its column (and its field) as it was.
  if (p.date[0]) selectedYearRow_ = *p.date[0];
  if (p.date[1]) selectedMonthRow_ = *p.date[1];
  if (p.date[2]) selectedDayRow_ = *p.date[2];
  if (p.time[0]) selectedHourRow_ = *p.time[0];
  if (p.time[1]) selectedMinRow_ = *p.time[1];
  return p;
}

// Uses the caller's rows, not the selected ones. With years from 2016 and no seconds, date rows 8,
// 2, 4 and time rows 9, 30 give "2024-03-05 09:30:00". A row outside its list leaves its piece
// empty while the separators remain.
std::string ZQCustomPickerModel::selectTime(const int dateRows[3], const int timeRows[3]) const {
  const std::string date = entry(yearArr_, dateRows[0]) + "-" + entry(monthArr_, dateRows[1]) +
                           "-" + entry(dayArr_, dateRows[2]);
  // The third time row is read only when the panel has seconds.
  const std::string second = hasSecond_ ? entry(secondsArray_, timeRows[2]) : "00";
  const std::string time =
      entry(hoursArray_, timeRows[0]) + ":" + entry(minutesArray_, timeRows[1]) + ":" + second;
  return date + " " + time;
}

// ---- the hour-minute and column wheels ----

const std::vector<std::string> &ZQTimeWheelModel::hourTexts() {
  static const auto texts = ZQPickerColumns::numberTexts(0, 23);
  return texts;
}

const std::vector<std::string> &ZQTimeWheelModel::minuteTexts() {
  static const auto texts = ZQPickerColumns::numberTexts(0, 59);
  return texts;
}

void ZQTimeWheelModel::setData(Columns data) {
  data_ = std::move(data);
  // Before the first `rows()` call there is nothing to fit, because that call sizes the rows from
  // whatever data is present then.
  if (rowsBuilt_) fitRows();
}

// Keeps one row for each column. Rows that still fit are kept, others go back to 0: rows 2 and 5
// over new columns of 3, 4 and 6 entries become 2, 0 and 0. An empty column also holds 0, although
// it has no entry there.
void ZQTimeWheelModel::fitRows() {
  rows_.resize(data_.size(), 0);
  for (size_t c = 0; c < rows_.size(); ++c) {
    if (rows_[c] < 0 || rows_[c] >= static_cast<int64_t>(data_[c].size())) rows_[c] = 0;
  }
}

int ZQTimeWheelModel::numberOfComponents() const {
  return hourMinute() ? 2 : static_cast<int>(data_.size());
}

int ZQTimeWheelModel::numberOfRows(int component) const {
  // Also guards the index into `data_` below, and lets `didSelect` reject a bad column because no
  // row is below 0 rows.
  if (component < 0 || component >= numberOfComponents()) return 0;
  if (hourMinute()) {
    return static_cast<int>(component == 0 ? hourTexts().size() : minuteTexts().size());
  }
  return static_cast<int>(data_[static_cast<size_t>(component)].size());
}

std::string ZQTimeWheelModel::title(int row, int component) const {
  if (component < 0 || component >= numberOfComponents()) return std::string();
  if (hourMinute()) return entry(component == 0 ? hourTexts() : minuteTexts(), row);
  return entry(data_[static_cast<size_t>(component)], row);
}

// Column wheels leave a gap of 10 between columns and at both edges: three columns in 340 lose 40
// and get 100 each. An hour-minute wheel of 330 also gives 100. No columns gives 0 instead of a
// division by zero.
double ZQTimeWheelModel::columnWidth(double wheelWidth) const {
  if (hourMinute()) return (wheelWidth - 30) / 3;
  const double n = static_cast<double>(data_.size());
  return n > 0 ? (wheelWidth - (n * 10 + 10)) / n : 0;
}

void ZQTimeWheelModel::didSelect(int row, int component) {
  if (row < 0 || row >= numberOfRows(component)) return;
  if (!hourMinute()) {
    setRow(static_cast<size_t>(component), row);
    return;
  }
  (component == 0 ? hour_ : minute_) = row;
}

// Takes only padded texts, so "8:30" is refused, and parts after the minute are ignored. Both
// lookups must succeed before either field changes, so a refused text leaves the earlier time
// whole.
bool ZQTimeWheelModel::setSelectTime(const std::string &text) {
  const auto parts = ZQPickerColumns::splitTime(text);
  if (parts.size() < 2) return false;
  const auto h = ZQPickerColumns::positionOf(hourTexts(), parts[0]);
  const auto m = ZQPickerColumns::positionOf(minuteTexts(), parts[1]);
  if (!h || !m) return false;
  hour_ = *h;
  minute_ = *m;
  return true;
}

std::string ZQTimeWheelModel::timeText() const {
  return entry(hourTexts(), hour_) + ":" + entry(minuteTexts(), minute_);
}

// Builds the rows on first use, all at 0. From then on `setData` refits them, which keeps their
// number equal to the number of columns.
const std::vector<int64_t> &ZQTimeWheelModel::rows() {
  if (!rowsBuilt_) {
    rowsBuilt_ = true;
    rows_.assign(data_.size(), 0);
  }
  return rows_;
}

bool ZQTimeWheelModel::setRow(size_t column, int64_t row) {
  // Called for its effect: it makes sure `rows_` is as long as `data_`, which the write below
  // relies on after checking only `data_`.
  rows();
  if (column >= data_.size()) return false;
  if (row < 0 || row >= static_cast<int64_t>(data_[column].size())) return false;
  rows_[column] = row;
  return true;
}

// ---- the hour-minute-second panel ----

void ZQSimpleTimeModel::setDefaultTimeWithCurrentTime(const std::string &text) {
  const auto parts = ZQPickerColumns::splitTime(text);
  hour = parts.size() > 0 && !parts[0].empty() ? parts[0] : "00";
  minute = parts.size() > 1 && !parts[1].empty() ? parts[1] : "00";
  second = parts.size() > 2 && !parts[2].empty() ? parts[2] : "00";
}

std::optional<int> ZQSimpleTimeModel::row(int component) const {
  switch (component) {
    case 0: return ZQPickerColumns::positionOf(ZQTimeWheelModel::hourTexts(), hour);
    case 1: return ZQPickerColumns::positionOf(ZQTimeWheelModel::minuteTexts(), minute);
    // Seconds use the minute list, since both run from "00" to "59". A value that is not in the
    // list gives no position.
    default: return ZQPickerColumns::positionOf(ZQTimeWheelModel::minuteTexts(), second);
  }
}

void ZQSimpleTimeModel::didSelect(int row, int component) {
  const auto &list =
      component == 0 ? ZQTimeWheelModel::hourTexts() : ZQTimeWheelModel::minuteTexts();
  const std::string text = entry(list, row);
  // No entry of these lists is empty, so empty text can only mean a row out of range, and the old
  // value stays.
  if (text.empty()) return;
  (component == 0 ? hour : component == 1 ? minute : second) = text;
}

// ---- the weekday row ----

ZQCalendarWeekLayout::Frame ZQCalendarWeekLayout::labelFrame(int tag, double rowWidth) {
  const double width = rowWidth * kLabelWidthShare;
  return {width * (tag - 1), width};
}

std::string ZQCalendarWeekLayout::title(const std::vector<std::string> &names, int tag) {
  // Testing for tags below 1 first keeps a negative tag from becoming a large unsigned number in
  // the second test.
  if (tag < 1 || static_cast<size_t>(tag) > names.size()) return std::string();
  return names[static_cast<size_t>(tag - 1)];
}
