#pragma once
// Where playback starts for a day and time of day the user picked: the
// calendar and the wheels show the phone's clock, the device keeps its
// recordings on its own. One rule for every screen that takes a start time
// from the picker (the recordings screen's calendar, the channel picker).
//
// T is the picked moment read in the phone's zone (seconds since 1970), L
// the phone zone's daylight-saving offset at T in whole seconds, D the
// device's daylight-saving shift (`deviceTimeDST`, 0 when it keeps none).
// Inside the device's daylight-saving period of T's year the start is
// T + (L − D), else T + L.

#include <cstdint>
#include <optional>
#include <string>

struct ZQDeviceZoneAndDstTimeBean;

namespace zq_playback {

double zqPlaybackStartDate(double picked, double phoneDst, int32_t deviceDst,
                           bool inDeviceDstPeriod);
// L from the phone's zone, D and the period from the device's zone record
// (none: the device keeps no daylight saving).
double zqPlaybackStartDate(double picked, const ZQDeviceZoneAndDstTimeBean *deviceZone);

// The picked day ("y-M-d", unpadded as the calendar writes it) and time of
// day ("HH:mm:ss") as one text, and the start it stands for as
// "yyyy-MM-dd HH:mm:ss"; nothing when the text is no date.
std::string zqPlaybackPickedText(const std::string &day, const std::string &time);
std::optional<std::string> zqPlaybackStartText(const std::string &pickedText,
                                               const ZQDeviceZoneAndDstTimeBean *deviceZone);

}  // namespace zq_playback
