// ZQPublicUtil's dates: texts, device time records, zone differences and
// the daylight-saving boundaries of a device's rules.
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dates.h"

using platform::Calendar;
using platform::DateComponents;
using platform::DateFormatter;
using platform::TimeZone;

namespace {

constexpr const char *kLongForm = "yyyy-MM-dd HH:mm:ss";
constexpr const char *kShortForm = "yyyy-MM-dd";
constexpr const char *kFileForm = "yyyy-MM-dd HH-mm-ss-SSS";
constexpr const char *kPosixLocale = "en_US_POSIX";

// The three record parsers take turns, as their callers expect.
std::recursive_mutex &recordParseLock() {
  // Recursive because deviceGetDateWithTimeZone and getDateWithTimeZone hold this lock while they
  // call getDateWithTime, which takes it again on the same thread; a plain mutex could not be
  // locked twice like that. As a local static it is built once, on first use, even when threads
  // race.
  static std::recursive_mutex lock;
  return lock;
}

// Tries the formatter's default locale first and the fixed POSIX locale only if that fails, both
// in the phone's zone at the time of the call. No value comes back when neither can read the text.
std::optional<double> parseLongForm(const std::string &text) {
  TimeZone zone = TimeZone::system();
  if (auto d = DateFormatter(kLongForm, zone).date(text)) return d;
  return DateFormatter(kLongForm, zone, kPosixLocale).date(text);
}

// Phone offset now (P), its daylight-saving part (S) and a zone's offset now (G).
struct Offsets {
  int64_t phone;
  int64_t phoneDst;
};

// One reading of the clock serves both figures, so they describe the same instant. Berlin in July
// gives 7200 and 3600, in January 3600 and 0; phone minus phoneDst is the standard offset, 3600
// both times.
Offsets phoneOffsets() {
  const double now = platform::dateNow();
  TimeZone zone = TimeZone::system();
  return {zone.secondsFromGMT(now),
          static_cast<int64_t>(std::trunc(zone.daylightSavingOffset(now)))};
}

// A name that no zone answers to counts as offset 0, so callers treat it like GMT rather than
// fail.
int64_t zoneOffsetNow(const std::string &name) {
  auto zone = TimeZone::named(name);
  return zone ? zone->secondsFromGMT(platform::dateNow()) : 0;
}

tagVEXTALTime recordOf(const DateComponents &c) {
  tagVEXTALTime t{};
  t.dwYear = static_cast<uint32_t>(c.year);
  t.dwMonth = static_cast<uint32_t>(c.month);
  t.dwDay = static_cast<uint32_t>(c.day);
  t.dwHour = static_cast<uint32_t>(c.hour);
  t.dwMinute = static_cast<uint32_t>(c.minute);
  t.dwSecond = static_cast<uint32_t>(c.second);
  return t;
}

// Cuts toward zero and does not round: 10.9 becomes 10.
int64_t wholeSeconds(double date) { return static_cast<int64_t>(std::trunc(date)); }

}  // namespace

// Empty text when the components do not form a date.
std::string ZQPublicUtil::getDateStringwithComponents(const DateComponents &components) {
  auto date = localCalendar().date(components);
  return date ? getDateStringWithDate(*date) : std::string();
}

std::string ZQPublicUtil::getDateStringWithDate(Date date) {
  return DateFormatter(kLongForm).string(date);
}

// The second argument, a calendar id, is ignored: each id gives the same date. The two wrappers
// below therefore differ in name only.
std::optional<ZQPublicUtil::Date> ZQPublicUtil::getDateWithDateString(const std::string &text,
                                                                      const std::string &) {
  return parseLongForm(text);
}

std::optional<ZQPublicUtil::Date> ZQPublicUtil::getDateWithGregorianDateString(
    const std::string &text) {
  return getDateWithDateString(text, "gregorian");
}

std::optional<ZQPublicUtil::Date> ZQPublicUtil::getDateWithCurCalendarDateString(
    const std::string &text) {
  return getDateWithDateString(text, "gregorian");
}

std::optional<ZQPublicUtil::Date> ZQPublicUtil::getShortDateWithDateString(const std::string &text,
                                                                           const std::string &) {
  return DateFormatter(kShortForm).date(text);
}

std::optional<ZQPublicUtil::Date> ZQPublicUtil::getShortDateWithCurCalendarDateString(
    const std::string &text) {
  return getShortDateWithDateString(text, "gregorian");
}

std::string ZQPublicUtil::getCurrentTime() {
  return DateFormatter(kFileForm).string(platform::dateNow());
}

// The cast drops the fraction of the current second, leaving whole seconds since 1970.
std::string ZQPublicUtil::getNowTimeTimestamp() {
  return std::to_string(static_cast<unsigned long long>(platform::dateNow()));
}

std::string ZQPublicUtil::getDateStringWithTimestamp(int64_t timestamp, const std::string &) {
  return getDateStringWithDate(static_cast<double>(timestamp));
}

std::string ZQPublicUtil::getGregorianDateStringWithTimeStamp(int64_t timestamp) {
  return getDateStringWithTimestamp(timestamp, "gregorian");
}

std::string ZQPublicUtil::getCurCalendarDateStringWithTimeStamp(int64_t timestamp) {
  return getDateStringWithTimestamp(timestamp, "gregorian");
}

// Year, month and day are not padded but the time is, as in "2024-3-5 08:09:10". getDateWithTime
// feeds this text to the long-form parser. Six 32-bit numbers of at most ten digits and five
// separators fit well within the buffer.
std::string ZQPublicUtil::getDateStringWithTimeStruct(const tagVEXTALTime &t) {
  char text[96];
  std::snprintf(text, sizeof text, "%u-%u-%u %02u:%02u:%02u", t.dwYear, t.dwMonth, t.dwDay,
                t.dwHour, t.dwMinute, t.dwSecond);
  return text;
}

// The record goes through text, so the parser judges whether it is a date: month 13 or a record of
// zeros gives no value. The fields are read as the phone's local time.
std::optional<ZQPublicUtil::Date> ZQPublicUtil::getDateWithTime(const tagVEXTALTime &time) {
  std::lock_guard<std::recursive_mutex> lock(recordParseLock());
  return parseLongForm(getDateStringWithTimeStruct(time));
}

// Breaks the date up in the phone's zone; the calendar id is ignored here too. The zone functions
// below rely on this: they shift the timestamp first and let this step add the phone's own offset.
tagVEXTALTime ZQPublicUtil::getTimeStructWithDate(Date date, const std::string &) {
  return recordOf(localCalendar().components(date));
}

tagVEXTALTime ZQPublicUtil::getGregorianTimeStructWithDate(Date date) {
  return getTimeStructWithDate(date, "gregorian");
}

tagVEXTALTime ZQPublicUtil::getCurCalendarTimeStructWithDate(Date date) {
  return getTimeStructWithDate(date, "gregorian");
}

ZQPublicUtil::Date ZQPublicUtil::getDateWithTimestamp(int64_t timestamp) {
  return static_cast<double>(timestamp);
}

tagVEXTALTime ZQPublicUtil::getTimeStructWithTimestamp(int64_t timestamp) {
  return getGregorianTimeStructWithDate(static_cast<double>(timestamp));
}

std::optional<int64_t> ZQPublicUtil::getTimestampWithTimeStruct(const tagVEXTALTime &time) {
  auto date = getDateWithTime(time);
  if (!date) return std::nullopt;
  return wholeSeconds(*date);
}

bool ZQPublicUtil::isEmptyTimeStruct(const tagVEXTALTime &t) {
  return t.dwYear == 0 && t.dwMonth == 0 && t.dwDay == 0 && t.dwHour == 0 && t.dwMinute == 0 &&
         t.dwSecond == 0;
}

// True when a is strictly later than b. Equal times give false, and so does a record on either
// side that is no date.
bool ZQPublicUtil::isEarlierTime(const tagVEXTALTime &a, const tagVEXTALTime &b) {
  auto ta = getTimestampWithTimeStruct(a);
  auto tb = getTimestampWithTimeStruct(b);
  return ta && tb && *ta > *tb;
}

// The zone's offset now less the phone's standard offset, in seconds. With the phone in Berlin in
// July and a zone at +8 h: 28800 - 7200 + 3600 = 25200, or 7 h. The date argument is unused; both
// offsets are those of the present moment, whatever timestamp the caller goes on to shift.
int64_t ZQPublicUtil::deviceTimeZoneDifMobileZoneWithDeviceTimeZone(const std::string &zone, Date) {
  const Offsets p = phoneOffsets();
  return zoneOffsetNow(zone) - p.phone + p.phoneDst;
}

// The same difference with its sign turned, for going the other way: -25200 in the example above.
int64_t ZQPublicUtil::mobileZoneDifWithDeviceTimeZone(const std::string &zone, Date nowDate) {
  return -deviceTimeZoneDifMobileZoneWithDeviceTimeZone(zone, nowDate);
}

tagVEXTALTime ZQPublicUtil::deviceGetTimeStructWithTimeZone(const std::string &zone,
                                                            int64_t timestamp) {
  return getTimeStructWithTimestamp(timestamp +
                                    deviceTimeZoneDifMobileZoneWithDeviceTimeZone(zone, 0));
}

tagVEXTALTime ZQPublicUtil::getTimeStructWithTimeZone(const std::string &zone, int64_t timestamp) {
  return getTimeStructWithTimestamp(timestamp + mobileZoneDifWithDeviceTimeZone(zone, 0));
}

// Unlike the two functions above, this takes the phone's full offset at the timestamp, daylight
// saving included, because the breakdown into fields adds it back. From 12:00 UTC with a zone at
// +8 h and a phone at +2 h, the shifted time is 18:00 UTC, which the phone's calendar shows as
// 20:00.
tagVEXTALTime ZQPublicUtil::nowTimeDeviceGetTimeStructWithTimeZone(const std::string &zone,
                                                                   int64_t timestamp) {
  const int64_t phoneThen = TimeZone::system().secondsFromGMT(static_cast<double>(timestamp));
  return getTimeStructWithTimestamp(timestamp + zoneOffsetNow(zone) - phoneThen);
}

ZQPublicUtil::Date ZQPublicUtil::deviceDateFromTimeWithTimeZone(const std::string &zone,
                                                                int64_t timestamp) {
  return static_cast<double>(deviceTimestampFromTimeWithTimeZone(zone, timestamp));
}

ZQPublicUtil::Date ZQPublicUtil::dateFromTimeWithTimeZone(const std::string &zone,
                                                          int64_t timestamp) {
  return static_cast<double>(timestamp + mobileZoneDifWithDeviceTimeZone(zone, 0));
}

// Adds the zone's lead over the phone's standard time: 1000 becomes 26200 when the difference is 7
// h.
int64_t ZQPublicUtil::deviceTimestampFromTimeWithTimeZone(const std::string &zone,
                                                          int64_t timestamp) {
  return timestamp + deviceTimeZoneDifMobileZoneWithDeviceTimeZone(zone, 0);
}

// Reads the record as phone local time, then moves the result by the difference. The lock spans
// both steps and is taken a second time inside getDateWithTime. A record that is no date is passed
// on as no value and never shifted.
std::optional<ZQPublicUtil::Date> ZQPublicUtil::deviceGetDateWithTimeZone(
    const std::string &zone, const tagVEXTALTime &time) {
  std::lock_guard<std::recursive_mutex> lock(recordParseLock());
  auto date = getDateWithTime(time);
  if (!date) return std::nullopt;
  return *date + static_cast<double>(deviceTimeZoneDifMobileZoneWithDeviceTimeZone(zone, 0));
}

// The counterpart of deviceGetDateWithTimeZone, with the difference subtracted rather than added.
std::optional<ZQPublicUtil::Date> ZQPublicUtil::getDateWithTimeZone(const std::string &zone,
                                                                    const tagVEXTALTime &time) {
  std::lock_guard<std::recursive_mutex> lock(recordParseLock());
  auto date = getDateWithTime(time);
  if (!date) return std::nullopt;
  return *date + static_cast<double>(mobileZoneDifWithDeviceTimeZone(zone, 0));
}

std::optional<int64_t> ZQPublicUtil::deviceGetTimestampWithTimeZone(const std::string &zone,
                                                                    const tagVEXTALTime &time) {
  auto date = deviceGetDateWithTimeZone(zone, time);
  if (!date) return std::nullopt;
  return wholeSeconds(*date);
}

std::optional<int64_t> ZQPublicUtil::getTimestampWithTimeZone(const std::string &zone,
                                                              const tagVEXTALTime &time) {
  auto date = getDateWithTimeZone(zone, time);
  if (!date) return std::nullopt;
  return wholeSeconds(*date);
}

// Looks up the phone's standard offset in a table keyed by hundredths of an hour, so 5:45 is 575
// and -3:30 is -350. The indexes from 34 on lie out of order among the offsets, so an index cannot
// be worked out from its neighbours.
uint8_t ZQPublicUtil::getZone() {
  static const std::map<int, uint8_t> kIndex = {
      {-1200, 0}, {-1100, 1}, {-1000, 2}, {-950, 34}, {-900, 3},  {-800, 4},  {-700, 5},
      {-600, 6},  {-500, 7},  {-450, 8},  {-400, 9},  {-350, 10}, {-300, 11}, {-200, 12},
      {-100, 13}, {0, 14},    {100, 15},  {200, 16},  {300, 17},  {350, 18},  {400, 19},
      {450, 20},  {500, 21},  {550, 22},  {575, 23},  {600, 24},  {650, 25},  {700, 26},
      {800, 27},  {850, 35},  {875, 36},  {900, 28},  {950, 29},  {1000, 30}, {1050, 37},
      {1100, 31}, {1200, 32}, {1275, 38}, {1300, 33}, {1400, 39}};
  const double now = platform::dateNow();
  TimeZone zone = TimeZone::system();
  double offset = zone.secondsFromGMT(now);
  // Taking the daylight-saving part off keeps the index the same all year: Berlin has key 100 in
  // January and in July.
  if (zone.isDaylightSavingTime(now)) offset -= zone.daylightSavingOffset(now);
  // The cast cuts the fraction: 5:40 is 566.67 and becomes 566, which has no entry and so yields
  // 255.
  const int key = static_cast<int>(offset / 3600.0 * 100.0);
  auto it = kIndex.find(key);
  return it == kIndex.end() ? uint8_t(255) : it->second;
}

// The phone's zone as it is when asked, so a zone change is seen at once.
Calendar ZQPublicUtil::localCalendar() { return Calendar(TimeZone::system()); }

std::optional<ZQPublicUtil::Date> ZQPublicUtil::dateFromDateComponents(
    const DateComponents &components) {
  return localCalendar().date(components);
}

// The arguments run month, day, year. The date is built in the phone's zone, whereas
// UTCdateWithMonth builds the same day in GMT.
std::optional<ZQPublicUtil::Date> ZQPublicUtil::dateWithMonth(uint64_t month, uint64_t day,
                                                              uint64_t year) {
  DateComponents c;
  c.year = static_cast<int>(year);
  c.month = static_cast<int>(month);
  c.day = static_cast<int>(day);
  return dateFromDateComponents(c);
}

std::optional<ZQPublicUtil::Date> ZQPublicUtil::dateWithMonth(uint64_t month, uint64_t year) {
  return dateWithMonth(month, 1, year);
}

std::optional<ZQPublicUtil::Date> ZQPublicUtil::UTCdateWithMonth(uint64_t month, uint64_t day,
                                                                 uint64_t year) {
  DateComponents c;
  c.year = static_cast<int>(year);
  c.month = static_cast<int>(month);
  c.day = static_cast<int>(day);
  return Calendar(TimeZone::gmt()).date(c);
}

// Finds the first of the month by parsing "year-month", then asks the calendar for day 0 of the
// month after and reads its day number. Returns 0 when the text cannot be read or the date cannot
// be formed; getDstDateWithDstTimeConfigBean checks for that 0.
int64_t ZQPublicUtil::getSumOfDaysInMonth(int64_t year, int64_t month) {
  char text[48];
  std::snprintf(text, sizeof text, "%ld-%ld", static_cast<long>(year), static_cast<long>(month));
  auto first = DateFormatter("yyyy-MM").date(text);
  if (!first) return 0;
  Calendar calendar;
  DateComponents c = calendar.components(*first);
  // December becomes month 13, which the calendar carries into the next year: 2023-12 leads to 31
  // December 2023 and the answer 31.
  c.month += 1;
  c.day = 0;  // the day before the first of the next month
  c.hour = c.minute = c.second = c.nanosecond = 0;
  auto last = calendar.date(c);
  return last ? calendar.components(*last).day : 0;
}

// Turns a rule such as "fifth Sunday of March at 2" into an instant for one year. It finds the
// weekday of the first, computes the day of the month, pulls it back if the month is too short,
// and applies the hour in the phone's standard time. No value if either date cannot be built.
std::optional<ZQPublicUtil::Date> ZQPublicUtil::getDstDateWithDstTimeConfigBean(
    const ZQDSTTimeConfigBean &rule, int64_t year) {
  auto first = dateWithMonth(static_cast<uint64_t>(rule.month), 1, static_cast<uint64_t>(year));
  if (!first) return std::nullopt;
  const int ordinal = localCalendar().components(*first).weekday;  // 1 Sunday .. 7
  // Renumbers the calendar's Sunday-first weekdays to Monday 1 through Sunday 7, the scale that
  // dayInWeek is compared on.
  const int64_t w1 = ordinal == 1 ? 7 : (ordinal == 0 ? 0 : ordinal - 1);
  const int64_t d = rule.dayInWeek;
  const int64_t k = rule.weekInMonth;
  int64_t n;
  // Week 0 means the first of the month, whatever weekday the rule names.
  if (k == 0) {
    n = 1;
  } else if (d >= w1) {
    // The weekday falls on or after the first's, so its first occurrence is in the opening seven
    // days from the 1st. March 2024 begins on a Friday (5); the fifth Sunday is 35 + 7 - 5 - 6 =
    // 31.
    n = 7 * k + d - w1 - 6;
  } else {
    // The weekday is already past when the month begins, so its first occurrence comes a week
    // later in the count. Day 0 also lands here and acts as Sunday: March 2023 begins on a
    // Wednesday (3), and week 1 gives 7 + 0 - 3 + 1 = 5, a Sunday.
    n = 7 * k + d - w1 + 1;
  }
  const int64_t length = getSumOfDaysInMonth(year, rule.month);
  // March 2023 with week 5 and day 7 gives 33, beyond 31, and one step back gives 26. A length of
  // 0 means the month's length is unknown, and then the day is left alone.
  if (n > length && n != 0 && length != 0 && n >= 7) {
    // Week 5 means the last such weekday: step back a week at a time.
    const int64_t limit = n / 7;
    int64_t steps = 0;
    while (true) {
      n -= 7;
      if (n <= length) break;
      if (++steps >= limit) break;
    }
  }
  // Midnight in GMT, because the phone's offset is subtracted by hand below; local midnight would
  // count it twice.
  auto day = UTCdateWithMonth(static_cast<uint64_t>(rule.month), static_cast<uint64_t>(n),
                              static_cast<uint64_t>(year));
  if (!day) return std::nullopt;
  const Offsets p = phoneOffsets();
  // Only the standard offset remains, so the answer does not depend on the season in which it is
  // asked. For Berlin and hour 2 it is 01:00 UTC: 7200 + 3600 - 7200 seconds in July, 7200 + 0 -
  // 3600 in January.
  return *day + static_cast<double>(rule.hour * 3600 + p.phoneDst - p.phone);
}

// Compares month, week, weekday and hour in that order, and the first difference decides. A start
// that sorts after its end means the period runs over New Year, as with October to April. The year
// argument is unused.
bool ZQPublicUtil::isStraddleYearWithStartDstTimeConfigBean(const ZQDSTTimeConfigBean &s,
                                                            const ZQDSTTimeConfigBean &e, int64_t) {
  if (s.month != e.month) return s.month > e.month;
  if (s.weekInMonth != e.weekInMonth) return s.weekInMonth > e.weekInMonth;
  if (s.dayInWeek != e.dayInWeek) return s.dayInWeek > e.dayInWeek;
  if (s.hour != e.hour) return s.hour > e.hour;
  // Identical rules count as straddling.
  return true;
}

// Computes the boundaries for the given year and tests t strictly between them, so neither
// boundary instant is inside. False when either rule is missing or a boundary has no date. The
// year must be the one t falls in, since only neighbouring periods are tried.
bool ZQPublicUtil::isInDstTimeWithZoneTime(const ZQDeviceZoneAndDstTimeBean &zone, int64_t year,
                                           int64_t t) {
  if (!zone.beginTime || !zone.endTime) return false;
  const ZQDSTTimeConfigBean &begin = *zone.beginTime;
  const ZQDSTTimeConfigBean &end = *zone.endTime;
  auto boundary = [](const ZQDSTTimeConfigBean &rule, int64_t y) -> std::optional<int64_t> {
    auto date = getDstDateWithDstTimeConfigBean(rule, y);
    if (!date) return std::nullopt;
    return wholeSeconds(*date);
  };
  auto inside = [&](std::optional<int64_t> s, std::optional<int64_t> e) {
    return s && e && *s < t && t < *e;
  };
  if (!isStraddleYearWithStartDstTimeConfigBean(begin, end, year)) {
    return inside(boundary(begin, year), boundary(end, year));
  }
  // A straddling period can hold t in two ways. For October to April, December 2025 lies in the
  // period that begins in 2025, while January 2025 lies in the one that began in 2024, which the
  // last line checks.
  if (inside(boundary(begin, year), boundary(end, year + 1))) return true;
  return inside(boundary(begin, year - 1), boundary(end, year));
}
