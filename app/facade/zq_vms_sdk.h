#pragma once
// ZQVmsSDK: the app's facade for devices behind a video-management platform
// ("VMSSDK", DVR type 2), over the device SDK's platform functions: login and
// logout with the alarm callback, the platform tree, live view, PTZ and
// presets, talk, fisheye, record search, playback, alarm logs and platform
// settings. Failures are logged with "[VMS]" and left in the records.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "sdk/records/talvex_media_records.h"

namespace ZQVmsSDK {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Channel = std::shared_ptr<ZQChannelInfoBean>;

// Opens the playing stream again on the device's current platform login;
// YES when a handle was opened (then in `copyStreamHandle2`).
bool startSwitchLiveVMS(const Channel &channel, const Device &device,
                        fDecodeVideoCallBackV30 videoCallBack, fPlayParseCallBack recordingCallBack,
                        fDecodeAudioCallBack audioCallBack, fPlayDataCallBack realDataCallBack);
// Stops one stream of a switch.
void stopSwitchLive(const Channel &channel, const Device &device, void *stopHandle);
// Registers the platform alarm callback for a login handle.
void setSDKAlarmCallBackWithVms(void *loginHandle);

}  // namespace ZQVmsSDK
