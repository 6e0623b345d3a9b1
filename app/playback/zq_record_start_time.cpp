#include "app/playback/zq_record_start_time.h"

#include <cmath>

#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dates.h"

namespace zq_playback {

double zqPlaybackStartDate(double picked, double phoneDst, int32_t deviceDst,
                           bool inDeviceDstPeriod) {
  if (deviceDst != 0 && inDeviceDstPeriod) return picked + (phoneDst - deviceDst);
  return picked + phoneDst;
}

double zqPlaybackStartDate(double picked, const ZQDeviceZoneAndDstTimeBean *deviceZone) {
  const double phoneDst = std::trunc(platform::TimeZone::system().daylightSavingOffset(picked));
  const int32_t deviceDst = deviceZone ? deviceZone->deviceTimeDST : 0;
  bool inPeriod = false;
  if (deviceDst != 0) {
    const int64_t year = ZQPublicUtil::getGregorianTimeStructWithDate(picked).dwYear;
    inPeriod = ZQPublicUtil::isInDstTimeWithZoneTime(*deviceZone, year,
                                                     static_cast<int64_t>(std::floor(picked)));
  }
  return zqPlaybackStartDate(picked, phoneDst, deviceDst, inPeriod);
}

std::string zqPlaybackPickedText(const std::string &day, const std::string &time) {
  return day + " " + time;
}

std::optional<std::string> zqPlaybackStartText(const std::string &pickedText,
                                               const ZQDeviceZoneAndDstTimeBean *deviceZone) {
  const std::optional<double> picked = ZQPublicUtil::getDateWithGregorianDateString(pickedText);
  if (!picked) return std::nullopt;
  return ZQPublicUtil::getDateStringWithDate(zqPlaybackStartDate(*picked, deviceZone));
}

}  // namespace zq_playback
