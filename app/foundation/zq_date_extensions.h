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

  static platform::DateComponents dateComponents(Date date);
  static int year(Date date);
  static int day(Date date);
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
  static Date dateBySettingWeekday(Date date, int weekday);
  static Date dateByAddingYear(Date date, int years);
  static Date dateByAddingDays(Date date, int days);
  static Date dateByAddingWeek(Date date, int weeks);
  static Date dateYearAgo(Date date) { return dateByAddingYear(date, -1); }
  static Date dateYearAhead(Date date) { return dateByAddingYear(date, 1); }
  static Date dateWeekAgo(Date date) { return dateByAddingWeek(date, -1); }
  static Date dateWeekAhead(Date date) { return dateByAddingWeek(date, 1); }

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
