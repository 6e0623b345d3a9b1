#include "app/foundation/zq_date_extensions.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "app/foundation/zq_public_util.h"

using platform::Calendar;
using platform::DateComponents;

namespace {

std::atomic<int> g_firstWeekday{1};

Calendar calendar() { return Calendar(platform::TimeZone::system()); }

// The components read back into a date; fields out of range carry over.
double dateOf(const DateComponents &c) { return calendar().date(c).value_or(0); }

DateComponents midnight(DateComponents c) {
  c.hour = c.minute = c.second = c.nanosecond = 0;
  return c;
}

DateComponents fourHoursAgo() { return calendar().components(platform::dateNow() - 14400); }

}  // namespace

int ZQDateExtension::userFirstWeekday() { return g_firstWeekday; }
void ZQDateExtension::setUserFirstWeekday(int weekday) { g_firstWeekday = weekday; }

DateComponents ZQDateExtension::dateComponents(Date date) { return calendar().components(date); }
DateComponents ZQDateExtension::dateComponents(Date date, unsigned units) {
  return calendar().components(units, date);
}
int ZQDateExtension::year(Date date) { return dateComponents(date).year; }
int ZQDateExtension::weekOfMonth(Date date) { return dateComponentsWeek(date).weekOfMonth; }
int ZQDateExtension::weekOfYear(Date date) { return dateComponentsWeek(date).weekOfYear; }
int ZQDateExtension::day(Date date) { return dateComponents(date).day; }
int ZQDateExtension::weekday(Date date) { return dateComponents(date).weekday; }

unsigned ZQDateExtension::daysInMonth(Date date) {
  return static_cast<unsigned>(calendar().components(dateMonthEnd(date)).day);
}

ZQDateExtension::Date ZQDateExtension::dateYearStart(Date date) {
  DateComponents c = midnight(dateComponents(date));
  c.month = 1;
  c.day = 1;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateYearEnd(Date date) {
  DateComponents c = midnight(dateComponents(date));
  c.year += 1;
  c.month = 1;
  c.day = 0;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateToday(Date date) {
  return dateOf(midnight(dateComponents(date)));
}

ZQDateExtension::Date ZQDateExtension::dateYesterday(Date date) {
  DateComponents c = midnight(dateComponents(date));
  c.day -= 1;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateTomorrow(Date date) {
  DateComponents c = midnight(dateComponents(date));
  c.day += 1;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateWeekStart(Date date) {
  DateComponents c = midnight(dateComponents(date));
  c.day = c.day + userFirstWeekday() - c.weekday;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateWeekEnd(Date date) {
  DateComponents c = midnight(dateComponents(date));
  c.day = c.day + userFirstWeekday() - c.weekday + 6;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateBySettingYear(Date date, int year) {
  DateComponents c = dateComponents(date);
  c.year = year;
  c.nanosecond = 0;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateBySettingDay(Date date, int day) {
  DateComponents c = dateComponents(date);
  c.day = day;
  c.nanosecond = 0;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateBySettingWeekOfYear(Date date, int week) {
  const Calendar cal = calendar();
  DateComponents c = cal.components(kWeekTimeUnits, date);
  c.weekOfYear = week;
  return cal.dateFromWeek(c).value_or(date);
}

ZQDateExtension::Date ZQDateExtension::dateBySettingWeekOfMonth(Date date, int week) {
  const DateComponents c = dateComponentsWeek(date);
  return dateBySettingWeekOfYear(date, week + c.weekOfYear - c.weekOfMonth);
}

ZQDateExtension::Date ZQDateExtension::dateBySettingWeekday(Date date, int weekday) {
  return calendar().addingDays(date, weekday - ZQDateExtension::weekday(date));
}

ZQDateExtension::Date ZQDateExtension::dateByAddingYear(Date date, int years) {
  return calendar().addingMonths(date, 12 * years);
}

ZQDateExtension::Date ZQDateExtension::dateByAddingDays(Date date, int days) {
  return calendar().addingDays(date, days);
}

ZQDateExtension::Date ZQDateExtension::dateByAddingWeek(Date date, int weeks) {
  return calendar().addingDays(date, 7 * weeks);
}

DateComponents ZQDateExtension::dateComponentsWith(int year, int month, int day) {
  DateComponents c;
  c.year = year;
  c.month = month;
  c.day = day;
  return c;
}

std::optional<ZQDateExtension::Date> ZQDateExtension::dateWithYear(int year, int month, int day) {
  return calendar().date(dateComponentsWith(year, month, day));
}

std::optional<ZQDateExtension::Date> ZQDateExtension::dateWithYear(int year, int month, int day,
                                                                   int hour, int minute,
                                                                   int second) {
  DateComponents c = dateComponentsWith(year, month, day);
  c.hour = hour;
  c.minute = minute;
  c.second = second;
  return calendar().date(c);
}

int ZQDateExtension::month(Date date) { return dateComponents(date).month; }
int ZQDateExtension::hour(Date date) { return dateComponentsTime(date).hour; }
int ZQDateExtension::minute(Date date) { return dateComponentsTime(date).minute; }
int ZQDateExtension::second(Date date) { return dateComponentsTime(date).second; }

namespace {

DateComponents yearToSecond(double date) {
  DateComponents c = calendar().components(date);
  c.nanosecond = 0;
  return c;
}

}  // namespace

ZQDateExtension::Date ZQDateExtension::dateBySettingHour(Date date, int hour) {
  DateComponents c = yearToSecond(date);
  c.hour = hour;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateBySettingMinute(Date date, int minute) {
  DateComponents c = yearToSecond(date);
  c.minute = minute;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateBySettingSecond(Date date, int second) {
  DateComponents c = yearToSecond(date);
  c.second = second;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateBySettingHour(Date date, int hour, int minute,
                                                         int second) {
  DateComponents c = yearToSecond(date);
  c.hour = hour;
  c.minute = minute;
  c.second = second;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateByAddingHour(Date date, int hours, int minutes,
                                                        int seconds) {
  return date + 3600.0 * hours + 60.0 * minutes + seconds;
}

bool ZQDateExtension::isEqualToDay(Date date, Date other) {
  const DateComponents a = dateComponentsDate(date), b = dateComponentsDate(other);
  return a.day == b.day && a.month == b.month && a.year == b.year;
}

bool ZQDateExtension::isEqualToTime(Date date, Date other) {
  const DateComponents a = dateComponentsTime(date), b = dateComponentsTime(other);
  return a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

int32_t NSDate__::getDaysInMonthWithYear(int32_t year, int32_t month) {
  static const int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

int NSDate__::getYearNumber() { return fourHoursAgo().year; }
int NSDate__::getMonthNumber() { return fourHoursAgo().month; }
int NSDate__::getDayNumber() { return fourHoursAgo().day; }
int NSDate__::getHourNumber() { return fourHoursAgo().hour; }
int NSDate__::getMinuteNumber() { return fourHoursAgo().minute; }
int NSDate__::getSecondNumber() { return fourHoursAgo().second; }

std::optional<double> NSDate__::getDateWithDateString(const std::string &text) {
  return platform::DateFormatter("yyyy-MM-dd HH:mm:ss").date(text);
}

DateComponents NSDate__::getDateComponentsWithDate(double date) {
  DateComponents c = calendar().components(date);
  c.nanosecond = 0;
  c.weekday = 0;
  return c;
}

double NSDate__::getNewDateWithDate(double date, double timeInterval) {
  return date + timeInterval;
}

// ---- ZQPublicUtil's month grid ----

uint64_t ZQPublicUtil::daysInMonth(uint64_t month, uint64_t year) {
  auto first = dateWithMonth(month, 1, year);
  return first ? ZQDateExtension::daysInMonth(*first) : 0;
}

uint64_t ZQPublicUtil::firstWeekdayInMonth(uint64_t month, uint64_t year) {
  auto first = dateWithMonth(month, 1, year);
  return first ? static_cast<uint64_t>(localCalendar().components(*first).weekday) : 0;
}

DateComponents ZQPublicUtil::dateComponentsFromDate(Date date) {
  DateComponents c = localCalendar().components(date);
  return ZQDateExtension::dateComponentsWith(c.year, c.month, c.day);
}

bool ZQPublicUtil::isDateTodayWithDateComponents(const DateComponents &c) {
  const DateComponents now = localCalendar().components(platform::dateNow());
  return c.year == now.year && c.month == now.month && c.day == now.day;
}

bool ZQPublicUtil::isDateMonthWithDateComponents(const DateComponents &c) {
  const DateComponents now = localCalendar().components(platform::dateNow());
  return c.year == now.year && c.month == now.month;
}

int64_t ZQPublicUtil::getRows(Date date) {
  const DateComponents c = localCalendar().components(date);
  auto first = dateWithMonth(static_cast<uint64_t>(c.month), 1, static_cast<uint64_t>(c.year));
  if (!first) return 0;
  // The first day's place in a week that starts on the calendar's first weekday.
  const Calendar cal = localCalendar();
  const int64_t a = (cal.components(*first).weekday - cal.firstWeekday() + 7) % 7 + 1;
  const int64_t length = ZQDateExtension::daysInMonth(*first);
  const int64_t b = a + length - 8;
  return b / 7 + 1 + (b % 7 > 0 ? 1 : 0);
}

std::string ZQPublicUtil::stringOfWeekdayInEnglish(uint64_t weekday) {
  static const std::vector<std::string> kNames = {"Sun",  "Mon", "Tues", "Wed",
                                                  "Thur", "Fri", "Sat"};
  return weekday >= 1 && weekday <= 7 ? kNames[weekday - 1] : std::string();
}

std::string ZQPublicUtil::stringOfMonthInEnglish(uint64_t month) {
  static const std::vector<std::string> kNames = {"Jan.", "Feb.", "Mar.",  "Apr.", "May.", "Jun.",
                                                  "Jul.", "Aug.", "Sept.", "Oct.", "Nov.", "Dec."};
  return month >= 1 && month <= 12 ? kNames[month - 1] : std::string();
}
