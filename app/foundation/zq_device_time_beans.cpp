#include "app/foundation/zq_device_time_beans.h"

#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"

void ZQSystemTimeBean::setCurrentSystemTime() {
  if (!systemTimeValue) return;
  const platform::TimeZone zone = platform::TimeZone::system();
  const double now = platform::dateNow();
  // The value is standard time: the device adds daylight saving itself from
  // the rules and the offset. The zone's standard offset is applied directly;
  // moving the instant back by the daylight saving and reading it in the
  // zone would land before the spring change for its first hour and give a
  // time an hour early.
  const double standard = zone.secondsFromGMT(now) - zone.daylightSavingOffset(now);
  const platform::DateComponents c =
      platform::Calendar(platform::TimeZone::gmt()).components(now + standard);
  systemTimeValue->year = c.year;
  systemTimeValue->month = c.month;
  systemTimeValue->day = c.day;
  systemTimeValue->hour = c.hour;
  systemTimeValue->minute = c.minute;
  systemTimeValue->second = c.second;
}
