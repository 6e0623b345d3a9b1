#pragma once
// What the pickers' wheels show and how their selections read back, kept
// apart from the widgets: the column texts, the month lengths that decide
// the day column, the positions of given texts, and the texts and row lists
// the confirm actions hand out. The widgets in app/kit/screens draw these.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/vextal_time.h"

class ZQPickerColumns {
 public:
  // "%02d" of every number from `from` to `to`; empty when `from` > `to`.
  static std::vector<std::string> numberTexts(int from, int to);
  // "0%lu" below 10, else "%lu".
  static std::string twoDigits(int64_t number);
  // Gregorian: divisible by 4 and not by 100, or divisible by 400.
  static bool isLeapYear(int64_t year);
  // The position of `text` in `list` (plain text comparison), or nothing.
  static std::optional<int> positionOf(const std::vector<std::string> &list,
                                       const std::string &text);
  // `text` split at every ':'.
  static std::vector<std::string> splitTime(const std::string &text);
  // The leading integer of a text ("12a" reads 12); 0 when there is none.
  static int64_t integerValue(const std::string &text);
};

// The date and time panel: a date wheel (year, month, day) and a time
// wheel (hour, minute and, when on, second).
class ZQCustomPickerModel {
 public:
  enum Wheel { kDateWheel, kTimeWheel };
  static constexpr int kWidePickerFirstYear = 1900;
  static constexpr int kWidePickerLastYear = 2100;

  ZQCustomPickerModel();

  // Rebuilds the six lists: with `wide` every year 1900-2100, else from
  // `thisYear` - 8 to `thisYear` + 1; then the months, days, hours,
  // minutes and seconds as "%02d".
  void timeArray(bool wide, int thisYear);
  // The year of the present moment (four hours behind the clock).
  static int presentYear();

  const std::vector<std::string> &yearArr() const { return yearArr_; }
  const std::vector<std::string> &monthArr() const { return monthArr_; }
  const std::vector<std::string> &dayArr() const { return dayArr_; }
  const std::vector<std::string> &hoursArray() const { return hoursArray_; }
  const std::vector<std::string> &minutesArray() const { return minutesArray_; }
  const std::vector<std::string> &secondsArray() const { return secondsArray_; }

  bool hasSecond() const { return hasSecond_; }
  void setHasSecond(bool on) { hasSecond_ = on; }

  int numberOfComponents(Wheel wheel) const;
  // The day column shows only the selected month's days of the selected year.
  int numberOfRows(Wheel wheel, int component) const;
  // The entry of the column's list at `row`; "" outside the list.
  std::string title(Wheel wheel, int row, int component) const;
  // The mark a row of that column carries in section style: "-" before
  // months and days, ":" before minutes, none elsewhere.
  static std::string sectionSeparator(Wheel wheel, int component);

  // Records a user selection; answers whether the wheel is to be reloaded
  // (a second changes nothing).
  bool didSelect(Wheel wheel, int row, int component);

  // The moment to show: "%04d" of the year, "%02d" of the rest.
  void resetTime(const tagVEXTALTime &time);
  // The present moment (four hours behind the clock) as the current values;
  // answers "%@-%@-%@ %@:%@:%@" of them.
  std::string timeNow();
  // The rows of the current values, column by column (date wheel: year,
  // month, day; time wheel: hour, minute, second); nothing for a value that
  // is not in its list. Also stores the selected-row fields of the values
  // found.
  struct Positions {
    std::optional<int> date[3];
    std::optional<int> time[3];
  };
  Positions defaultDisplay();

  // "yyyy-MM-dd HH:mm:ss" of the entries at the given rows; seconds "00"
  // without the second column.
  std::string selectTime(const int dateRows[3], const int timeRows[3]) const;

  const std::string &currentYear() const { return currentYear_; }
  const std::string &currentMonth() const { return currentMonth_; }
  const std::string &currentDay() const { return currentDay_; }
  const std::string &currentHour() const { return currentHour_; }
  const std::string &currentMinute() const { return currentMinute_; }
  const std::string &currentSecond() const { return currentSecond_; }

  int64_t selectedYearRow() const { return selectedYearRow_; }
  int64_t selectedMonthRow() const { return selectedMonthRow_; }
  int64_t selectedDayRow() const { return selectedDayRow_; }
  int64_t selectedHourRow() const { return selectedHourRow_; }
  int64_t selectedMinRow() const { return selectedMinRow_; }

 private:
  const std::vector<std::string> *list(Wheel wheel, int component) const;

  std::vector<std::string> yearArr_, monthArr_, dayArr_, hoursArray_, minutesArray_, secondsArray_;
  std::string currentYear_, currentMonth_, currentDay_, currentHour_, currentMinute_,
      currentSecond_;
  bool hasSecond_ = true;
  int64_t selectedYearRow_ = 0;
  int64_t selectedMonthRow_ = 0;
  int64_t selectedDayRow_ = 0;
  int64_t selectedHourRow_ = 0;
  int64_t selectedMinRow_ = 0;
};

// One wheel of the hour-minute and column panels: either an hour column
// (00-23) and a minute column (00-59), or the columns a caller supplies,
// with one selected row per column.
class ZQTimeWheelModel {
 public:
  using Columns = std::vector<std::vector<std::string>>;

  // 1 is hour-minute mode, anything else column mode.
  void setMode(uint64_t mode) { mode_ = mode; }
  uint64_t mode() const { return mode_; }
  bool hourMinute() const { return mode_ == 1; }

  // Column mode data; the row list follows a new column count (rows that
  // no longer fit their column read 0).
  void setData(Columns data);
  const Columns &data() const { return data_; }

  // "00".."23" and "00".."59".
  static const std::vector<std::string> &hourTexts();
  static const std::vector<std::string> &minuteTexts();

  int numberOfComponents() const;
  int numberOfRows(int component) const;
  std::string title(int row, int component) const;
  // The width of each column of a wheel `wheelWidth` wide (the double
  // panel's rule): (w - 30) / 3 in hour-minute mode, (w - (n * 10 + 10)) / n
  // in column mode.
  double columnWidth(double wheelWidth) const;

  // A user selection: the column's stored row (column mode) or the hour or
  // minute row (hour-minute mode). Rows outside the column are ignored.
  void didSelect(int row, int component);

  // Hour-minute mode: the positions of "HH" and "mm"; false, nothing
  // changed, when the text has no two parts or a part is not in its list.
  bool setSelectTime(const std::string &text);
  int64_t hourRow() const { return hour_; }
  int64_t minuteRow() const { return minute_; }
  // "HH:mm" of the stored hour and minute rows.
  std::string timeText() const;

  // Column mode: the selected row of each column (built on first use with
  // one 0 per column).
  const std::vector<int64_t> &rows();
  // Stores `row` for `column` when both fit the data; answers whether it did.
  bool setRow(size_t column, int64_t row);

 private:
  void fitRows();

  uint64_t mode_ = 0;
  Columns data_;
  std::vector<int64_t> rows_;
  bool rowsBuilt_ = false;
  int64_t hour_ = 0;
  int64_t minute_ = 0;
};

// The hour-minute-second panel's default time and result.
struct ZQSimpleTimeModel {
  static constexpr const char *kHourKey = "Hour";
  static constexpr const char *kMinuteKey = "Minute";
  static constexpr const char *kSecondKey = "Second";

  // "HH:mm:ss" split at ':'; a missing part reads "00".
  void setDefaultTimeWithCurrentTime(const std::string &text);
  // The row of each part in its list (hours 00-23, minutes and seconds
  // 00-59), or nothing when the part is not there.
  std::optional<int> row(int component) const;
  void didSelect(int row, int component);

  std::string hour = "00", minute = "00", second = "00";
};

// The weekday row above a month calendar: seven names from Sunday, each
// label 0.142 of the row wide, one after the other from the left edge.
struct ZQCalendarWeekLayout {
  static constexpr double kLabelWidthShare = 0.142;
  struct Frame {
    double x, width;
  };
  // Label `tag` (1 to 7).
  static Frame labelFrame(int tag, double rowWidth);
  // The name label `tag` shows: element tag - 1, or "" past the array's end.
  static std::string title(const std::vector<std::string> &names, int tag);
  // Positions 1 and 7 are the weekend.
  static bool isWeekend(int tag) { return tag == 1 || tag == 7; }
};
