#pragma once
// The typed date and time entry's six texts and the steps of its plus and
// minus buttons: they carry and borrow like a clock and a calendar (59
// seconds + 1 is the next minute, 31 December + 1 day is 1 January). The
// texts are the only state; every step reads them as integers (an empty or
// non-numeric text reads 0) and writes them back, the year as "%lu", the
// others with two digits.

#include <cstdint>
#include <string>

#include "platform/foundation/dates.h"

class ZQDateEntryFields {
 public:
  enum Field { kYear, kMonth, kDay, kHour, kMinute, kSecond };

  std::string year, month, day, hour, minute, second;

  std::string &text(Field field);

  // The present moment: four hours behind the clock, Gregorian.
  static platform::DateComponents presentMoment();
  void fill(const platform::DateComponents &moment);

  void addYear();
  void cutbackYear();
  void addMonth();
  void cutbackMonth();
  void addDay();
  void cutbackDay();
  void addHour();
  void cutbackHour();
  void addMinute();
  void cutbackMinute();
  void addSecond();
  void cutbackSecond();

  // "%@/%@/%@" and "%@:%@:%@" of the texts.
  std::string dateSummary() const;
  std::string timeSummary() const;

  // Whether typing `replacement` over `length` characters at `location` of
  // the field may go in: digits only (deleting is allowed), the position
  // below 4 in the year and below 2 elsewhere.
  static bool shouldChangeCharacters(Field field, int64_t location, int64_t length,
                                     const std::string &replacement);
  // Puts the edited field right when editing ends: values above their top
  // come down to it, empty ones take the present moment's, and all but the
  // year get two digits. A minute or second ending editing puts both right.
  void didEndEditing(Field field, const platform::DateComponents &present);

  // "yyyy-MM-dd HH:mm:ss" of the six values; values out of range roll over
  // through the calendar (day 35 of March is 4 April).
  std::string resultText() const;

  // d(y, m): the length of month m of year y.
  static int daysInMonth(int64_t year, int64_t month);

 private:
  int64_t value(const std::string &text) const;
  // The day after a month change: a day below 28 stays, a later one
  // becomes the new month's last day.
  void refreshDaysAfterMonthChange();
  // The day after a year change: kept unless the month is shorter in the
  // new year (29 February to 28 February).
  void refreshDaysAfterYearChange();
  void stepYear(int delta);
};
