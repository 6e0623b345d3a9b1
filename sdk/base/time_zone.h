// Time-zone texts, daylight-saving rules and the system run time.
//
// ONVIF devices describe their zone with a POSIX-style TZ text such as
// "CST-8:00:00DST-7:00:00,M3.2.0/02:00:00,M11.1.0/02:00:00". These helpers cut
// such a text into its zone part, daylight part and rule part and read each one
// into the SDK's numbers. Offsets are in minutes in the POSIX sense: the minutes
// to add to local time to get UTC, so zones east of Greenwich are negative.
#pragma once

#include <cstdint>
#include <string>

namespace ns_RirIRE {

// The SDK's time-zone code for an offset that no zone of the tables has.
constexpr int32_t kTimeZoneCodeUnknown = 255;

// A daylight-saving rule. Month, week and weekday mean what they mean in the
// POSIX form Mm.w.d (week 5 is the last one, weekday 0 is Sunday); the hour is
// the hour of the change. Values are taken as the text gives them. The layout
// is that of two consecutive {month, week, weekday, hour} records.
struct DstRule {
  int32_t beginMonth = 0;
  int32_t beginWeek = 0;
  int32_t beginWeekday = 0;
  int32_t beginHour = 0;
  int32_t endMonth = 0;
  int32_t endWeek = 0;
  int32_t endWeekday = 0;
  int32_t endHour = 0;
};

// Splits a TZ text that carries daylight saving into the zone part ("CST-8"),
// the daylight part ("CDT" or "CDT-9:00") and the rule part
// ("M3.2.0/2,M11.1.0/2"). 0 when all three were found, -1 otherwise; parts
// found before the failure keep their new values.
int DevideTimeZoneInfo(const std::string &text, std::string &zonePart, std::string &dstPart,
                       std::string &rulePart);

// Reads a zone part (upper-case letters, then [sign]hours[:mm[:ss]]) into its
// offset in minutes and the SDK time-zone code of that offset. 0 when the
// offset could be read; the offset is then always written. The code is the
// table's code for the offset, or kTimeZoneCodeUnknown when no zone has that
// offset. -1 (outputs untouched) when the text has no offset to read.
int GetTimeZoneInfo(const std::string &zoneText, int32_t &code, int32_t &offsetMinutes);

// Reads a rule part "Mm.w.d/h[:mm[:ss]],Mm.w.d/h[:mm[:ss]]". 0 or -1; fields
// found before a failure keep their new values.
int GetDSTInfo(const std::string &ruleText, DstRule &rule);

// The standard-time offset (POSIX sense, minutes) of the zone this process
// runs in: the current local time's distance from UTC, less the given
// daylight shift when daylight saving is in force now. Always 0.
int GetLocalZoneOffset(int32_t dstOffsetMinutes, int32_t &offsetMinutes);

// Milliseconds since the system started, in whole seconds (the value is a
// multiple of 1000). 0, or -1 with the output unchanged when the boot clock
// cannot be read. Unaffected by changes of the wall clock.
int GetRunTime(uint64_t &milliseconds);
int GetRunTime(int64_t &milliseconds);

}  // namespace ns_RirIRE
