/*
 * Converts between dates in seconds and calendar fields, zone offsets and texts, handing ICU its
 * own unit, milliseconds. Calendar and DateFormatter keep plain settings (zone, week rules,
 * pattern, locale) and build a fresh ICU object for each conversion, so their const methods share
 * no ICU working state. The injected zone and locale are process-wide and sit behind one mutex.
 * They are read when an object is constructed, so a later setSystem or setCurrentLocale leaves
 * existing calendars and formatters as they were. ICU failures come back as an empty optional, an
 * empty string or a neutral value, not as an exception.
 */
#include "platform/foundation/dates.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <unicode/basictz.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>
#include <unicode/unistr.h>

#include "platform/foundation/clock.h"

namespace platform {

namespace {

// Guards both strings below. It is not recursive, so code holding it must not call currentLocale()
// or TimeZone::system(), which lock it too.
std::mutex g_mutex;
std::string g_systemZone;  // "" : the machine's
std::string g_locale = "en_US";

icu::UnicodeString u(const std::string &s) { return icu::UnicodeString::fromUTF8(s); }

std::string utf8(const icu::UnicodeString &s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

UDate toUDate(double date) { return date * 1000.0; }

// Base of the calendar and format code here; null when ICU cannot build the calendar, so callers
// test for that first. The fixed locale keeps the user's locale out of it: week rules are added
// separately by withWeekRules.
std::unique_ptr<icu::GregorianCalendar> gregorian(const TimeZone &zone) {
    UErrorCode status = U_ZERO_ERROR;
    auto cal = std::make_unique<icu::GregorianCalendar>(zone.icuZone(), icu::Locale("en_US_POSIX"),
                                                        status);
    if (U_FAILURE(status)) return nullptr;
    // Proleptic Gregorian: no Julian switch in 1582.
    cal->setGregorianChange(-1e300, status);
    return cal;
}

}  // namespace

double dateNow() { return Clock::current()->wallNow(); }

std::optional<TimeZone> TimeZone::named(const std::string &name) {
    if (name.empty()) return std::nullopt;
    std::shared_ptr<const icu::TimeZone> zone(icu::TimeZone::createTimeZone(u(name)));
    // ICU answers an unrecognised name with its "unknown" zone rather than null, which would
    // behave like GMT. The comparison turns that into a refusal.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
    return TimeZone(std::move(zone));
}

TimeZone TimeZone::forSecondsFromGMT(int seconds) {
    // The sign is written apart from the digits, so the arithmetic runs on the absolute value:
    // -12600 gives 210 minutes, hence 3 and 30, hence "GMT-03:30".
    const int minutes = std::abs(seconds) / 60;
    char name[32];
    std::snprintf(name, sizeof name, "GMT%c%02d:%02d", seconds < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    auto zone = named(name);
    return zone ? *zone : gmt();
}

TimeZone TimeZone::gmt() {
    return TimeZone(std::shared_ptr<const icu::TimeZone>(icu::TimeZone::getGMT()->clone()));
}

TimeZone TimeZone::system() {
    std::string name;
    {
        // Copy the name and release the lock before ICU does the slower lookup; the name cannot
        // change under us afterwards.
        std::lock_guard<std::mutex> lock(g_mutex);
        name = g_systemZone;
    }
    if (!name.empty()) {
        if (auto zone = named(name)) return *zone;
    }
    std::shared_ptr<const icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    if (!host || *host == icu::TimeZone::getUnknown()) return gmt();
    return TimeZone(std::move(host));
}

bool TimeZone::setSystem(const std::string &name) {
    // Checked before the lock is taken, so a refused name leaves the earlier setting in force. The
    // empty name skips the check because named() refuses it.
    if (!name.empty() && !named(name)) return false;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_systemZone = name;
    return true;
}

std::string TimeZone::name() const {
    icu::UnicodeString id;
    zone_->getID(id);
    return utf8(id);
}

int TimeZone::secondsFromGMT(double date) const {
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The false says the date is UTC, not local wall time. ICU returns the standard offset and the
    // daylight part separately in milliseconds: Berlin in July gives 3600000 + 3600000, so 7200
    // seconds.
    zone_->getOffset(toUDate(date), false, raw, dst, status);
    return U_FAILURE(status) ? 0 : (raw + dst) / 1000;
}

bool TimeZone::isDaylightSavingTime(double date) const { return daylightSavingOffset(date) != 0; }

double TimeZone::daylightSavingOffset(double date) const {
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone_->getOffset(toUDate(date), false, raw, dst, status);
    return U_FAILURE(status) ? 0 : dst / 1000.0;
}

// Walks ICU's transitions forward from the date and compares offset and daylight state with those
// in force at the date itself. A zone type without transition data gives nothing. The result is
// strictly later than the date, so a caller can pass it back in to step through the changes.
std::optional<double> TimeZone::nextTransition(double date) const {
    const auto *basic = dynamic_cast<const icu::BasicTimeZone *>(zone_.get());
    if (!basic) return std::nullopt;
    UDate at = toUDate(date);
    int before = secondsFromGMT(date);
    bool beforeDst = isDaylightSavingTime(date);
    // ICU also reports changes of name or of the raw/daylight split that leave
    // the wall clock as it was; skip those.
    for (int guard = 0; guard < 64; ++guard) {
        icu::TimeZoneTransition t;
        if (!basic->getNextTransition(at, false, t)) return std::nullopt;
        const double when = t.getTime() / 1000.0;
        const int after = secondsFromGMT(when);
        const bool afterDst = isDaylightSavingTime(when);
        if (after != before || afterDst != beforeDst) return when;
        // Step past the skipped transition; the search excludes its starting instant, so the same
        // one is not found again. The loop's bound ends the walk after 64 skipped entries.
        at = t.getTime();
    }
    return std::nullopt;
}

std::string currentLocale() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_locale;
}

void setCurrentLocale(const std::string &locale) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_locale = locale.empty() ? "en_US" : locale;
}

Calendar::Calendar(TimeZone zone) : zone_(std::move(zone)) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(currentLocale().c_str());
    // Built just to read the locale's week rules; conversions use gregorian(). If ICU fails, the
    // members keep their defaults of 1 and 1.
    std::unique_ptr<icu::Calendar> rules(icu::Calendar::createInstance(locale, status));
    if (U_SUCCESS(status) && rules) {
        firstWeekday_ = rules->getFirstDayOfWeek(status);
        minimumDays_ = rules->getMinimalDaysInFirstWeek();
    }
    if (firstWeekday_ < 1 || firstWeekday_ > 7) firstWeekday_ = 1;
    if (minimumDays_ < 1 || minimumDays_ > 7) minimumDays_ = 1;
}

void Calendar::setFirstWeekday(int weekday) {
    if (weekday >= 1 && weekday <= 7) firstWeekday_ = weekday;
}

void Calendar::setMinimumDaysInFirstWeek(int days) {
    if (days >= 1 && days <= 7) minimumDays_ = days;
}

namespace {

// Takes the calendar over and hands it back, passing null through so that callers need a single
// check after both steps. Week numbers depend on these two settings, which ICU would otherwise
// take from the fixed locale in gregorian().
std::unique_ptr<icu::GregorianCalendar> withWeekRules(std::unique_ptr<icu::GregorianCalendar> cal,
                                                      int firstWeekday, int minimumDays) {
    if (!cal) return cal;
    cal->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
    cal->setMinimalDaysInFirstWeek(static_cast<uint8_t>(minimumDays));
    return cal;
}

}  // namespace

DateComponents Calendar::components(unsigned units, double date) const {
    // Computes every field and then masks, so a requested field has the same value as in the full
    // reading. Unrequested ones become kUndefined because 0 can be a real answer, such as
    // midnight's hour.
    const DateComponents all = components(date);
    DateComponents c;
    auto pick = [&](unsigned unit, int DateComponents::*field) {
        c.*field = (units & unit) ? all.*field : DateComponents::kUndefined;
    };
    pick(kCalendarUnitYear, &DateComponents::year);
    pick(kCalendarUnitMonth, &DateComponents::month);
    pick(kCalendarUnitDay, &DateComponents::day);
    pick(kCalendarUnitHour, &DateComponents::hour);
    pick(kCalendarUnitMinute, &DateComponents::minute);
    pick(kCalendarUnitSecond, &DateComponents::second);
    pick(kCalendarUnitNanosecond, &DateComponents::nanosecond);
    pick(kCalendarUnitWeekday, &DateComponents::weekday);
    pick(kCalendarUnitWeekOfMonth, &DateComponents::weekOfMonth);
    pick(kCalendarUnitWeekOfYear, &DateComponents::weekOfYear);
    pick(kCalendarUnitYearForWeekOfYear, &DateComponents::yearForWeekOfYear);
    return c;
}

std::optional<double> Calendar::dateFromWeek(const DateComponents &c) const {
    auto cal = withWeekRules(gregorian(zone_), firstWeekday_, minimumDays_);
    if (!cal) return std::nullopt;
    // A new ICU calendar holds the current time. Without clearing it, fields not set below, such
    // as the milliseconds, would leak into the result.
    cal->clear();
    cal->setLenient(true);
    // ICU resolves competing fields by which were set last, so the week fields decide the day
    // here, with no month or day of month set. Under Monday and 4, week 54 of 2020 runs on into
    // week 1 of 2021, as 2020 has 53 weeks.
    cal->set(UCAL_YEAR_WOY, c.yearForWeekOfYear);
    cal->set(UCAL_WEEK_OF_YEAR, c.weekOfYear);
    cal->set(UCAL_DAY_OF_WEEK, c.weekday >= 1 && c.weekday <= 7 ? c.weekday : firstWeekday_);
    cal->set(UCAL_HOUR_OF_DAY, c.hour);
    cal->set(UCAL_MINUTE, c.minute);
    cal->set(UCAL_SECOND, c.second);
    UErrorCode status = U_ZERO_ERROR;
    const UDate ms = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return ms / 1000.0;
}

DateComponents Calendar::components(double date) const {
    DateComponents c;
    auto cal = withWeekRules(gregorian(zone_), firstWeekday_, minimumDays_);
    if (!cal) return c;
    UErrorCode status = U_ZERO_ERROR;
    // Rounds down rather than toward zero, so dates before 1970 fall in the right second: -0.0005
    // becomes -1 ms, which reads as 23:59:59 on 31 December 1969 in GMT, with 999500000
    // nanoseconds from the fraction below.
    const double ms = std::floor(date * 1000.0);
    cal->setTime(ms, status);
    // The extended year runs through zero without an era (0 is 1 BC), and date() sets the same
    // field, so early years survive the round trip.
    c.year = cal->get(UCAL_EXTENDED_YEAR, status);
    c.month = cal->get(UCAL_MONTH, status) + 1;
    c.day = cal->get(UCAL_DATE, status);
    c.hour = cal->get(UCAL_HOUR_OF_DAY, status);
    c.minute = cal->get(UCAL_MINUTE, status);
    c.second = cal->get(UCAL_SECOND, status);
    c.weekday = cal->get(UCAL_DAY_OF_WEEK, status);
    c.weekOfMonth = cal->get(UCAL_WEEK_OF_MONTH, status);
    c.weekOfYear = cal->get(UCAL_WEEK_OF_YEAR, status);
    c.yearForWeekOfYear = cal->get(UCAL_YEAR_WOY, status);
    const double frac = date - std::floor(date);
    c.nanosecond = static_cast<int>(std::llround(frac * 1e9));
    // Rounding can reach a full second when the fraction is just under 1. The second has already
    // been read, so the value is held at the largest legal nanosecond instead of carrying.
    if (c.nanosecond >= 1000000000) c.nanosecond = 999999999;
    return c;
}

std::optional<double> Calendar::date(const DateComponents &c) const {
    auto cal = gregorian(zone_);
    if (!cal) return std::nullopt;
    cal->clear();
    cal->setLenient(true);
    cal->set(UCAL_EXTENDED_YEAR, c.year);
    // ICU counts months from 0. Month 13 is passed as 12, which the lenient calendar carries into
    // January of the next year.
    cal->set(UCAL_MONTH, c.month - 1);
    cal->set(UCAL_DATE, c.day);
    cal->set(UCAL_HOUR_OF_DAY, c.hour);
    cal->set(UCAL_MINUTE, c.minute);
    cal->set(UCAL_SECOND, c.second);
    UErrorCode status = U_ZERO_ERROR;
    const UDate ms = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    // ICU's time stops at milliseconds, so the nanoseconds are added afterwards in seconds.
    return ms / 1000.0 + c.nanosecond / 1e9;
}

// Goes through the zone's wall clock rather than a division by 86400, so it is the local midnight.
// When no date can be computed the input comes back unchanged.
double Calendar::startOfDay(double date) const {
    DateComponents c = components(date);
    c.hour = c.minute = c.second = c.nanosecond = 0;
    return this->date(c).value_or(date);
}

double Calendar::addingMonths(double date, int months) const {
    auto cal = gregorian(zone_);
    if (!cal) return date;
    UErrorCode status = U_ZERO_ERROR;
    // ICU receives whole milliseconds; the remainder is set aside and added back at the end, so
    // finer fractions of the date survive the move.
    const double whole = std::floor(date * 1000.0);
    cal->setTime(whole, status);
    // ICU clamps the day when the target month is shorter: 31 January 2021 plus one month is 28
    // February, at the same time of day.
    cal->add(UCAL_MONTH, months, status);
    const UDate ms = cal->getTime(status);
    return U_FAILURE(status) ? date : ms / 1000.0 + (date * 1000.0 - whole) / 1000.0;
}

double Calendar::addingDays(double date, int days) const {
    auto cal = gregorian(zone_);
    if (!cal) return date;
    UErrorCode status = U_ZERO_ERROR;
    const double whole = std::floor(date * 1000.0);
    cal->setTime(whole, status);
    // Adds calendar days, not 86400-second blocks. In Berlin, midnight on 28 March 2021 plus one
    // day is 82800 seconds later, as summer time begins that day.
    cal->add(UCAL_DATE, days, status);
    const UDate ms = cal->getTime(status);
    return U_FAILURE(status) ? date : ms / 1000.0 + (date * 1000.0 - whole) / 1000.0;
}

DateFormatter::DateFormatter(std::string pattern, TimeZone zone, std::string locale)
    : pattern_(std::move(pattern)), zone_(std::move(zone)), locale_(std::move(locale)) {}

namespace {

std::unique_ptr<icu::SimpleDateFormat> makeFormat(const std::string &pattern, const TimeZone &zone,
                                                  const std::string &locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto fmt =
        std::make_unique<icu::SimpleDateFormat>(u(pattern), icu::Locale(locale.c_str()), status);
    if (U_FAILURE(status)) return nullptr;
    auto cal = gregorian(zone);
    if (!cal) return nullptr;
    // Replaces the calendar the locale would choose, so a Thai locale still writes 2021 and not
    // 2564; the locale continues to supply month names. The format takes ownership, hence
    // release().
    fmt->adoptCalendar(cal.release());
    fmt->setTimeZone(zone.icuZone());
    return fmt;
}

// The text with every run of digits written without leading zeros.
std::string numbersUnpadded(const std::string &text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        // Drops a zero only while another digit follows, so "05" becomes "5" while "00" keeps one
        // "0".
        while (i + 1 < text.size() && text[i] == '0' &&
               std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            ++i;
        }
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            out += text[i++];
    }
    return out;
}

}  // namespace

namespace {

icu::DateFormat::EStyle icuStyle(DateStyle style) {
    switch (style) {
        case DateStyle::Short: return icu::DateFormat::kShort;
        case DateStyle::Medium: return icu::DateFormat::kMedium;
        case DateStyle::Long: return icu::DateFormat::kLong;
        case DateStyle::Full: return icu::DateFormat::kFull;
        case DateStyle::None: break;
    }
    return icu::DateFormat::kNone;
}

}  // namespace

std::string dateStylePattern(DateStyle date, DateStyle time, const std::string &locale) {
    if (date == DateStyle::None && time == DateStyle::None) return "";
    std::unique_ptr<icu::DateFormat> fmt(icu::DateFormat::createDateTimeInstance(
        icuStyle(date), icuStyle(time), icu::Locale(locale.c_str())));
    // A pattern can be read back only from a SimpleDateFormat; a null or different format ends as
    // an empty string.
    auto *simple = dynamic_cast<icu::SimpleDateFormat *>(fmt.get());
    if (!simple) return "";
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return utf8(pattern);
}

std::string DateFormatter::string(double date) const {
    auto fmt = makeFormat(pattern_, zone_, locale_);
    if (!fmt) return "";
    icu::UnicodeString out;
    fmt->format(std::floor(date * 1000.0), out);
    return utf8(out);
}

std::optional<double> DateFormatter::date(const std::string &text) const {
    auto fmt = makeFormat(pattern_, zone_, locale_);
    if (!fmt) return std::nullopt;
    const icu::UnicodeString input = u(text);
    icu::ParsePosition pos(0);
    const UDate ms = fmt->parse(input, pos);
    // An error index of -1 means the parse succeeded. The end position must also reach the end of
    // the input, or trailing text such as the "x" in "09:30:05x" would be accepted.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != input.length()) return std::nullopt;
    // ICU's strict mode also refuses unpadded numbers ("2024-3-5"), which the
    // app writes and reads back; so parse leniently and refuse a text whose
    // date does not give the same numbers back (30 February rolls over).
    icu::UnicodeString again;
    fmt->format(ms, again);
    // For "2021-02-30 10:00:00" the lenient parse gives 2 March, so "2021-3-2 10:0:0" is compared
    // with "2021-2-30 10:0:0" and the text is refused. "2024-3-5" and "2024-03-05" agree once the
    // zeros are gone.
    if (numbersUnpadded(utf8(again)) != numbersUnpadded(text)) return std::nullopt;
    return ms / 1000.0;
}

}  // namespace platform
