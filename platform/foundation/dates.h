// Dates, zones, calendars and date texts over ICU. A date is seconds since
// 1970-01-01 00:00 UTC as a double. The phone's zone and locale are
// injectable, so tests do not depend on the machine's settings.
#pragma once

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
};

// A Gregorian calendar in one zone.
class Calendar {
public:
    explicit Calendar(TimeZone zone = TimeZone::system());
    const TimeZone &zone() const { return zone_; }

    DateComponents components(double date) const;
    // The date of the components read in the calendar's zone; fields out of
    // range carry over (month 13 is January of the next year). Weekday is
    // not read.
    std::optional<double> date(const DateComponents &components) const;
    double startOfDay(double date) const;
    // Calendar arithmetic: the date moved by whole months or days, time of
    // day kept (the day clamped to the month's length).
    double addingMonths(double date, int months) const;
    double addingDays(double date, int days) const;

private:
    TimeZone zone_;
};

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
