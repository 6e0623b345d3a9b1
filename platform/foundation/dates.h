// Dates, zones, calendars and date texts over ICU. A date is seconds since
// 1970-01-01 00:00 UTC as a double. The phone's zone and locale are
// injectable, so tests do not depend on the machine's settings.
#pragma once

#include <climits>
#include <memory>
#include <optional>
#include <string>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace platform {

// The current date from the clock in use (Clock::current()).
double dateNow();

class TimeZone {
public:
    // A zone by name: an IANA name ("Europe/Berlin") or an offset
    // ("GMT+08:00", "GMT-0330", "UTC", "GMT"). Nothing when ICU does not know it.
    static std::optional<TimeZone> named(const std::string &name);
    // A fixed offset east of Greenwich, named "GMT+hh:mm".
    static TimeZone forSecondsFromGMT(int seconds);
    static TimeZone gmt();
    // The phone's zone: the injected one, else the machine's.
    static TimeZone system();
    // False, and nothing changed, when the name is unknown; "" returns to the machine's.
    static bool setSystem(const std::string &name);

    std::string name() const;
    // Offset from GMT at `date`, daylight saving included.
    int secondsFromGMT(double date) const;
    bool isDaylightSavingTime(double date) const;
    // The daylight-saving part of the offset at `date` (0 outside it).
    double daylightSavingOffset(double date) const;
    // The first instant after `date` at which the zone's offset or its
    // daylight-saving state changes; nothing when there is none.
    std::optional<double> nextTransition(double date) const;

    const icu::TimeZone &icuZone() const { return *zone_; }

private:
    explicit TimeZone(std::shared_ptr<const icu::TimeZone> zone) : zone_(std::move(zone)) {}
    std::shared_ptr<const icu::TimeZone> zone_;
};

// The phone's locale for date texts ("en_US", "zh_CN"); "en_US" until set.
std::string currentLocale();
void setCurrentLocale(const std::string &locale);

struct DateComponents {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int nanosecond = 0;
    int weekday = 0;  // 1 Sunday .. 7 Saturday (answers only)
    // Week numbers under the calendar's first weekday and minimum days of a
    // first week; the week-based year differs from `year` at the year's ends.
    int weekOfMonth = 0;
    int weekOfYear = 0;
    int yearForWeekOfYear = 0;

    // A field the caller did not ask for (Calendar::components with units).
    static constexpr int kUndefined = INT_MAX;
};

// The fields Calendar::components(units, date) fills.
enum CalendarUnit : unsigned {
    kCalendarUnitYear = 1u << 0,
    kCalendarUnitMonth = 1u << 1,
    kCalendarUnitDay = 1u << 2,
    kCalendarUnitHour = 1u << 3,
    kCalendarUnitMinute = 1u << 4,
    kCalendarUnitSecond = 1u << 5,
    kCalendarUnitNanosecond = 1u << 6,
    kCalendarUnitWeekday = 1u << 7,
    kCalendarUnitWeekOfMonth = 1u << 8,
    kCalendarUnitWeekOfYear = 1u << 9,
    kCalendarUnitYearForWeekOfYear = 1u << 10,
};

// A Gregorian calendar in one zone.
class Calendar {
public:
    // The week rules (first weekday, minimum days of the first week) are the
    // phone locale's at construction: Sunday and 1 for "en_US", Monday and 4
    // for "de_DE".
    explicit Calendar(TimeZone zone = TimeZone::system());
    const TimeZone &zone() const { return zone_; }

    int firstWeekday() const { return firstWeekday_; }  // 1 Sunday .. 7 Saturday
    void setFirstWeekday(int weekday);                  // ignored outside 1-7
    int minimumDaysInFirstWeek() const { return minimumDays_; }
    void setMinimumDaysInFirstWeek(int days);  // ignored outside 1-7

    DateComponents components(double date) const;
    // Only the fields of `units` (CalendarUnit bits); the others are kUndefined.
    DateComponents components(unsigned units, double date) const;
    // The date of the components read in the calendar's zone; fields out of
    // range carry over (month 13 is January of the next year). Weekday is
    // not read.
    std::optional<double> date(const DateComponents &components) const;
    // The date of a week-based reading: `yearForWeekOfYear`, `weekOfYear`,
    // `weekday` (the first weekday when 0) and the time of day; the other
    // fields are not read. Weeks out of range carry over into the
    // neighbouring week-based years.
    std::optional<double> dateFromWeek(const DateComponents &components) const;
    double startOfDay(double date) const;
    // Calendar arithmetic: the date moved by whole months or days, time of
    // day kept (the day clamped to the month's length).
    double addingMonths(double date, int months) const;
    double addingDays(double date, int days) const;

private:
    TimeZone zone_;
    int firstWeekday_ = 1;
    int minimumDays_ = 1;
};

// The platform's format styles; None leaves that part of the text out.
enum class DateStyle { None, Short, Medium, Long, Full };

// The locale's own pattern for a date style and a time style (for
// DateFormatter); empty when both are None.
std::string dateStylePattern(DateStyle date, DateStyle time,
                             const std::string &locale = currentLocale());

// Date texts with a fixed pattern ("yyyy-MM-dd HH:mm:ss"), Gregorian.
class DateFormatter {
public:
    explicit DateFormatter(std::string pattern, TimeZone zone = TimeZone::system(),
                           std::string locale = currentLocale());
    std::string string(double date) const;
    // The date of a text that matches the pattern completely; nothing otherwise.
    std::optional<double> date(const std::string &text) const;

private:
    std::string pattern_;
    TimeZone zone_;
    std::string locale_;
};

}  // namespace platform
