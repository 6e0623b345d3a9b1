#pragma once
// ZQTalvexSDK: settings of an "SDK3" device through the SDK's generic and
// dedicated configuration calls, PTZ moves and presets, and maintenance.
// Most write 0 or the SDK's last error into the device's `lastErrorCode`.

#include <cstdint>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_alarm_out_bean.h"
#include "app/foundation/zq_device_time_beans.h"

struct tagTALVEXVideoStreamInfoList;
struct tagTALVEXVideoModeInfo;

namespace ZQTalvexSDK {

bool setDeviceSystemTime(const ZQSystemTimeBean &time, const Device &device);
// Stream list (122) and video mode (124); YES only when both reads succeed.
bool getStreamCfgWithDevSDK3(const Device &device, int32_t channel,
                             tagTALVEXVideoStreamInfoList *videoCfg,
                             tagTALVEXVideoModeInfo *videoMode);
bool getAlarmOutCfgWithDevSDK3(const Device &device, std::vector<ZQAlarmOutBean> &alarmList);

}  // namespace ZQTalvexSDK
