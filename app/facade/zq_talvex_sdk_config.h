#pragma once
// ZQTalvexSDK: settings of an "SDK3" device through the SDK's generic and
// dedicated configuration calls, PTZ moves and presets, and maintenance.
// Most write 0 or the SDK's last error into the device's `lastErrorCode`;
// the image, disk-full and record-plan calls say below what they write.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_alarm_out_bean.h"
#include "app/foundation/zq_channel_ptz_info.h"
#include "app/foundation/zq_device_time_beans.h"

struct tagTALVEXVideoCapInfo;
struct tagTALVEXVideoStreamInfoList;
struct tagTALVEXVideoModeInfo;
struct tagTALVEXImagingEnhance;
struct tagTALVEXImageCapabilities;

namespace ZQTalvexSDK {

// Stream capabilities (capability 4); a null record is 102 without a call.
bool getStreamCapWithDevSDK3(const Device &device, int32_t channel,
                             tagTALVEXVideoCapInfo *videoCfg);
// Stream list (122) and video mode (124); YES only when both reads succeed.
bool getStreamCfgWithDevSDK3(const Device &device, int32_t channel,
                             tagTALVEXVideoStreamInfoList *videoCfg,
                             tagTALVEXVideoModeInfo *videoMode);
bool setStreamCfgWithDevSDK3(const Device &device, int32_t channel,
                             tagTALVEXVideoStreamInfoList *videoCfg);

// The device's alarm outputs (150), names as UTF-8; one switched (151).
bool getAlarmOutCfgWithDevSDK3(const Device &device, std::vector<ZQAlarmOutBean> &alarmList);
bool setAlarmOutCfgWithDevSDK3(const Device &device, int32_t channel,
                               const ZQAlarmOutBean &alarmBean);

// The phone's present time with the bean's zone and daylight-saving rule.
bool setDeviceSystemTime(const ZQSystemTimeBean &time, const Device &device);
bool setCloudState(bool state, const Device &device);
// Serial number and activation code into the LAN row.
bool getDevManageInfoWithDeviceInfo(const Device &device);
bool restartDeviceSDK3(const Device &device);

// Overwrite when the disk is full: the read leaves 1 (overwrites) or 0 in
// `lastErrorCode`, or the SDK's error.
void getFullStrategyWithDevSDK3(const Device &device);
bool setFullStrategyWithDevSDK3(const Device &device, int32_t switchStatus);

// The weekly record plan as seven day flags (1 recorded) and a record type
// (0 motion, 1 continuous). The read marks days of `timeArray` in place.
bool getVideoPlanConfigWithDevSDK3(const Device &device, int32_t channelId,
                                   std::vector<int32_t> &timeArray, int32_t *recordType);
bool setVideoPlanConfigWithDevSDK3(const Device &device, int32_t channelId,
                                   const std::vector<int32_t> &timeArray, int32_t recordType);

// Image enhancement (237 read into `imageEnhanceCfg`, 236 written from the
// values under "Brightness", "Contrast", "Saturation", "Sharpness",
// "ImageRotation", "2DNoiseReduce", "3DNoiseReduce") and image capabilities
// (capability 5 into `imageCapality`, its first byte in the channel's
// `isSupportImageCfg`).
bool getImageEnhanceConfig(void *loginHandle, const Channel &channdelInfo,
                           tagTALVEXImagingEnhance *imageEnhanceCfg);
bool setImageEnhanceConfig(void *loginHandle, int32_t channdelId,
                           const std::map<std::string, int32_t> &parmas);
bool getImageCapability(const Device &device, const Channel &channdelInfo,
                        tagTALVEXImageCapabilities *imageCapality);

// Starts a move on the PTZ queue (in order) and returns. A failure leaves
// the pane's `lastErrorCode` at 0 and is told on the main queue: on the
// device login as a toast, with the code in the pane's `lastPtzErrorCode`;
// on the platform's as one "EVENT_PTZ_CONTROL_ERROR" with the code.
void ptzControl(Login login, const Channel &channel, const Device &device, int32_t command,
                int32_t speed);
inline void ptzControlSDK3(const Channel &channel, const Device &device, int32_t command,
                           int32_t /*optionTag*/, int32_t speed) {
  ptzControl(Login::Device, channel, device, command, speed);
}
// Goes to a preset at once; a failure is told like a move's, the
// platform's notice on the calling thread.
void ptzPreset(Login login, const Channel &channel, const Device &device, int32_t presetIndex);
inline void ptzPresetSDK3(const Channel &channel, const Device &device, int32_t presetIndex) {
  ptzPreset(Login::Device, channel, device, presetIndex);
}
// Appends the channel's presets (named "<id> <name>" on the platform, by
// their name on the device); YES also when the channel has none (11). The
// device login leaves 0 or the code in the device's `lastErrorCode`.
bool queryPTZinfoWithDeviceInfo(Login login, const Device &device, const Channel &channel,
                                std::vector<ZQChannelPTZInfo> &PtzPersetsList);
inline bool querySdk3PtzinfoWithDeviceInfo(const Device &device, const Channel &channel,
                                           std::vector<ZQChannelPTZInfo> &PtzPersetsList) {
  return queryPTZinfoWithDeviceInfo(Login::Device, device, channel, PtzPersetsList);
}

}  // namespace ZQTalvexSDK
