// Dates and zones over ICU; the zones' offsets and daylight-saving changes
// are checked against zdump, which reads the system's tzdata.
#include "platform/foundation/dates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <sstream>
#include <vector>

#include "platform/foundation/clock.h"

using platform::Calendar;
using platform::DateComponents;
using platform::DateFormatter;
using platform::TimeZone;

namespace {

// One instant from zdump's listing with the offset and daylight flag in force then; `ut` is in
// seconds since 1970, so it can go straight into TimeZone's methods.
struct ZdumpLine {
    double ut;
    int gmtoff;
    bool isdst;
};

// "Zone  Sun Mar 29 00:59:59 1981 UT = Sun Mar 29 01:59:59 1981 CET isdst=0 gmtoff=3600"
std::vector<ZdumpLine> zdump(const std::string &zone, int fromYear, int toYear) {
    std::vector<ZdumpLine> out;
    const std::string cmd = "zdump -v -c " + std::to_string(fromYear) + "," +
                            std::to_string(toYear) + " " + zone + " 2>/dev/null";
    // A command that cannot run leaves the list empty or too short, which the caller's ASSERT_GE
    // reports instead of passing with nothing compared.
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) {
        std::string line(buf);
        const std::size_t ut = line.find(" UT = ");
        const std::size_t dst = line.find("isdst=");
        const std::size_t off = line.find("gmtoff=");
        // Lines without all three markers carry no usable reading and are skipped.
        if (ut == std::string::npos || dst == std::string::npos || off == std::string::npos) {
            continue;
        }
        std::tm tm{};
        // The UT reading lies between the zone name, which starts the line, and " UT = ". For the
        // line shown above this cuts out "Sun Mar 29 00:59:59 1981", with its leading blanks
        // absorbed by the format's first space.
        const std::string when = line.substr(zone.size(), ut - zone.size());
        if (!strptime(when.c_str(), " %a %b %d %H:%M:%S %Y", &tm)) continue;
        ZdumpLine z;
        // timegm reads the fields as UTC; mktime would apply the machine's own zone. The example
        // line gives 354675599.
        z.ut = static_cast<double>(timegm(&tm));
        z.isdst = std::stoi(line.substr(dst + 6)) != 0;
        z.gmtoff = std::stoi(line.substr(off + 7));
        out.push_back(z);
    }
    pclose(p);
    return out;
}

class ZoneAgainstZdump : public ::testing::TestWithParam<const char *> {};

TEST_P(ZoneAgainstZdump, OffsetsAndTransitionsAgree) {
    const std::string name = GetParam();
    auto zone = TimeZone::named(name);
    ASSERT_TRUE(zone);
    // The zone must keep the name it was asked for, not a canonical alias.
    EXPECT_EQ(zone->name(), name);
    const std::vector<ZdumpLine> lines = zdump(name, 1971, 2037);
    ASSERT_GE(lines.size(), 2u) << "zdump gave nothing for " << name;
    // zdump prints each change as the last second before it and the first after.
    std::vector<double> changes;
    for (const ZdumpLine &l : lines) {
        SCOPED_TRACE(l.ut);
        EXPECT_EQ(zone->secondsFromGMT(l.ut), l.gmtoff);
        EXPECT_EQ(zone->isDaylightSavingTime(l.ut), l.isdst);
    }
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const ZdumpLine &a = lines[i];
        const ZdumpLine &b = lines[i + 1];
        // Only neighbours one second apart enclose a change; other neighbours are the end of one
        // change and the start of the next. Pairs with equal offset and flag are left out because
        // nextTransition skips such changes too.
        if (b.ut == a.ut + 1 && (a.gmtoff != b.gmtoff || a.isdst != b.isdst)) {
            changes.push_back(b.ut);
        }
    }
    // Without this, a zone for which neither side found a change would pass by comparing two empty
    // lists.
    ASSERT_FALSE(changes.empty());
    // ICU's transitions over the same years, one by one.
    std::vector<double> icu;
    // nextTransition excludes its starting instant, so begin a second before the first reading to
    // keep a change falling exactly on it.
    const double from = lines.front().ut - 1;
    const double to = lines.back().ut;
    // Each result seeds the next search. The upper bound is needed because a zone with a recurring
    // daylight rule goes on yielding changes past the last year listed.
    for (auto t = zone->nextTransition(from); t && *t <= to; t = zone->nextTransition(*t)) {
        icu.push_back(*t);
    }
    EXPECT_EQ(icu, changes);
}

// Lord Howe shifts by half an hour for summer time, and Kathmandu moved from +05:30 to +05:45 in
// 1986 with no daylight saving, so more than whole-hour summer shifts is compared.
INSTANTIATE_TEST_SUITE_P(Zones, ZoneAgainstZdump,
                         ::testing::Values("Europe/Berlin", "America/New_York",
                                           "Australia/Lord_Howe", "Asia/Kathmandu"));

TEST(TimeZones, ByNameAndOffset) {
    struct Case {
        const char *name;
        int offset;  // at 2021-07-01 00:00 UTC
        double dst;
    };
    const double july = 1625097600;
    // The offset includes the daylight part: New York's -14400 is -18000 plus 3600. July is winter
    // on Lord Howe, so its 37800 is the plain +10:30.
    const Case cases[] = {{"GMT+08:00", 28800, 0},
                          {"GMT-0330", -12600, 0},
                          {"UTC", 0, 0},
                          {"GMT", 0, 0},
                          {"Australia/Lord_Howe", 37800, 0},
                          {"Europe/Berlin", 7200, 3600},
                          {"America/New_York", -14400, 3600}};
    for (const Case &c : cases) {
        auto zone = TimeZone::named(c.name);
        ASSERT_TRUE(zone) << c.name;
        EXPECT_EQ(zone->secondsFromGMT(july), c.offset) << c.name;
        EXPECT_EQ(zone->daylightSavingOffset(july), c.dst) << c.name;
    }
    EXPECT_FALSE(TimeZone::named("Nowhere/City"));
    EXPECT_FALSE(TimeZone::named(""));
    EXPECT_EQ(TimeZone::forSecondsFromGMT(19800).name(), "GMT+05:30");
    EXPECT_EQ(TimeZone::forSecondsFromGMT(-12600).secondsFromGMT(july), -12600);
    // A fixed offset has no later change, so the search must end with nothing.
    EXPECT_FALSE(TimeZone::named("GMT+08:00")->nextTransition(july));
}

TEST(TimeZones, ThePhonesZoneIsInjectable) {
    ASSERT_TRUE(TimeZone::setSystem("Asia/Kathmandu"));
    EXPECT_EQ(TimeZone::system().name(), "Asia/Kathmandu");
    EXPECT_FALSE(TimeZone::setSystem("Nowhere/City"));
    EXPECT_EQ(TimeZone::system().name(), "Asia/Kathmandu");
    // The constructor's default argument is evaluated at each call, so a new Calendar picks up the
    // injected zone.
    EXPECT_EQ(Calendar().zone().name(), "Asia/Kathmandu");
    // The injected zone is process-wide; clear it so that later tests see the machine's zone
    // again.
    ASSERT_TRUE(TimeZone::setSystem(""));
    EXPECT_NE(TimeZone::system().name(), "");
}

TEST(Dates, NowFollowsTheClockInUse) {
    auto clock = std::make_shared<platform::ManualClock>(1.6e9, 50);
    platform::Clock::install(clock);
    // These values are exact in a double, so plain equality is enough.
    EXPECT_EQ(platform::dateNow(), 1.6e9);
    clock->advance(2.5);
    EXPECT_EQ(platform::dateNow(), 1.6e9 + 2.5);
    platform::Clock::install(nullptr);
}

TEST(DateTexts, FormatAndParse) {
    const TimeZone shanghai = *TimeZone::named("Asia/Shanghai");
    // A quarter second is exact in binary, so the SSS pattern gives 250 without rounding trouble.
    const double t = 1614648605.25;  // 2021-03-02 01:30:05.250 UTC
    struct Case {
        const char *pattern;
        const char *text;
    };
    const Case cases[] = {{"yyyy-MM-dd HH:mm:ss", "2021-03-02 09:30:05"},
                          {"yyyy-MM-dd", "2021-03-02"},
                          {"yyyy-MM-dd HH-mm-ss-SSS", "2021-03-02 09-30-05-250"},
                          {"yyyy-MM", "2021-03"}};
    for (const Case &c : cases) {
        DateFormatter f(c.pattern, shanghai);
        EXPECT_EQ(f.string(t), c.text);
    }
    DateFormatter longForm("yyyy-MM-dd HH:mm:ss", shanghai);
    EXPECT_EQ(longForm.date("2021-03-02 09:30:05"), 1614648605.0);
    // The record form (month and day unpadded) reads with the long form.
    EXPECT_EQ(longForm.date("2024-3-5 08:09:10"), longForm.date("2024-03-05 08:09:10"));
    // The texts fail at different checks: 30 February and month 13 parse leniently but format back
    // as other dates, the trailing "x" leaves input unread, and garbage, the empty text and the
    // missing time do not parse.
    for (const char *bad : {"2021-02-30 10:00:00", "garbage", "2021-03-02 09:30:05x", "",
                            "2021-03-02", "2021-13-01 00:00:00"}) {
        EXPECT_FALSE(longForm.date(bad)) << bad;
    }
    // Fields absent from the pattern read as midnight in the formatter's zone: 00:00 in Shanghai
    // is 16:00 UTC on the previous day.
    EXPECT_EQ(DateFormatter("yyyy-MM-dd", shanghai).date("2021-03-02"), 1614614400.0);
    // Gregorian whatever the locale's own calendar.
    EXPECT_EQ(DateFormatter("yyyy-MM-dd", shanghai, "th_TH").string(t), "2021-03-02");
    EXPECT_EQ(DateFormatter("yyyy-MM-dd", shanghai, "ja_JP@calendar=japanese").string(t),
              "2021-03-02");
}

TEST(Calendars, ComponentsAndArithmetic) {
    const Calendar berlin(*TimeZone::named("Europe/Berlin"));
    const DateComponents c = berlin.components(1614648605.5);  // Tue 2021-03-02 02:30:05.5 CET
    EXPECT_EQ(c.year, 2021);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 2);
    EXPECT_EQ(c.hour, 2);
    EXPECT_EQ(c.minute, 30);
    EXPECT_EQ(c.second, 5);
    EXPECT_EQ(c.nanosecond, 500000000);
    EXPECT_EQ(c.weekday, 3);
    // The eight values run from year to weekday. With nanosecond 0 the half second read above is
    // gone, and weekday 0 does no harm because date() does not read it.
    EXPECT_EQ(berlin.date({2021, 3, 2, 2, 30, 5, 0, 0}), 1614648605.0);
    // Fields past their range carry over.
    EXPECT_EQ(berlin.date({2020, 13, 1, 0, 0, 0, 0, 0}), berlin.date({2021, 1, 1, 0, 0, 0, 0, 0}));
    // Midnight in Berlin is 23:00 UTC on 1 March, 9005 whole seconds (2:30:05) before the reading.
    EXPECT_EQ(berlin.startOfDay(1614648605.5), 1614639600.0);
    // Summer time: the day of the change has 23 hours.
    const double march28 = *berlin.date({2021, 3, 28, 0, 0, 0, 0, 0});
    EXPECT_EQ(berlin.addingDays(march28, 1) - march28, 23 * 3600.0);
    const double jan31 = *berlin.date({2021, 1, 31, 10, 0, 0, 0, 0});
    const DateComponents feb = berlin.components(berlin.addingMonths(jan31, 1));
    EXPECT_EQ(feb.month, 2);
    EXPECT_EQ(feb.day, 28);
    EXPECT_EQ(feb.hour, 10);
    // Two months back crosses the year's start and clamps as well, landing on 30 November 2020.
    EXPECT_EQ(berlin.components(berlin.addingMonths(jan31, -2)).year, 2020);
}

// Week rules come from the phone locale at construction and can be set;
// a week-based reading turns back into its date.
TEST(Calendars, WeekRules) {
    struct Case {
        const char *locale;
        int firstWeekday, minimumDays;
    };
    const Case cases[] = {{"en_US", 1, 1}, {"de_DE", 2, 4}, {"en_GB", 2, 4}};
    for (const Case &c : cases) {
        platform::setCurrentLocale(c.locale);
        const Calendar cal(TimeZone::gmt());
        EXPECT_EQ(cal.firstWeekday(), c.firstWeekday) << c.locale;
        EXPECT_EQ(cal.minimumDaysInFirstWeek(), c.minimumDays) << c.locale;
    }
    // The locale is process-wide and feeds default arguments elsewhere, so put it back before
    // going on.
    platform::setCurrentLocale("en_US");

    Calendar utc(TimeZone::gmt());
    const double jan1st2021 = 1609502400;  // Fri 2021-01-01 12:00 UTC
    DateComponents w = utc.components(jan1st2021);
    // With Sunday and a minimum of 1 day, the week holding 1 January is week 1 whatever day it
    // falls on.
    EXPECT_EQ(std::vector<int>({w.weekOfYear, w.yearForWeekOfYear, w.weekOfMonth}),
              std::vector<int>({1, 2021, 1}));
    utc.setFirstWeekday(2);
    utc.setMinimumDaysInFirstWeek(4);
    utc.setFirstWeekday(0);  // ignored
    utc.setMinimumDaysInFirstWeek(8);
    EXPECT_EQ(utc.firstWeekday(), 2);
    EXPECT_EQ(utc.minimumDaysInFirstWeek(), 4);
    w = utc.components(jan1st2021);
    // The Monday week from 28 December has three days in 2021 (Friday to Sunday), fewer than the
    // four required. It therefore stays week 53 of 2020 and counts as week 0 of January.
    EXPECT_EQ(std::vector<int>({w.weekOfYear, w.yearForWeekOfYear, w.weekOfMonth}),
              std::vector<int>({53, 2020, 0}));
    EXPECT_EQ(utc.dateFromWeek(w), jan1st2021);
    w.weekOfYear = 54;  // carries over into 2021's first week
    EXPECT_EQ(utc.dateFromWeek(w), jan1st2021 + 7 * 86400.0);

    const DateComponents only = utc.components(platform::kCalendarUnitWeekOfYear, jan1st2021);
    EXPECT_EQ(only.weekOfYear, 53);
    EXPECT_EQ(only.year, DateComponents::kUndefined);
    EXPECT_EQ(only.weekday, DateComponents::kUndefined);
}

}  // namespace

TEST(DateTexts, StylePatternsAreTheLocales) {
    const TimeZone shanghai = *TimeZone::named("Asia/Shanghai");
    const double t = 1614648605.25;  // 2021-03-02 09:30:05 in Shanghai
    struct Case {
        platform::DateStyle date, time;
        const char *locale, *text;
    };
    using platform::DateStyle;
    const Case cases[] = {{DateStyle::Medium, DateStyle::None, "en_US", "Mar 2, 2021"},
                          {DateStyle::Long, DateStyle::None, "en_US", "March 2, 2021"},
                          {DateStyle::None, DateStyle::Medium, "de_DE", "09:30:05"},
                          {DateStyle::Medium, DateStyle::None, "de_DE", "02.03.2021"}};
    for (const Case &c : cases) {
        const std::string pattern = platform::dateStylePattern(c.date, c.time, c.locale);
        // The pattern goes back in with the locale it came from, since the formatter takes the
        // month names from its own locale: "Mar" and "March" here.
        EXPECT_EQ(DateFormatter(pattern, shanghai, c.locale).string(t), c.text) << pattern;
    }
    EXPECT_EQ(platform::dateStylePattern(DateStyle::None, DateStyle::None, "en_US"), "");
}
