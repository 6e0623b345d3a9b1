// The month group, day counts and date texts of ZQDateExtension.

#include <cstdint>
#include <cstdio>

#include "app/foundation/zq_date_extensions.h"

using platform::Calendar;
using platform::DateComponents;

namespace {

Calendar calendar() { return Calendar(platform::TimeZone::system()); }

// A date the calendar cannot build comes back as 0, so the month methods return a plain Date and
// give no separate sign of failure.
double dateOf(const DateComponents &c) { return calendar().date(c).value_or(0); }

// The nanoseconds go too, or a fraction of a second would survive and the result would miss
// midnight.
DateComponents midnight(DateComponents c) {
  c.hour = c.minute = c.second = c.nanosecond = 0;
  return c;
}

}  // namespace

ZQDateExtension::Date ZQDateExtension::dateMonthStart(Date date) {
  DateComponents c = midnight(dateComponents(date));
  c.day = 1;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateMonthEnd(Date date) {
  // Day 0 of the next month is the last day of this one.
  DateComponents c = midnight(dateComponents(date));
  // Month 12 becomes 13 here and the calendar carries it: 5 December 2025 turns into day 0 of
  // month 13, which is 31 December 2025.
  c.month += 1;
  c.day = 0;
  return dateOf(c);
}

ZQDateExtension::Date ZQDateExtension::dateByAddingMonth(Date date, int months) {
  return calendar().addingMonths(date, months);
}

ZQDateExtension::Date ZQDateExtension::dateBySettingMonth(Date date, int month) {
  DateComponents c = dateComponents(date);
  c.nanosecond = 0;
  c.month = month;
  return dateOf(c);
}

int ZQDateExtension::daysAgo(Date date) {
  const Calendar cal = calendar();
  const double now = platform::dateNow();
  // The span is ordered so that the count runs on a non-negative length. The division by 86400 is
  // a first guess which the two loops correct: noon on 29 March to noon on 30 March 2025 in Berlin
  // is 82800 seconds, guessed as 0 and raised to 1.
  const double from = date <= now ? date : now;
  const double to = date <= now ? now : date;
  // Whole calendar days: a day across a daylight-saving change is one day.
  int n = static_cast<int>((to - from) / 86400);
  while (n > 0 && cal.addingDays(from, n) > to) --n;
  while (cal.addingDays(from, n + 1) <= to) ++n;
  return date <= now ? n : -n;
}

int ZQDateExtension::daysAgoAgainstMidnight(Date date) {
  // Counting starts at the midnight that opens the date's own day. At 10:00, any time yesterday
  // lies 34 hours from that midnight, and 122400 / 86400 gives 1.
  const int64_t seconds = static_cast<int64_t>(platform::dateNow() - beginningOfDay(date));
  return static_cast<int>(seconds / 86400);
}

std::string ZQDateExtension::stringDaysAgoAgainstMidnight(Date date, bool againstMidnight) {
  const int n = againstMidnight ? daysAgoAgainstMidnight(date) : daysAgo(date);
  if (n == 0) return "Today";
  if (n == 1) return "Yesterday";
  // The longest int takes 11 characters with its sign, so 21 bytes hold the text and its
  // terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%d days ago", n);
  return text;
}

std::string ZQDateExtension::stringWithFormat(Date date, const std::string &format) {
  return platform::DateFormatter(format).string(date);
}

// Empty when the text does not parse by the format.
std::optional<ZQDateExtension::Date> ZQDateExtension::dateFromString(const std::string &text,
                                                                     const std::string &format) {
  return platform::DateFormatter(format).date(text);
}

std::string ZQDateExtension::stringForDisplayFromDate(Date date, bool prefixed,
                                                      bool alwaysDisplayTime) {
  const double now = platform::dateNow();
  std::string format;
  if (date > beginningOfDay(now)) {
    // The single quotes are pattern syntax: they keep the letters of the word from being read as
    // date fields.
    format = prefixed ? "'at' h:mm a" : "h:mm a";
  } else {
    if (date > now - 7 * 86400.0)
      format = alwaysDisplayTime ? "EEEE h:mm a" : "EEEE";
    else if (year(date) < year(now))
      format = alwaysDisplayTime ? "MMM d, yyyy h:mm a" : "MMM d, yyyy";
    else
      format = alwaysDisplayTime ? "MMM d h:mm a" : "MMM d";
    if (prefixed) format = "'on' " + format;
  }
  return stringWithFormat(date, format);
}

ZQDateExtension::Date ZQDateExtension::beginningOfDay(Date date) {
  return calendar().startOfDay(date);
}

ZQDateExtension::Date ZQDateExtension::beginningOfWeek(Date date) {
  const Calendar cal = calendar();
  // Adding 7 keeps the remainder from going negative. Weekdays count from Sunday as 1, so a Sunday
  // in a week that starts on Monday gives (1 - 2 + 7) % 7 = 6 days back.
  const int back = (weekday(date) - cal.firstWeekday() + 7) % 7;
  // Stepping by calendar days, not by 86400 seconds, keeps a daylight-saving change from landing
  // on a neighbouring day.
  return cal.startOfDay(cal.addingDays(date, -back));
}

ZQDateExtension::Date ZQDateExtension::endOfWeek(Date date) {
  return calendar().addingDays(date, 7 - weekday(date));
}
