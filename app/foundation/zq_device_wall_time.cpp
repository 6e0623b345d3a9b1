#include "app/foundation/zq_device_wall_time.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dates.h"

namespace {

int64_t phoneWallTime(int64_t t) {
  return t + platform::TimeZone::system().secondsFromGMT(static_cast<double>(t));
}

}  // namespace

int64_t zqDeviceWallTime(int64_t t, const ZQDeviceInfoBean *device) {
  return device ? zqDeviceWallTime(t, *device) : phoneWallTime(t);
}

int64_t zqDeviceWallTime(int64_t t, const ZQDeviceInfoBean &device) {
  if (!ZQPublicUtil::storage().readRecodTimeSynFlag()) return phoneWallTime(t);
  // The accessor only makes an empty record on its first read; nothing the
  // caller sees changes.
  auto zoneBean = const_cast<ZQDeviceInfoBean &>(device).localZoneAndDstTimeBean();
  if (!zoneBean || zoneBean->deviceTimeZone.empty()) return phoneWallTime(t);
  auto zone = platform::TimeZone::named(zoneBean->deviceTimeZone);
  if (!zone) return phoneWallTime(t);
  const double at = static_cast<double>(t);
  // The device's own rules say when its daylight saving runs, so the zone
  // counts with its standard offset only; a named zone's own saving would
  // otherwise be added twice.
  const int64_t standard =
      zone->secondsFromGMT(at) - static_cast<int64_t>(std::trunc(zone->daylightSavingOffset(at)));
  int64_t dst = 0;
  if (zoneBean->deviceTimeDST != 0) {
    const int64_t year = ZQPublicUtil::getTimeStructWithTimestamp(t).dwYear;
    if (ZQPublicUtil::isInDstTimeWithZoneTime(*zoneBean, year, t)) dst = zoneBean->deviceTimeDST;
  }
  return t + standard + dst;
}
