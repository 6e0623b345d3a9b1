#include "sdk/base/time_zone.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ns_RirIRE {
namespace {

// What the ONVIF reader makes of a device's TZ text, following the order in
// which it calls the helpers.
struct ReaderResult {
  int32_t code = 0;
  int32_t offset = 0;
  bool hasDst = false;
  DstRule rule;
  int32_t dstShift = 0;
};

std::optional<ReaderResult> ReadLikeDevice(const std::string &text) {
  ReaderResult r;
  const bool hasDst = text.find(",M") != std::string::npos;
  if (!hasDst) {
    if (GetTimeZoneInfo(text, r.code, r.offset) != 0) return std::nullopt;
    return r;
  }
  r.hasDst = true;
  std::string zone, dst, rules;
  if (DevideTimeZoneInfo(text, zone, dst, rules) != 0) return std::nullopt;
  if (GetTimeZoneInfo(zone, r.code, r.offset) != 0) return std::nullopt;
  if (GetDSTInfo(rules, r.rule) != 0) return std::nullopt;
  size_t letters = 0;
  while (letters < dst.size() && dst[letters] >= 'A' && dst[letters] <= 'Z') ++letters;
  if (letters == dst.size()) {
    r.dstShift = 60;
  } else {
    int32_t dstCode = 0, dstOffset = 0;
    if (GetTimeZoneInfo(dst, dstCode, dstOffset) != 0) return std::nullopt;
    r.dstShift = std::abs(dstOffset - r.offset);
  }
  return r;
}

// One daylight-saving change as glibc applies it: the wall-clock time of the
// change in the time that was in force just before it.
struct Change {
  int month, mday, wday, hour, daysInMonth;
};

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Sets TZ for the test and puts the previous value back afterwards.
class TzScope {
 public:
  explicit TzScope(const std::string &tz) {
    if (const char *old = getenv("TZ")) saved_ = old;
    setenv("TZ", tz.c_str(), 1);
    tzset();
  }
  ~TzScope() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

struct GlibcZone {
  long stdOffsetMinutes = 0;  // POSIX sense, from `timezone`
  bool hasDst = false;
  int dstShift = 0;
  std::optional<Change> begin, end;
};

bool IsDst(time_t t, long *gmtoff) {
  struct tm tm {};
  localtime_r(&t, &tm);
  *gmtoff = tm.tm_gmtoff;
  return tm.tm_isdst > 0;
}

// Asks glibc what it derives from the TZ text for the year 2023.
GlibcZone AskGlibc(const std::string &tz) {
  TzScope scope(tz);
  GlibcZone z;
  z.stdOffsetMinutes = timezone / 60;
  z.hasDst = daylight != 0;
  const time_t yearStart = 1672531200;  // 2023-01-01 00:00 UTC
  long off = 0;
  bool state = IsDst(yearStart - 86400, &off);
  for (time_t t = yearStart - 86400 + 3600; t < yearStart + 366 * 86400; t += 3600) {
    long offNow = 0;
    if (IsDst(t, &offNow) == state) continue;
    // Find the first second of the new state.
    time_t lo = t - 3600, hi = t;
    while (hi - lo > 1) {
      const time_t mid = lo + (hi - lo) / 2;
      long ignored = 0;
      (IsDst(mid, &ignored) == state ? lo : hi) = mid;
    }
    long before = 0, after = 0;
    IsDst(hi - 1, &before);
    IsDst(hi, &after);
    const time_t wall = hi + before;
    struct tm w {};
    gmtime_r(&wall, &w);
    Change c{w.tm_mon + 1, w.tm_mday, w.tm_wday, w.tm_hour,
             DaysInMonth(w.tm_year + 1900, w.tm_mon + 1)};
    if (!state) {
      z.begin = c;
      z.dstShift = static_cast<int>(std::labs(after - before) / 60);
    } else {
      z.end = c;
    }
    state = !state;
  }
  return z;
}

void ExpectRuleMatches(const Change &change, int month, int week, int weekday, int hour) {
  EXPECT_EQ(change.month, month);
  EXPECT_EQ(change.wday, weekday);
  EXPECT_EQ(change.hour, hour);
  if (week == 5) {
    EXPECT_GT(change.mday + 7, change.daysInMonth) << "not the last such weekday";
  } else {
    EXPECT_EQ((change.mday - 1) / 7 + 1, week);
  }
}

struct TzCase {
  const char *tz;
  int32_t offset;  // expected minutes, POSIX sense
  int32_t code;    // expected SDK zone code
};

void PrintTo(const TzCase &c, std::ostream *os) { *os << c.tz; }

class TimeZoneAgainstGlibc : public ::testing::TestWithParam<TzCase> {};

TEST_P(TimeZoneAgainstGlibc, ReadsWhatGlibcReads) {
  const TzCase &c = GetParam();
  const auto ours = ReadLikeDevice(c.tz);
  ASSERT_TRUE(ours.has_value());
  EXPECT_EQ(ours->offset, c.offset);
  EXPECT_EQ(ours->code, c.code);

  const GlibcZone glibc = AskGlibc(c.tz);
  EXPECT_EQ(ours->offset, glibc.stdOffsetMinutes);
  EXPECT_EQ(ours->hasDst, glibc.hasDst);
  if (!ours->hasDst) return;
  ASSERT_TRUE(glibc.begin.has_value());
  ASSERT_TRUE(glibc.end.has_value());
  EXPECT_EQ(ours->dstShift, glibc.dstShift);
  const DstRule &r = ours->rule;
  ExpectRuleMatches(*glibc.begin, r.beginMonth, r.beginWeek, r.beginWeekday, r.beginHour);
  ExpectRuleMatches(*glibc.end, r.endMonth, r.endWeek, r.endWeekday, r.endHour);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TimeZoneAgainstGlibc,
    ::testing::Values(TzCase{"CST-8:00:00DST-7:00:00,M3.2.0/02:00:00,M11.1.0/02:00:00", -480, 27},
                      TzCase{"CST6CDT,M3.2.0/2,M11.1.0/2", 360, 6},
                      TzCase{"NZST-12NZDT-13,M9.5.0/2,M4.1.0/3", -720, 32},
                      TzCase{"AEST-10AEDT,M10.1.0/2,M4.1.0/3", -600, 30},
                      TzCase{"ACST-9:30ACDT,M10.1.0/2,M4.1.0/3", -570, 29},
                      TzCase{"NST3:30NDT,M3.2.0/0:01,M11.1.0/0:01", 210, 10},
                      TzCase{"GMT0BST,M3.5.0/1,M10.5.0/2", 0, 14}, TzCase{"IST-5:30", -330, 22},
                      TzCase{"NPT-5:45", -345, 23}, TzCase{"EST5", 300, 7}, TzCase{"HST10", 600, 2},
                      TzCase{"UTC+0", 0, 14}));

TEST(DevideTimeZoneInfo, SplitsIntoThreeParts) {
  struct {
    const char *text;
    int result;
    const char *zone, *dst, *rule;
  } cases[] = {
      {"CST-8:00:00DST-7:00:00,M3.2.0/02:00:00,M11.1.0/02:00:00", 0, "CST-8:00:00", "DST-7:00:00",
       "M3.2.0/02:00:00,M11.1.0/02:00:00"},
      {"CST6CDT,M3.2.0/2,M11.1.0/2", 0, "CST6", "CDT", "M3.2.0/2,M11.1.0/2"},
      {"EST5", -1, "", "", ""},
      // A first rule that is not of the M form: the zone part is already out.
      {"EST5EDT,J60/2,J300/2", -1, "EST5", "", ""},
      {"", -1, "", "", ""},
  };
  for (const auto &c : cases) {
    std::string zone, dst, rule;
    EXPECT_EQ(DevideTimeZoneInfo(c.text, zone, dst, rule), c.result) << c.text;
    EXPECT_EQ(zone, c.zone) << c.text;
    EXPECT_EQ(dst, c.dst) << c.text;
    EXPECT_EQ(rule, c.rule) << c.text;
  }
}

TEST(GetTimeZoneInfo, OffsetsAndCodes) {
  constexpr int32_t kKeep = -77;  // what the caller preset
  struct {
    const char *text;
    int result;
    int32_t offset, code;
  } cases[] = {
      {"CST-8:00:00", 0, -480, 27},
      {"X-5:30", 0, -330, 22},
      {"X-5:45", 0, -345, 23},
      {"X3:30", 0, 210, 10},
      {"X0", 0, 0, 14},
      {"X+0", 0, 0, 14},
      {"X-0", 0, 0, 14},    // UTC however it is signed
      {"cst-8", 0, 0, 14},  // lower case is not a zone name: offset text unreadable
      {"X7:15", 0, 435, kTimeZoneCodeUnknown},  // no zone of the tables
      {"X-13:15", 0, -795, kTimeZoneCodeUnknown},
      {"X99999999999", 0, 60000000, kTimeZoneCodeUnknown},  // clamped, no overflow
      {"", -1, kKeep, kKeep},
      {"CST", -1, kKeep, kKeep},
      {"X-", -1, kKeep, kKeep},
      {"X-8:", -1, kKeep, kKeep},
      {"X:", -1, kKeep, kKeep},
  };
  for (const auto &c : cases) {
    int32_t code = kKeep, offset = kKeep;
    EXPECT_EQ(GetTimeZoneInfo(c.text, code, offset), c.result) << c.text;
    EXPECT_EQ(offset, c.offset) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
  }
}

TEST(GetDSTInfo, ReadsRules) {
  struct {
    const char *text;
    int result;
    DstRule rule;
  } cases[] = {
      {"M3.2.0/02:00:00,M11.1.0/02:00:00", 0, {3, 2, 0, 2, 11, 1, 0, 2}},
      {"M10.5.0/3,M3.5.0/2", 0, {10, 5, 0, 3, 3, 5, 0, 2}},
      // No "/" time: the begin rule is incomplete.
      {"M3.2.0,M11.1.0", -1, {3, 2, 0, 0, 0, 0, 0, 0}},
      // Without a second rule the last character is cut off, "/2" with it.
      {"M3.2.0/2", -1, {3, 2, 0, 0, 0, 0, 0, 0}},
      {"", -1, {}},
      {"J60/2,J300/2", -1, {}},
  };
  for (const auto &c : cases) {
    DstRule r;
    EXPECT_EQ(GetDSTInfo(c.text, r), c.result) << c.text;
    const int32_t got[] = {r.beginMonth, r.beginWeek, r.beginWeekday, r.beginHour,
                           r.endMonth,   r.endWeek,   r.endWeekday,   r.endHour};
    const int32_t want[] = {c.rule.beginMonth, c.rule.beginWeek, c.rule.beginWeekday,
                            c.rule.beginHour,  c.rule.endMonth,  c.rule.endWeek,
                            c.rule.endWeekday, c.rule.endHour};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << c.text << " field " << i;
  }
}

TEST(GetLocalZoneOffset, StandardOffsetOfProcessZone) {
  // With a one-hour shift the answer is the standard offset whether or not
  // daylight saving is in force right now.
  for (const char *tz : {"IST-5:30", "NPT-5:45", "EST5", "CST6CDT,M3.2.0/2,M11.1.0/2",
                         "NZST-12NZDT,M9.5.0/2,M4.1.0/3", "UTC0"}) {
    TzScope scope(tz);
    int32_t offset = 12345;
    EXPECT_EQ(GetLocalZoneOffset(60, offset), 0);
    EXPECT_EQ(offset, timezone / 60) << tz;
  }
}

TEST(GetRunTime, MonotonicWholeSecondsCloseToUptime) {
  uint64_t first = 0;
  ASSERT_EQ(GetRunTime(first), 0);
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  ASSERT_GT(uptime, 0);
  EXPECT_EQ(first % 1000, 0U);
  EXPECT_NEAR(static_cast<double>(first) / 1000.0, uptime, 2.0);

  uint64_t last = first;
  for (int i = 0; i < 100; ++i) {
    uint64_t now = 0;
    ASSERT_EQ(GetRunTime(now), 0);
    EXPECT_GE(now, last);
    last = now;
  }
  int64_t signedValue = -1;
  ASSERT_EQ(GetRunTime(signedValue), 0);
  EXPECT_GE(static_cast<uint64_t>(signedValue), first);
}

}  // namespace
}  // namespace ns_RirIRE
