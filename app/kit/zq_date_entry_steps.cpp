/*
 * Steps, corrects and formats a date and time held as six editable texts. A step that passes the
 * end of its field calls the step of the next larger field, so one second can travel through
 * minute, hour, day and month to the year. Month and year steps then fit the day to the new month,
 * which makes the order of writes matter: the lengths are read from the year and month texts as
 * they stand. Typing is filtered first, corrected when editing ends, and turned into the final
 * text by resultText.
 */
#include "app/kit/zq_date_entry_steps.h"

#include <cctype>

#include "app/foundation/zq_date_extensions.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/zq_picker_columns.h"

namespace {

// True for an empty text too. It tells a missing value from a typed "0", which value() alone
// cannot do because both read 0.
bool blank(const std::string &text) {
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string two(int64_t n) { return ZQPickerColumns::twoDigits(n); }

}  // namespace

std::string &ZQDateEntryFields::text(Field field) {
  switch (field) {
    case kYear: return year;
    case kMonth: return month;
    case kDay: return day;
    case kHour: return hour;
    case kMinute: return minute;
    case kSecond: break;
  }
  return second;
}

platform::DateComponents ZQDateEntryFields::presentMoment() {
  return NSDate__::getDateComponentsWithDate(platform::dateNow() - 14400);
}

void ZQDateEntryFields::fill(const platform::DateComponents &m) {
  year = std::to_string(m.year);
  month = two(m.month);
  day = two(m.day);
  hour = two(m.hour);
  minute = two(m.minute);
  second = two(m.second);
}

int64_t ZQDateEntryFields::value(const std::string &text) const {
  return ZQPickerColumns::integerValue(text);
}

int ZQDateEntryFields::daysInMonth(int64_t y, int64_t m) {
  // An empty month text reads 0 and ends here, so callers must expect a length of 0 for a month
  // outside 1 to 12.
  if (m < 1 || m > 12) return 0;
  return NSDate__::getDaysInMonthWithYear(static_cast<int32_t>(y), static_cast<int32_t>(m));
}

void ZQDateEntryFields::refreshDaysAfterMonthChange() {
  const int64_t d = value(day);
  // Reads the year and month texts, so both must already hold their new values. From 28 February
  // 2024 to March the day becomes 31, not 28.
  if (d >= 28) day = std::to_string(daysInMonth(value(year), value(month)));
}

void ZQDateEntryFields::refreshDaysAfterYearChange() {
  // A year step keeps the day: only a month that is shorter in the new year
  // (February) pulls it back to its last day.
  const int64_t last = daysInMonth(value(year), value(month));
  // The check on last keeps the day when the month text is empty or above 12, where the length
  // comes back as 0.
  if (value(day) > last && last > 0) day = std::to_string(last);
}

void ZQDateEntryFields::stepYear(int delta) {
  const int64_t y = value(year) + delta;
  // No year before 0: "%lu" of a negative year would be a twenty-digit number.
  if (y < 0) return;
  year = std::to_string(y);
  refreshDaysAfterYearChange();
  day = two(value(day));
}

void ZQDateEntryFields::addYear() { stepYear(1); }
void ZQDateEntryFields::cutbackYear() { stepYear(-1); }

void ZQDateEntryFields::addMonth() {
  const int64_t m = value(month);
  if (m < 12) {
    month = std::to_string(m + 1);
  } else {
    // The month still reads 12 while the year steps, and December has 31 days in every year, so a
    // valid day is not shortened on the way.
    addYear();
    month = "1";
  }
  month = two(value(month));
  refreshDaysAfterMonthChange();
  day = two(value(day));
}

void ZQDateEntryFields::cutbackMonth() {
  const int64_t m = value(month);
  if (m > 1) {
    month = std::to_string(m - 1);
  } else {
    // Back from January lands on 31 December, whatever the day was.
    cutbackYear();
    month = "12";
    day = "31";
  }
  month = two(value(month));
  // After a borrow from January this finds day 31 in December and leaves it at 31.
  refreshDaysAfterMonthChange();
  day = two(value(day));
}

void ZQDateEntryFields::addDay() {
  const int64_t d = value(day);
  if (d < daysInMonth(value(year), value(month))) {
    day = two(d + 1);
  } else {
    // addMonth may move the day itself, so the 1 has to be written afterwards: 31 January first
    // becomes 28 February (29 in a leap year), then 1 February.
    addMonth();
    day = two(1);
  }
}

void ZQDateEntryFields::cutbackDay() {
  const int64_t d = value(day);
  if (d > 1) {
    day = two(d - 1);
  } else {
    // The month must go back before its length is asked for: from 1 March 2024 the texts read
    // February 2024, and the day becomes 29.
    cutbackMonth();
    day = two(daysInMonth(value(year), value(month)));
  }
}

void ZQDateEntryFields::addHour() {
  const int64_t h = value(hour);
  if (h < 23) {
    hour = two(h + 1);
  } else {
    addDay();
    hour = two(0);
  }
}

void ZQDateEntryFields::cutbackHour() {
  const int64_t h = value(hour);
  // An empty hour reads 0, so it borrows a day just as "00" does.
  if (h < 1) {
    cutbackDay();
    hour = two(23);
  } else {
    hour = two(h - 1);
  }
}

void ZQDateEntryFields::addMinute() {
  const int64_t m = value(minute);
  if (m < 59) {
    minute = two(m + 1);
  } else {
    addHour();
    minute = two(0);
  }
}

void ZQDateEntryFields::cutbackMinute() {
  const int64_t m = value(minute);
  if (m < 1) {
    cutbackHour();
    minute = two(59);
  } else {
    minute = two(m - 1);
  }
}

void ZQDateEntryFields::addSecond() {
  const int64_t s = value(second);
  if (s < 59) {
    second = two(s + 1);
  } else {
    addMinute();
    second = two(0);
  }
}

void ZQDateEntryFields::cutbackSecond() {
  const int64_t s = value(second);
  if (s < 1) {
    // Each level borrows from the one above and then sets its own field to its top. From
    // 2026/01/01 00:00:00 the calls reach cutbackYear and leave 2025/12/31 23:59:59.
    cutbackMinute();
    second = two(59);
  } else {
    second = two(s - 1);
  }
}

std::string ZQDateEntryFields::dateSummary() const { return year + "/" + month + "/" + day; }

std::string ZQDateEntryFields::timeSummary() const { return hour + ":" + minute + ":" + second; }

bool ZQDateEntryFields::shouldChangeCharacters(Field field, int64_t location, int64_t length,
                                               const std::string &replacement) {
  (void)length;
  // An empty replacement has no character to refuse, so for a deletion only the position decides.
  for (char c : replacement) {
    if (c < '0' || c > '9') return false;
  }
  return location < (field == kYear ? 4 : 2);
}

void ZQDateEntryFields::didEndEditing(Field field, const platform::DateComponents &present) {
  switch (field) {
    case kYear:
      if (blank(year) || value(year) == 0) year = std::to_string(present.year);
      break;
    case kMonth:
      if (value(month) > 12) month = "12";
      // 0 is no month, so it is replaced like an empty text. This follows the upper limit: "15"
      // becomes 12, while "" and "0" take the present month.
      if (blank(month) || value(month) == 0) month = std::to_string(present.month);
      month = two(value(month));
      break;
    case kDay: {
      const int last = daysInMonth(value(year), value(month));
      // With an empty month the length is 0, so any positive day drops to 0 here and the next line
      // gives it the present day.
      if (value(day) > last) day = std::to_string(last);
      if (blank(day) || value(day) == 0) day = std::to_string(present.day);
      day = two(value(day));
      break;
    }
    case kHour:
      if (value(hour) > 23) hour = "23";
      // Only an empty text is replaced, because 0 is a real hour: "0" becomes "00". Minutes and
      // seconds follow the same rule.
      if (blank(hour)) hour = std::to_string(present.hour);
      hour = two(value(hour));
      break;
    case kMinute:
    case kSecond:
      if (value(minute) > 59) minute = "59";
      if (value(second) > 59) second = "59";
      if (blank(minute)) minute = std::to_string(present.minute);
      if (blank(second)) second = std::to_string(present.second);
      minute = two(value(minute));
      second = two(value(second));
      break;
  }
}

std::string ZQDateEntryFields::resultText() const {
  platform::DateComponents c;
  // The values go in without the limits of didEndEditing, so a second of 60 reaches the calendar
  // as 60.
  c.year = static_cast<int>(value(year));
  c.month = static_cast<int>(value(month));
  c.day = static_cast<int>(value(day));
  c.hour = static_cast<int>(value(hour));
  c.minute = static_cast<int>(value(minute));
  c.second = static_cast<int>(value(second));
  return ZQPublicUtil::getDateStringwithComponents(c);
}
