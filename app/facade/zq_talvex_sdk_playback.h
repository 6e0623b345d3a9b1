#pragma once
// ZQTalvexSDK: playback of an "SDK3" channel's recordings (a URL-based fast
// path or a time-based one) and its controls. The play handle and the last
// failure are in the channel's `previewInfoBean` (`recordStreamHandleSDK3`,
// `lastRecordErrorCode`); times follow the zone rule.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/vextal_time.h"
#include "sdk/records/talvex_media_records.h"

namespace ZQTalvexSDK {

void startPlayBackSDK3(const Channel &channel, const Device &device,
                       const tagVEXTALTime &betweenStarttime, const tagVEXTALTime &andStoptime,
                       const tagVEXTALTime &toTime, int32_t andFileType,
                       fDecodeVideoCallBackV30 useVideoCallBack,
                       fDecodeAudioCallBack andAudioCallBack, fPlayParseCallBack recordingCallBack,
                       fPlayDataCallBack realDataCallBack);

// Tomorrow (from the phone's Gregorian calendar) at the argument's time of
// day; the second form counts from the given day instead of today.
tagVEXTALTime getNewTimeWithOldTime(tagVEXTALTime oldTime);
tagVEXTALTime getNewTimeWithOldTime(tagVEXTALTime oldTime, int32_t todayYear, int32_t todayMonth,
                                    int32_t todayDay);

// The fast path's replay URL of a ZEZE device on the LAN: the stitched URL's
// scheme and path on the device's replay-URL host and port, without empty
// path parts or a trailing "/"; nothing when either cannot be read.
std::optional<std::string> replayUrlOnReplayHost(const std::string &replayUrl,
                                                 const std::string &stitchedUrl);

bool playbackControl_StartSDK3(void *streamHandle);
void playbackControl_PauseSDK3(void *streamHandle);
void playbackControl_ResumeSDK3(const Channel &channel);
// The position (zone rule); the completion hears whether it was read. All
// zeros when it was not.
tagVEXTALTime playbackControl_GetProgessSDK3WithChannelInfo(
    const Channel &channel, const std::function<void(bool)> &compBlock);
bool playbackControl_SetProgressSDK3WithChannelInfo(const Channel &channel,
                                                    const tagVEXTALTime &time);
void playbackControl_GetSpeedSDK3(void *streamHandle, int64_t speed, int32_t len);
// Speed code 11 goes to the SDK as 15.
void playbackControl_SetSpeedSDK3(const Channel &channel, int64_t speed);
bool playbackControl_PlaySingleFrameSDK3(void *streamHandle, int64_t speed);
bool playbackControl_PlaySingleFrameSDK3(void *streamHandle, int64_t speed,
                                         const tagVEXTALTime &time);
// Clears the handle whatever the SDK answers.
bool playbackControl_StopSDK3(const Channel &channel);

}  // namespace ZQTalvexSDK
