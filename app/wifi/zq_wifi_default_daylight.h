#pragma once
// The default daylight-saving setting a camera gets at the end of a Wi-Fi
// set-up: DST off, in the phone's time zone. It is kept as the device's
// pending time setting (under the user id followed by the serial number or
// cloud name), which the device facade applies after the next login, and,
// when the device shows online, written to the device at once on the
// background queue; a written setting is no longer pending.

#include <memory>
#include <string>

#include "app/devices/zq_device_add_batch_services.h"

class ZQDeviceInfoBean;

// The pending entry's key of the device.
std::string zqWiFiDaylightDeviceKey(ZQDeviceAddBatchServices &services,
                                    const ZQDeviceInfoBean &device);

// Stores the setting ("TimeBeanSetting" and the pending entry) and starts
// the write; returns at once.
void zqWiFiSaveDefaultDaylightSetting(ZQDeviceAddBatchServices &services,
                                      const std::shared_ptr<ZQDeviceInfoBean> &device);
