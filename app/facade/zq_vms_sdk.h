#pragma once
// ZQVmsSDK: the app's facade for devices behind a video-management platform
// ("VMSSDK", DVR type 2), over the device SDK's platform functions: login and
// logout with the alarm callback, the platform tree, live view, PTZ and
// presets, talk, fisheye, record search, playback, alarm logs and platform
// settings. Failures are logged with "[VMS]" and left in the records.
// The platform login handle is the device record's `userId2`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/facade/zq_talvex_sdk_live.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_channel_ptz_info.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/system/zq_in_vms_beans.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_media_records.h"

namespace ZQVmsSDK {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Channel = std::shared_ptr<ZQChannelInfoBean>;
using Orgs = std::vector<std::shared_ptr<ZQInVmsOrganizationBean>>;
using ZQPoint = ZQTalvexSDK::ZQPoint;

// ---- session ----------------------------------------------------------------

// The address a LAN login hands the SDK: a stored "a/b" becomes "b/a", and
// at most 64 characters of it are used.
std::string platformLoginAddress(const std::string &storedIp);
// LAN login from the record's `localDeviceInfo`; the outcome is in
// `userId2` and `lastErrorCode`.
void localLogin(const Device &device);
// Cloud login through the account's platform handle; the two texts are not
// used (the signed-in account is).
void cloudLogin(const Device &device, const std::string &cloudUsername,
                const std::string &cloudPassword);
// Obtains the account-level cloud handle once, when a user is signed in.
void loginCloudVMS();
// Registers the alarm callback on a login handle, with no user data.
void setSDKAlarmCallBackWithVms(void *loginHandle);
// Clears the record at once; the SDK logout of both held handles runs on the
// device manager's logout queue.
void logout(const Device &device);
// The alarm callback the SDK calls on its reporting thread.
void alarmMessCallBack(void *lpUserID, int32_t dwChannel, tagTALVEXAlarmInfo stAlarmInfo,
                       void *pBuf, int32_t dwBufLen, void *pUserData);

// ---- platform tree ------------------------------------------------------------

// The whole organisation tree, in the platform's order (empty when none).
Orgs inVmsOrganizationListBydeviceInfo(const Device &device);
// A restricted user's own organisations with a root (id 1); empty for
// administrators, on failure and when none is of the custom kind.
Orgs inVmsCustomOrgByDeviceInfo(const Device &device);
// The channel ids of one organisation; nothing on failure.
std::vector<int32_t> inVmscustomOrgChlIDsByDeviceInfo(const Device &device, int32_t orgID);
std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> inVmsDeviceInfoListBydeviceInfo(
    const Device &device, int32_t type);
std::vector<std::shared_ptr<ZQInVmsCloudDeviceInfoBean>> inVmsCloudDeviceInfoListBydeviceInfo(
    const Device &device);
// The video channels, with what the platform's distribution list says of
// each.
std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> inVmsChannelInfoListBydeviceInfo(
    const Device &device);
// `devType` of a managed device from the platform's sub-type.
int32_t deviceTypeOfSubType(int32_t subType);

// ---- live view ----------------------------------------------------------------

void initPlayLiveStateWithDeviceInfo(const Device &device, const Channel &channel);
// Tries the requested stream, then each lower one down to the main stream;
// the handle lands in `streamHandle2`, a failure in the pane's code.
void startLiveWithChannlInfo(const Channel &channel, const Device &device,
                             fDecodeVideoCallBackV30 videoCallBack,
                             fPlayParseCallBack recordingCallBack,
                             fDecodeAudioCallBack audioCallBack,
                             fPlayDataCallBack realDataCallBack);
// Opens stream type index `streamType` (0 main) on `uerId`, or on `userId2`
// when it is null; the play handle or null.
void *playUrlWithDeviceInfo(const Device &device, const Channel &channel, int32_t streamType,
                            void *uerId, fPlayDataCallBack realDataCallBack);
// Pictures go to the video callback, frames to the recording one, then
// sound; NO only when the pictures cannot be had.
bool setPlayCallBackWirhStreamHandle(void *streamHandle, void *uerId,
                                     fDecodeVideoCallBackV30 videoCallBack,
                                     fPlayParseCallBack recordingCallBack,
                                     fDecodeAudioCallBack audioCallBack,
                                     fPlayDataCallBack realDataCallBack);
// Opens the playing stream again on the device's current platform login;
// YES when a handle was opened (then in `copyStreamHandle2`).
bool startSwitchLiveVMS(const Channel &channel, const Device &device,
                        fDecodeVideoCallBackV30 videoCallBack, fPlayParseCallBack recordingCallBack,
                        fDecodeAudioCallBack audioCallBack, fPlayDataCallBack realDataCallBack);
// Stops one stream of a switch.
void stopSwitchLive(const Channel &channel, const Device &device, void *stopHandle);
void stopLive(const Channel &channel, const Device &device);

// ---- PTZ and presets ------------------------------------------------------------

// Returns at once (moves leave in order); a failure is posted once on the main queue.
void ptzControl(const Channel &channel, const Device &device, int32_t command, int32_t speed);
// Goes to a preset on the calling thread.
void ptzPreset(const Channel &channel, const Device &device, int32_t presetIndex);
// Appends the channel's presets; YES also when the channel has none (11).
bool queryPTZinfoWithDeviceInfo(const Device &device, const Channel &channel,
                                std::vector<ZQChannelPTZInfo> &PtzPersetsList);

// ---- talk -------------------------------------------------------------------------

void startVoiceIntercomWithVMSDeviceInfo(const Device &device, const Channel &channel,
                                         fParseVoiceCallBack videoCallBack);
void stopVoiceIntercom(const Device &device);
// The last talk opened on this path (kept after a stop).
void *sharedtalkHandle();

// ---- statistics, recording, fisheye -------------------------------------------------

std::string queryStreamDiagnosisWithChannelInfo(const Channel &channel);
bool writeMp4WithStreamHandle(void *streamHandle, const Channel &channel,
                              const std::string &localTime);
bool closeMp4WithStreamHandle(void *streamHandle);
void setFisheyeParamWithDeviceInfo(const Device &device, void *streamHandle, int32_t playModel,
                                   int32_t installModel);
void setFisheyeVideoCallBackWithDeviceInfo(const Device &device, void *streamHandle,
                                           int32_t callbackModel);
void mouseMoveWithMode(int32_t mode, const Device &device, void *streamHandle, ZQPoint point);

}  // namespace ZQVmsSDK
