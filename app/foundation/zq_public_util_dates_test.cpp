/*
 * Checks the date functions against a hand-set clock and a chosen system zone, so that each answer
 * is fixed in advance. Expected instants come from plain UTC arithmetic or, for the
 * daylight-saving boundaries, from the system's zdump tool, which gives a source independent of
 * the code under test. The fixture sets clock and zone before each test, and tests that need
 * another place or season change them before they call anything. The zdump test therefore needs a
 * platform with popen, strptime and that tool.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <set>
#include <string>

#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"

using platform::Clock;
using platform::ManualClock;
using platform::TimeZone;

namespace {

// Takes the month as 1 to 12 and the full year, and converts them to the tm scale, which counts
// months from 0 and years from 1900. timegm reads the fields as UTC, so the expected values do not
// move with the zone a test selects, as they would with mktime.
int64_t utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return static_cast<int64_t>(timegm(&t));
}

// Filled by position, so it depends on the record's fields being declared from year down to
// second.
tagVEXTALTime record(uint32_t y, uint32_t mo, uint32_t d, uint32_t h, uint32_t mi, uint32_t s) {
  return tagVEXTALTime{y, mo, d, h, mi, s};
}

// The arguments run month, week, weekday, hour: rule(3, 5, 7, 2) is the last Sunday of March at
// 2:00.
ZQDSTTimeConfigBean rule(int64_t month, int64_t week, int64_t day, int64_t hour) {
  ZQDSTTimeConfigBean r;
  r.month = month;
  r.weekInMonth = week;
  r.dayInWeek = day;
  r.hour = hour;
  return r;
}

// Clock and zone are set through static calls, so they would outlast a test; SetUp sets both again
// each time and TearDown ends the use of this clock. The start is 12:00 UTC on 15 January 2025,
// which is 20:00 in Shanghai.
class DatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_ = std::make_shared<ManualClock>(static_cast<double>(utc(2025, 1, 15, 12)));
    Clock::install(clock_);
    ASSERT_TRUE(TimeZone::setSystem("Asia/Shanghai"));
  }
  void TearDown() override {
    Clock::install(nullptr);
    TimeZone::setSystem("");
  }
  std::shared_ptr<ManualClock> clock_;
};

// Daylight-saving transitions of a zone from zdump: starts and ends, as UTC seconds.
struct Transitions {
  std::set<int64_t> starts, ends;
};

// Runs zdump for the zone and notes each instant at which isdst flips. If the command cannot be
// started the sets stay empty, and the caller's size checks then fail instead of comparing nothing
// with nothing.
Transitions zdumpTransitions(const std::string &zone) {
  Transitions out;
  const std::string command = "zdump -v -c 2020,2031 " + zone;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char line[512];
  // No state is known yet, so the first usable line can count neither as a start nor as an end.
  int previous = -1;
  while (std::fgets(line, sizeof line, pipe)) {
    const std::string text(line);
    const auto at = text.find("isdst=");
    const auto ut = text.find(" UT = ");
    // Lines without both marks carry no transition to read and are passed over.
    if (at == std::string::npos || ut == std::string::npos) continue;
    const int isdst = text[at + 6] - '0';
    std::tm t{};
    // The UTC time stands between the zone's name and " UT = ".
    const std::string when = text.substr(zone.size(), ut - zone.size());
    if (!strptime(when.c_str(), " %a %b %d %H:%M:%S %Y", &t)) continue;
    // zdump prints the last second before a change and then the first second after it. The flip
    // shows on the second of these lines, so the stored time is the first second of the new state.
    if (previous == 0 && isdst == 1) out.starts.insert(timegm(&t));
    if (previous == 1 && isdst == 0) out.ends.insert(timegm(&t));
    previous = isdst;
  }
  pclose(pipe);
  return out;
}

TEST_F(DatesTest, BoundariesOfDeviceRulesEqualZdumpTransitions) {
  // Since the hours are standard time, New York's end is at 1: its clocks go back at 2:00 daylight
  // time, which is 1:00 standard. Sydney's begin month is later than its end month, so it covers
  // the straddling path.
  struct Case {
    const char *zone;
    ZQDSTTimeConfigBean begin, end;
  };
  // The rules as a device holds them: hours in standard time.
  const Case cases[] = {
      {"Europe/Berlin", rule(3, 5, 7, 2), rule(10, 5, 7, 2)},
      {"America/New_York", rule(3, 2, 7, 2), rule(11, 1, 7, 1)},
      {"Australia/Sydney", rule(10, 1, 7, 2), rule(4, 1, 7, 2)},
  };
  // "Now" in the zone's winter and in its summer: the answers do not move.
  const int64_t nows[] = {utc(2025, 1, 15, 12), utc(2025, 7, 15, 12)};
  for (const Case &c : cases) {
    ASSERT_TRUE(TimeZone::setSystem(c.zone));
    const Transitions want = zdumpTransitions(c.zone);
    // The years 2020 to 2030 make eleven starts and eleven ends. Checking the counts first also
    // catches a zdump that is absent or prints something else.
    ASSERT_EQ(want.starts.size(), 11u) << c.zone;
    ASSERT_EQ(want.ends.size(), 11u) << c.zone;
    for (int64_t now : nows) {
      // One pass runs with daylight saving in force on the phone and the other without, so a
      // boundary that kept the current daylight-saving hour would be off by 3600 in one of them.
      clock_->setWall(static_cast<double>(now));
      std::set<int64_t> starts, ends;
      for (int year = 2020; year <= 2030; ++year) {
        starts.insert(
            static_cast<int64_t>(*ZQPublicUtil::getDstDateWithDstTimeConfigBean(c.begin, year)));
        ends.insert(
            static_cast<int64_t>(*ZQPublicUtil::getDstDateWithDstTimeConfigBean(c.end, year)));
      }
      EXPECT_EQ(starts, want.starts) << c.zone;
      EXPECT_EQ(ends, want.ends) << c.zone;

      // Inside the period, both ends exclusive, for every zdump start.
      ZQDeviceZoneAndDstTimeBean z;
      z.beginTime = std::make_shared<ZQDSTTimeConfigBean>(c.begin);
      z.endTime = std::make_shared<ZQDSTTimeConfigBean>(c.end);
      for (int64_t s : want.starts) {
        // The year passed on is the start's year in UTC, taken one second after the change.
        std::tm t{};
        const time_t after = static_cast<time_t>(s + 1);
        gmtime_r(&after, &t);
        const int year = t.tm_year + 1900;
        // The start instant itself is outside because the comparison is strict; one second later
        // is inside.
        EXPECT_FALSE(ZQPublicUtil::isInDstTimeWithZoneTime(z, year, s)) << c.zone << " " << s;
        EXPECT_TRUE(ZQPublicUtil::isInDstTimeWithZoneTime(z, year, s + 1)) << c.zone << " " << s;
        EXPECT_FALSE(ZQPublicUtil::isInDstTimeWithZoneTime(z, year, s - 1)) << c.zone << " " << s;
      }
    }
  }
}

// January is found through the period begun in October 2024, December through the one begun in
// October 2025, and July lies in neither.
TEST_F(DatesTest, StraddlingPeriodsLookBackAYear) {
  ASSERT_TRUE(TimeZone::setSystem("Australia/Sydney"));
  ZQDeviceZoneAndDstTimeBean z;
  z.beginTime = std::make_shared<ZQDSTTimeConfigBean>(rule(10, 1, 7, 2));
  z.endTime = std::make_shared<ZQDSTTimeConfigBean>(rule(4, 1, 7, 2));
  EXPECT_TRUE(ZQPublicUtil::isStraddleYearWithStartDstTimeConfigBean(*z.beginTime, *z.endTime, 0));
  EXPECT_TRUE(ZQPublicUtil::isInDstTimeWithZoneTime(z, 2025, utc(2025, 1, 15)));
  EXPECT_TRUE(ZQPublicUtil::isInDstTimeWithZoneTime(z, 2025, utc(2025, 12, 15)));
  EXPECT_FALSE(ZQPublicUtil::isInDstTimeWithZoneTime(z, 2025, utc(2025, 7, 15)));

  // Neighbouring cases differ in one field at a time, so month, week, weekday and hour each get to
  // decide. The last pair is identical and counts as straddling.
  struct Case {
    ZQDSTTimeConfigBean start, end;
    bool straddles;
  };
  const Case cases[] = {
      {rule(3, 5, 7, 2), rule(10, 5, 7, 2), false}, {rule(10, 1, 7, 2), rule(3, 1, 7, 2), true},
      {rule(3, 1, 7, 2), rule(3, 2, 7, 2), false},  {rule(3, 2, 7, 2), rule(3, 1, 7, 2), true},
      {rule(3, 2, 1, 2), rule(3, 2, 2, 2), false},  {rule(3, 2, 2, 1), rule(3, 2, 2, 2), false},
      {rule(3, 2, 2, 2), rule(3, 2, 2, 2), true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ZQPublicUtil::isStraddleYearWithStartDstTimeConfigBean(c.start, c.end, 2025),
              c.straddles);
  }
}

// In UTC both phone offsets are 0, so the expected instant is just the day found plus the rule's
// hour. That leaves only the day arithmetic under test.
TEST_F(DatesTest, BoundaryDays) {
  ASSERT_TRUE(TimeZone::setSystem("UTC"));
  struct Case {
    ZQDSTTimeConfigBean r;
    int year;
    int64_t want;
  };
  const Case cases[] = {
      {rule(3, 5, 7, 2), 2024, utc(2024, 3, 31, 2)},  // five Sundays: the fifth
      {rule(3, 5, 7, 2), 2023, utc(2023, 3, 26, 2)},  // four: the last
      {rule(3, 0, 7, 5), 2023, utc(2023, 3, 1, 5)},   // week 0: the first of the month
      {rule(3, 1, 0, 2), 2023, utc(2023, 3, 5, 2)},   // day 0 is Sunday
      {rule(3, 1, 3, 0), 2023, utc(2023, 3, 1, 0)},   // the first is a Wednesday
      {rule(2, 5, 4, 0), 2024, utc(2024, 2, 29, 0)},  // leap February's last Thursday
  };
  for (const Case &c : cases) {
    EXPECT_EQ(static_cast<int64_t>(*ZQPublicUtil::getDstDateWithDstTimeConfigBean(c.r, c.year)),
              c.want)
        << c.year << "-" << c.r.month;
  }
  // A leap February, a common one, and December, where the next month lies in another year.
  EXPECT_EQ(ZQPublicUtil::getSumOfDaysInMonth(2024, 2), 29);
  EXPECT_EQ(ZQPublicUtil::getSumOfDaysInMonth(2023, 2), 28);
  EXPECT_EQ(ZQPublicUtil::getSumOfDaysInMonth(2023, 12), 31);
}

// Summer dates check that daylight saving is removed. St John's is at -2:30 in July, so its
// standard -3:30 gives key -350 and index 10; Chatham is at 13:45 in January and 12:45 in standard
// time, giving 1275 and 38. An offset of 5:40 has no entry and gives 255.
TEST_F(DatesTest, ZoneIndexOfThePhonesStandardOffset) {
  struct Case {
    const char *zone;
    int64_t now;
    int want;
  };
  const Case cases[] = {
      {"Asia/Kathmandu", utc(2025, 1, 15), 23},     {"Asia/Shanghai", utc(2025, 1, 15), 27},
      {"GMT+05:40", utc(2025, 1, 15), 255},         {"Europe/Berlin", utc(2025, 7, 15), 15},
      {"Europe/Berlin", utc(2025, 1, 15), 15},      {"America/St_Johns", utc(2025, 7, 1), 10},
      {"Pacific/Kiritimati", utc(2025, 1, 15), 39}, {"Pacific/Chatham", utc(2025, 1, 15), 38},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(TimeZone::setSystem(c.zone)) << c.zone;
    clock_->setWall(static_cast<double>(c.now));
    EXPECT_EQ(ZQPublicUtil::getZone(), c.want) << c.zone;
  }
}

TEST_F(DatesTest, RecordsAndTexts) {
  const tagVEXTALTime r = record(2024, 3, 5, 8, 9, 10);
  EXPECT_EQ(ZQPublicUtil::getDateStringWithTimeStruct(r), "2024-3-5 08:09:10");
  const auto date = ZQPublicUtil::getDateWithTime(r);
  ASSERT_TRUE(date);
  EXPECT_EQ(ZQPublicUtil::getDateStringWithDate(*date), "2024-03-05 08:09:10");
  EXPECT_EQ(static_cast<int64_t>(*date), utc(2024, 3, 5, 0, 9, 10));  // Shanghai is +8
  const tagVEXTALTime back = ZQPublicUtil::getGregorianTimeStructWithDate(*date);
  EXPECT_EQ(ZQPublicUtil::getDateStringWithTimeStruct(back), "2024-3-5 08:09:10");

  // 64-bit through and through: nothing wraps after 2038.
  EXPECT_EQ(ZQPublicUtil::getTimestampWithTimeStruct(record(2040, 1, 1, 8, 0, 0)), utc(2040, 1, 1));
  // A record that is no date gives none, never "now".
  EXPECT_EQ(ZQPublicUtil::getDateWithTime(record(2024, 13, 40, 25, 0, 0)), std::nullopt);
  // The empty record has no timestamp, so callers get no value rather than 0.
  EXPECT_EQ(ZQPublicUtil::getTimestampWithTimeStruct(record(0, 0, 0, 0, 0, 0)), std::nullopt);

  EXPECT_TRUE(ZQPublicUtil::isEmptyTimeStruct(record(0, 0, 0, 0, 0, 0)));
  EXPECT_FALSE(ZQPublicUtil::isEmptyTimeStruct(record(0, 0, 0, 0, 0, 1)));
  EXPECT_FALSE(ZQPublicUtil::isEmptyTimeStruct(record(1, 0, 0, 0, 0, 0)));
  // The first record is one second later than the second, and that is the case that yields true.
  EXPECT_TRUE(ZQPublicUtil::isEarlierTime(record(2024, 3, 5, 8, 9, 11), r));
  EXPECT_FALSE(ZQPublicUtil::isEarlierTime(r, r));
  EXPECT_FALSE(ZQPublicUtil::isEarlierTime(r, record(2024, 3, 5, 8, 9, 11)));

  // The calendar id has no effect, so each of these must give the same instant.
  for (const char *id : {"gregorian", "buddhist", "japanese", ""}) {
    EXPECT_EQ(ZQPublicUtil::getDateWithDateString("2024-03-05 08:09:10", id), *date);
  }
  EXPECT_EQ(ZQPublicUtil::getDateWithGregorianDateString("not a date"), std::nullopt);
  // Midnight on 5 March in Shanghai is 16:00 UTC on the 4th.
  EXPECT_EQ(ZQPublicUtil::getShortDateWithCurCalendarDateString("2024-03-05"),
            static_cast<double>(utc(2024, 3, 4, 16)));
  EXPECT_EQ(ZQPublicUtil::getShortDateWithCurCalendarDateString("2024/03/05"), std::nullopt);
  EXPECT_EQ(ZQPublicUtil::getNowTimeTimestamp().size(), 10u);
  EXPECT_EQ(ZQPublicUtil::getNowTimeTimestamp(), std::to_string(utc(2025, 1, 15, 12)));
  EXPECT_EQ(ZQPublicUtil::getCurrentTime(), "2025-01-15 20-00-00-000");
  EXPECT_EQ(ZQPublicUtil::getGregorianDateStringWithTimeStamp(utc(2025, 1, 15, 12)),
            "2025-01-15 20:00:00");
}

// Expected differences are measured from +1 h although Berlin is at +2 h in July: for GMT-03:30
// that is -12600 - 3600 = -16200 seconds. An unknown zone counts as offset 0 and so matches UTC.
TEST_F(DatesTest, ZoneDifferences) {
  // Phone in Berlin in summer: its standard offset is +1 h.
  ASSERT_TRUE(TimeZone::setSystem("Europe/Berlin"));
  clock_->setWall(static_cast<double>(utc(2025, 7, 15, 12)));
  struct Case {
    const char *zone;
    int64_t d;
  };
  const Case cases[] = {{"GMT+08:00", 7 * 3600},
                        {"GMT-03:30", -4 * 3600 - 1800},
                        {"UTC", -3600},
                        {"no such zone", -3600}};
  for (const Case &c : cases) {
    EXPECT_EQ(ZQPublicUtil::deviceTimeZoneDifMobileZoneWithDeviceTimeZone(c.zone, 0), c.d);
    EXPECT_EQ(ZQPublicUtil::mobileZoneDifWithDeviceTimeZone(c.zone, 0), -c.d);
    EXPECT_EQ(ZQPublicUtil::deviceTimestampFromTimeWithTimeZone(c.zone, 1000), 1000 + c.d);
  }
  const tagVEXTALTime r = record(2025, 7, 15, 14, 0, 0);  // 12:00 UTC on the phone
  // The record is first read as Berlin time, 12:00 UTC, and only then shifted by 7 h, forward here
  // and back in the next check.
  EXPECT_EQ(ZQPublicUtil::deviceGetTimestampWithTimeZone("GMT+08:00", r),
            utc(2025, 7, 15, 12) + 7 * 3600);
  EXPECT_EQ(ZQPublicUtil::getTimestampWithTimeZone("GMT+08:00", r),
            utc(2025, 7, 15, 12) - 7 * 3600);
  // A device at +8 sees 20:00 when it is 12:00 UTC; the phone reads that in its own zone.
  const tagVEXTALTime device =
      ZQPublicUtil::nowTimeDeviceGetTimeStructWithTimeZone("GMT+08:00", utc(2025, 7, 15, 12));
  EXPECT_EQ(ZQPublicUtil::getDateStringWithTimeStruct(device), "2025-7-15 20:00:00");
}

}  // namespace
