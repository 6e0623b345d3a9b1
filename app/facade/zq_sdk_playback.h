#pragma once
// ZQSDK: a recorder's recordings of "SDK2" devices: the search of a
// channel's recordings and their playback, with its controls. Times sent to
// the device move into its clock and received ones back (zqfacade::ZoneRule);
// the playback handle is the preview's `recordStreamHandleSDK2` (0 none).

#include <cstdint>
#include <functional>

#include "app/facade/zq_sdk.h"
#include "app/foundation/zq_find_data.h"
#include "vextal/base/vextal_sdk_api.h"

namespace ZQSDK {

// Appends the channel's recordings between the two times (phone clock).
void queryFindDataList(ZQFindData::List &out, const Channel &channel, const Device &device,
                       tagVEXTALTime startTime, tagVEXTALTime stopTime);

// Opens the playback of the range, registers the callbacks (each with a
// null user value) and starts playing at `toTime`.
void startPlayBack(const Channel &channel, const Device &device, tagVEXTALTime startTime,
                   tagVEXTALTime stopTime, tagVEXTALTime toTime,
                   VEXTAL_StreamDataCallBack useVideoCallBack,
                   VEXTAL_StreamDataCallBack andAudioCallBack,
                   VEXTAL_StreamDataCallBack recordingCallBack,
                   VEXTAL_SourceDataCallBack realDataCallBack,
                   VEXTAL_PlayerMsgCallBack playerMsgCallBack,
                   VEXTAL_StreamDataCallBack audioParseAudioCallBack);
bool stopPlayBack(const Channel &channel);

// One control command with its input or output chosen by the command; 0,
// or the SDK's last error.
int32_t playbackControl(int32_t handle, uint32_t useCommand, int64_t withOffset, int64_t inSpeed,
                        const tagVEXTALTime *withTime);
bool playbackControl_Start(int32_t handle);
bool playbackControl_Pause(int32_t handle);
bool playbackControl_Resume(const Channel &channel);
// The playing time (phone clock); the block hears whether it was read.
tagVEXTALTime playbackControl_GetProgessWithChannelInfo(const Channel &channel,
                                                        const std::function<void(bool)> &compBlock);
bool playbackControl_SetProgressWithChannelInfo(const Channel &channel, tagVEXTALTime time);
// Reads the speed; the value read stays here.
bool playbackControl_GetSpeed(int32_t handle, int64_t speed, int64_t len);
bool playbackControl_SetSpeed(const Channel &channel, int64_t speed);
bool playbackControl_PlaySingleFrame(int32_t handle, tagVEXTALTime time);
bool playbackControl_PlaySingleFrame(int32_t handle, int64_t speed);

}  // namespace ZQSDK
