#pragma once
// The wall clock a device showed when something happened on it. Alarm rows and
// the alarm filter's date keys both read an event's time through this, so that
// a row and its day always agree.

#include <cstdint>

class ZQDeviceInfoBean;

// Seconds whose UTC calendar split is the wall clock to show for instant `t`:
// with the record-time sync setting on and a zone the device reports (and the
// zone library knows), `t` plus that zone's standard offset plus the device's
// daylight-saving shift when `t` lies inside its daylight-saving period; else
// `t` plus the phone zone's offset at `t` (platform::TimeZone::system(), which
// tests set).
int64_t zqDeviceWallTime(int64_t t, const ZQDeviceInfoBean &device);
// A device that is gone: the phone's wall clock.
int64_t zqDeviceWallTime(int64_t t, const ZQDeviceInfoBean *device);
