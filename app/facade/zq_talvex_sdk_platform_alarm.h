#pragma once
// ZQTalvexSDK on the platform login: its alarm log as the app's alarm
// events, the video channel linked to an alarm input, and the platform settings the device
// screens write or read (daylight saving, the cloud access switch, the
// serial number and cloud registration code). Each setting leaves 0 or the
// SDK's last error in the device's `lastErrorCode`.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_device_time_beans.h"

namespace ZQTalvexSDK {

using AlarmEvents = std::vector<std::shared_ptr<ZQAlarmEventBean>>;

// The most alarms one query reads.
constexpr int32_t kVmsAlarmLogLimit = 200;

// One page of the alarm log from `startTimestamp` (seconds), appended.
void queryAlarmEventListWithDevice(const Device &device, int32_t startTimestamp,
                                   AlarmEvents &alarmEventList);
// The video channel linked to alarm input `channelIndex`; 0 when none.
// `channelId` is not used.
int32_t getInputSwitchChannelInfoWithDeviceInfo(const Device &device, int32_t channelIndex,
                                                int32_t channelId);
bool VMS_SetDeviceSystemTime(const ZQSystemTimeBean &time, const Device &device);
bool VMS_SetCloudState(bool state, const Device &device);
// Serial number and registration code into the LAN row.
bool VMS_GetDevManageInfoWithDeviceInfo(const Device &device);

}  // namespace ZQTalvexSDK
