#pragma once
// Calendar arithmetic for the pickers, the recording calendar and playback:
// operations on a date (a platform date, seconds since 1970 UTC) in a
// Gregorian calendar of the phone's zone, and NSDate__'s small helpers.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/dates.h"

class ZQDateExtension {
 public:
  using Date = double;

  // The first weekday of the user's own calendar (1 Sunday .. 7 Saturday);
  // Sunday until set.
  static int userFirstWeekday();
  static void setUserFirstWeekday(int weekday);

  // The component sets the screens read.
  static constexpr unsigned kTimeUnits =
      platform::kCalendarUnitHour | platform::kCalendarUnitMinute | platform::kCalendarUnitSecond;
  static constexpr unsigned kDateUnits =
      platform::kCalendarUnitYear | platform::kCalendarUnitMonth | platform::kCalendarUnitDay;
  static constexpr unsigned kWeekUnits =
      platform::kCalendarUnitYear | platform::kCalendarUnitWeekday |
      platform::kCalendarUnitWeekOfMonth | platform::kCalendarUnitWeekOfYear |
      platform::kCalendarUnitYearForWeekOfYear;
  static constexpr unsigned kWeekdayUnits = kDateUnits | platform::kCalendarUnitWeekday;
  static constexpr unsigned kDateTimeUnits = kDateUnits | kTimeUnits;
  static constexpr unsigned kWeekTimeUnits = kWeekUnits | kTimeUnits;

  static platform::DateComponents dateComponents(Date date);
  // Only the fields of `units`; the others read DateComponents::kUndefined.
  static platform::DateComponents dateComponents(Date date, unsigned units);
  static platform::DateComponents dateComponentsTime(Date d) {
    return dateComponents(d, kTimeUnits);
  }
  static platform::DateComponents dateComponentsDate(Date d) {
    return dateComponents(d, kDateUnits);
  }
  static platform::DateComponents dateComponentsWeek(Date d) {
    return dateComponents(d, kWeekUnits);
  }
  static platform::DateComponents dateComponentsWeekday(Date d) {
    return dateComponents(d, kWeekdayUnits);
  }
  static platform::DateComponents dateComponentsDateTime(Date d) {
    return dateComponents(d, kDateTimeUnits);
  }
  static platform::DateComponents dateComponentsWeekTime(Date d) {
    return dateComponents(d, kWeekTimeUnits);
  }
  static int year(Date date);
  static int day(Date date);
  // Week numbers under the week rules of the phone locale's calendar.
  static int weekOfMonth(Date date);
  static int weekOfYear(Date date);
  static int weekday(Date date);
  static unsigned daysInMonth(Date date);

  static Date dateYearStart(Date date);
  static Date dateYearEnd(Date date);
  static Date dateToday(Date date);
  static Date dateYesterday(Date date);
  static Date dateTomorrow(Date date);
  static Date dateWeekStart(Date date);
  static Date dateWeekEnd(Date date);
  static Date dateBySettingYear(Date date, int year);
  static Date dateBySettingDay(Date date, int day);
  // The same weekday and time of day in week `week` of the date's week-based
  // year (weeks out of range carry over into the neighbouring years).
  static Date dateBySettingWeekOfYear(Date date, int week);
  // The same weekday and time of day in week `week` of the date's month,
  // counted through the week of year.
  static Date dateBySettingWeekOfMonth(Date date, int week);
  static Date dateBySettingWeekday(Date date, int weekday);
  static Date dateByAddingYear(Date date, int years);
  static Date dateByAddingDays(Date date, int days);
  static Date dateByAddingWeek(Date date, int weeks);
  static Date dateYearAgo(Date date) { return dateByAddingYear(date, -1); }
  static Date dateYearAhead(Date date) { return dateByAddingYear(date, 1); }
  static Date dateWeekAgo(Date date) { return dateByAddingWeek(date, -1); }
  static Date dateWeekAhead(Date date) { return dateByAddingWeek(date, 1); }

  // Time of day and comparisons (the screens' pickers and time lines).
  static int month(Date date);
  static int hour(Date date);
  static int minute(Date date);
  static int second(Date date);
  // The date's year-to-second fields with the given ones replaced (fractions
  // of a second are dropped).
  static Date dateBySettingHour(Date date, int hour);
  static Date dateBySettingMinute(Date date, int minute);
  static Date dateBySettingSecond(Date date, int second);
  static Date dateBySettingHour(Date date, int hour, int minute, int second);
  // Hours, minutes and seconds are elapsed time, whatever the zone's
  // daylight saving does.
  static Date dateByAddingHour(Date date, int hours, int minutes, int seconds);
  static Date dateByAddingHour(Date date, int hours) { return dateByAddingHour(date, hours, 0, 0); }
  static Date dateByAddingMinute(Date date, int minutes) {
    return dateByAddingHour(date, 0, minutes, 0);
  }
  static Date dateByAddingSecond(Date date, int seconds) {
    return dateByAddingHour(date, 0, 0, seconds);
  }
  // Same day, month and year / same hour, minute and second.
  static bool isEqualToDay(Date date, Date other);
  static bool isEqualToTime(Date date, Date other);
  static bool isLessDate(Date date, Date other) { return date < other; }
  static bool isGreaterDate(Date date, Date other) { return date > other; }
  static bool isLessOrEqualToDate(Date date, Date other) { return date <= other; }
  static bool isGreaterOrEqualToDate(Date date, Date other) { return date >= other; }

  // Months: start and end (00:00 of the first and the last day), calendar
  // arithmetic, and the month replaced with day and time of day kept.
  static Date dateMonthStart(Date date);
  static Date dateMonthEnd(Date date);
  static Date dateByAddingMonth(Date date, int months);
  static Date dateMonthAgo(Date date) { return dateByAddingMonth(date, -1); }
  static Date dateMonthAhead(Date date) { return dateByAddingMonth(date, 1); }
  static Date dateBySettingMonth(Date date, int month);

  // Whole calendar days from the date to now; against midnight: whole days
  // from the date's own 00:00 to now.
  static int daysAgo(Date date);
  static int daysAgoAgainstMidnight(Date date);
  // "Today", "Yesterday" or "%d days ago".
  static std::string stringDaysAgo(Date date) { return stringDaysAgoAgainstMidnight(date, true); }
  static std::string stringDaysAgoAgainstMidnight(Date date, bool againstMidnight);

  // Texts in the phone's locale and zone, Gregorian whatever calendar the
  // user chose. The app's standard timestamp text is dbFormatString().
  static constexpr const char *dateFormatString() { return "yyyy-MM-dd"; }
  static constexpr const char *timeFormatString() { return "HH:mm:ss"; }
  static constexpr const char *timestampFormatString() { return "yyyy-MM-dd HH:mm:ss"; }
  static constexpr const char *dbFormatString() { return timestampFormatString(); }
  static std::string stringWithFormat(Date date, const std::string &format);
  static std::string string(Date date) { return stringWithFormat(date, dbFormatString()); }
  static std::string stringFromDate(Date date, const std::string &format) {
    return stringWithFormat(date, format);
  }
  static std::string stringFromDate(Date date) { return string(date); }
  // The text in the phone locale's own date and time styles.
  static std::string stringWithDateStyle(Date date, platform::DateStyle dateStyle,
                                         platform::DateStyle timeStyle) {
    return stringWithFormat(date, platform::dateStylePattern(dateStyle, timeStyle));
  }
  // Nothing when the text does not match the format.
  static std::optional<Date> dateFromString(const std::string &text, const std::string &format);
  static std::optional<Date> dateFromString(const std::string &text) {
    return dateFromString(text, dbFormatString());
  }
  // The time of day for today, the weekday within the last seven days, else
  // month and day (and the year before this year), optionally with "at" /
  // "on" in front and the time after.
  static std::string stringForDisplayFromDate(Date date, bool prefixed, bool alwaysDisplayTime);
  static std::string stringForDisplayFromDate(Date date, bool prefixed = false) {
    return stringForDisplayFromDate(date, prefixed, false);
  }

  static Date beginningOfDay(Date date);
  // The start of the calendar week holding the date, under the phone
  // locale's first weekday; the end is Saturday, time of day kept.
  static Date beginningOfWeek(Date date);
  static Date endOfWeek(Date date);

  static platform::DateComponents dateComponentsWith(int year, int month, int day);
  static std::optional<Date> dateWithYear(int year, int month, int day);
  static std::optional<Date> dateWithYear(int year, int month, int day, int hour, int minute,
                                          int second);
};

class NSDate__ {
 public:
  // 0 for a month outside 1-12.
  static int32_t getDaysInMonthWithYear(int32_t year, int32_t month);
  // Components of the instant four hours ago: until 04:00 the day is the previous one.
  static int getYearNumber();
  static int getMonthNumber();
  static int getDayNumber();
  static int getHourNumber();
  static int getMinuteNumber();
  static int getSecondNumber();
  static std::optional<double> getDateWithDateString(const std::string &text);
  static platform::DateComponents getDateComponentsWithDate(double date);
  static double getNewDateWithDate(double date, double timeInterval);
};
