#include "sdk/base/time_zone.h"

#include <time.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "sdk/base/code_tables.h"
#include "sdk/base/log.h"

namespace ns_RirIRE {

namespace {

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The character at `pos`, or '\0' past the end, so that the rule scanner can
// look ahead without running off the text.
char CharAt(const std::string &s, size_t pos) { return pos < s.size() ? s[pos] : '\0'; }

// Reads a number the way atoi does (leading blanks, a sign, digits up to the
// first non-digit, 0 when there are none), but clamps it so that hours taken
// from a device's text can be multiplied by 60 without overflowing.
int32_t ReadNumber(const std::string &s, size_t from = 0, size_t count = std::string::npos) {
  constexpr long kLimit = 1000000;
  std::string part = from < s.size() ? s.substr(from, count) : std::string();
  long value = std::strtol(part.c_str(), nullptr, 10);
  if (value > kLimit) value = kLimit;
  if (value < -kLimit) value = -kLimit;
  return static_cast<int32_t>(value);
}

// The code of the first row whose offset equals `offset`, or -1.
int32_t LookUpZone(const PairRow *(*table)(int32_t *), int32_t offset) {
  int32_t count = 0;
  const PairRow *rows = table(&count);
  const PairRow *row = findRowByFirst(rows, count, offset);
  return row ? row->second : -1;
}

// Reads one Mm.w.d/h rule into four fields. false when an item is missing.
bool ReadRule(const std::string &rule, int32_t &month, int32_t &week, int32_t &weekday,
              int32_t &hour) {
  size_t pos = 1;
  const size_t size = rule.size();
  // Month: one or two digits after "M", followed by ".".
  for (; pos < size; ++pos) {
    if (rule[pos - 1] == 'M' && (CharAt(rule, pos + 1) == '.' || CharAt(rule, pos + 2) == '.')) {
      break;
    }
  }
  if (pos >= size) return false;
  month = ReadNumber(rule, pos);
  // Week: one digit between two dots.
  for (; pos < size; ++pos) {
    if (rule[pos - 1] == '.' && CharAt(rule, pos + 1) == '.') break;
  }
  if (pos >= size) return false;
  week = ReadNumber(rule, pos, 1);
  // Weekday: one digit between "." and "/".
  for (; pos < size; ++pos) {
    if (rule[pos - 1] == '.' && CharAt(rule, pos + 1) == '/') break;
  }
  if (pos >= size) return false;
  weekday = ReadNumber(rule, pos, 1);
  // Hour: the number after "/"; minutes and seconds are not kept.
  for (; pos < size; ++pos) {
    if (rule[pos - 1] == '/') break;
  }
  if (pos >= size) return false;
  hour = ReadNumber(rule, pos);
  return true;
}

}  // namespace

int DevideTimeZoneInfo(const std::string &text, std::string &zonePart, std::string &dstPart,
                       std::string &rulePart) {
  const size_t size = text.size();
  // The daylight name is the first run of capitals after the zone's offset.
  size_t i = 1;
  while (i < size && !(IsUpperLetter(text[i]) && !IsUpperLetter(text[i - 1]))) ++i;
  if (i >= size) {
    SDK_LOG(4, "Devide time zone info. Find end. Wrong time zone Info");
    return -1;
  }
  zonePart = text.substr(0, i);

  size_t j = i;
  while (j < size && !(text[j] == ',' && CharAt(text, j + 1) == 'M')) ++j;
  if (j >= size) {
    SDK_LOG(4, "Devide time zone info. Find end. Wrong time zone Info");
    return -1;
  }
  dstPart = text.substr(i, j - i);

  size_t k = j == 0 ? 1 : j;
  while (k < size && !(IsUpperLetter(text[k]) && text[k - 1] == ',')) ++k;
  if (k >= size) {
    SDK_LOG(4, "Devide time zone info. Find end. Wrong DST Info");
    return -1;
  }
  rulePart = text.substr(k);
  return 0;
}

int GetTimeZoneInfo(const std::string &zoneText, int32_t &code, int32_t &offsetMinutes) {
  if (zoneText.empty()) {
    SDK_LOG(4, "Get time zone info. Time Zone Info is Null.");
    return -1;
  }
  size_t start = 0;
  while (start < zoneText.size() && IsUpperLetter(zoneText[start])) ++start;
  const std::string timeInfo = zoneText.substr(start);
  if (timeInfo.empty()) {
    SDK_LOG(4, "Get time zone info. strTimeInfo is empty.");
    return -1;
  }

  const size_t colon = timeInfo.find(':');
  int32_t offset = 0;
  int32_t found = -1;
  if (timeInfo[0] == '-') {
    if (colon == std::string::npos) {
      if (timeInfo.size() <= 1) {
        SDK_LOG(4, "Get time zone info. Time Info size < 2.");
        return -1;
      }
      offset = -60 * ReadNumber(timeInfo, 1);
    } else {
      if (timeInfo.size() <= 3) {
        SDK_LOG(4, "Get time zone info. Time Info size < 4.");
        return -1;
      }
      const int32_t hours = ReadNumber(timeInfo, 1, colon - 1);
      const int32_t minutes = ReadNumber(timeInfo, colon + 1, 2);
      offset = -(60 * hours) - minutes;
    }
    found = LookUpZone(getEastTimeZoneTable, offset);
  } else {
    if (colon == std::string::npos) {
      offset = 60 * ReadNumber(timeInfo);
    } else {
      if (timeInfo.size() < 3) {
        SDK_LOG(4, "Get time zone info. Time Info size < 3.");
        return -1;
      }
      const int32_t hours = ReadNumber(timeInfo, 0, colon);
      const int32_t minutes = ReadNumber(timeInfo, colon + 1, 2);
      offset = 60 * hours + minutes;
    }
    found = LookUpZone(getWestTimeZoneTable, offset);
  }
  // "-0" is still UTC; the east table only has zones strictly ahead of it.
  if (found < 0 && offset == 0) found = LookUpZone(getWestTimeZoneTable, 0);

  offsetMinutes = offset;
  // A zone the tables do not know must not pass for one they do: it is
  // reported as the unknown zone, while the offset stays usable (the daylight
  // shift is computed from it).
  code = found < 0 ? kTimeZoneCodeUnknown : found;
  return 0;
}

int GetDSTInfo(const std::string &ruleText, DstRule &rule) {
  if (ruleText.empty()) {
    SDK_LOG(4, "Get DST info. DST Info is Null.");
    return -1;
  }
  std::string beginRule;
  std::string endRule;
  size_t i = 1;
  while (i < ruleText.size() && !(IsUpperLetter(ruleText[i]) && ruleText[i - 1] == ',')) ++i;
  if (i < ruleText.size()) {
    beginRule = ruleText.substr(0, i - 1);
    endRule = ruleText.substr(i);
  } else {
    beginRule = ruleText.substr(0, ruleText.size() - 1);
  }

  if (!ReadRule(beginRule, rule.beginMonth, rule.beginWeek, rule.beginWeekday, rule.beginHour) ||
      !ReadRule(endRule, rule.endMonth, rule.endWeek, rule.endWeekday, rule.endHour)) {
    SDK_LOG(4, "Get DST info. Find end. Wrong DST Info");
    return -1;
  }
  return 0;
}

int GetLocalZoneOffset(int32_t dstOffsetMinutes, int32_t &offsetMinutes) {
  const time_t now = time(nullptr);
  struct tm local {};
  struct tm utc {};
  localtime_r(&now, &local);
  gmtime_r(&now, &utc);

  // The two broken-down times are at most a day apart, so one step of the
  // largest field that differs gives the day difference.
  int days = 0;
  if (local.tm_year != utc.tm_year) {
    days = local.tm_year > utc.tm_year ? 1 : -1;
  } else if (local.tm_mon != utc.tm_mon) {
    days = local.tm_mon - utc.tm_mon;
  } else {
    days = local.tm_mday - utc.tm_mday;
  }
  int aheadMinutes = 60 * ((local.tm_hour - utc.tm_hour) + 24 * days) + (local.tm_min - utc.tm_min);
  if (local.tm_isdst > 0) aheadMinutes -= dstOffsetMinutes;
  offsetMinutes = -aheadMinutes;
  return 0;
}

int GetRunTime(uint64_t &milliseconds) {
  // The boot clock keeps counting through suspend and ignores changes of the
  // wall clock, so intervals measured with it are never negative.
  struct timespec boot {};
  if (clock_gettime(CLOCK_BOOTTIME, &boot) != 0 || boot.tv_sec < 0) {
    SDK_LOG(4, "Get run time fail");
    return -1;
  }
  milliseconds = static_cast<uint64_t>(boot.tv_sec) * 1000U;
  return 0;
}

int GetRunTime(int64_t &milliseconds) {
  uint64_t value = 0;
  if (GetRunTime(value) != 0) return -1;
  milliseconds = static_cast<int64_t>(value);
  return 0;
}

}  // namespace ns_RirIRE
