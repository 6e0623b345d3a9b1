#pragma once
// ZQTalvexSDK: playback of an "SDK3" channel's recordings (a URL-based fast
// path or a time-based one), and the playback controls of both logins. The play handle and the last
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

// What a recorder's replay address asks for: the whole day being played,
// from its first to its last second on the same clock, so that the stream
// covers a day played after a drag back as well as today, and both ends
// move into the device's zone together. The day is the position's, or the
// fallback's when no position is given (a zero year).
struct RecorderReplayDay {
  tagVEXTALTime begin{};
  tagVEXTALTime end{};
};
RecorderReplayDay recorderReplayDay(const tagVEXTALTime &position, const tagVEXTALTime &fallback);

// The fast path's replay URL of a ZEZE device on the LAN: the stitched URL's
// scheme and path on the device's replay-URL host and port, without empty
// path parts or a trailing "/"; nothing when either cannot be read.
std::optional<std::string> replayUrlOnReplayHost(const std::string &replayUrl,
                                                 const std::string &stitchedUrl);

// The controls of a playing recording, on either login: the pane's
// playback handle is `recordStreamHandleSDK3` on the device login and
// `recordStreamHandleVMS` on the platform's. Where the two differ: the
// platform's position and single-frame steps leave their outcome in the
// pane's `lastSectionErrorCode` (a position also in `lastRecordErrorCode`),
// its speed table maps 11 to 13 where a device's maps 11 alone, and a failed
// speed there also goes to the pane's `lastErrorCode`; a device's speed
// leaves a kept record error alone. Log lines carry "[SDK3]" or "[VMS]".
void *playbackHandleOf(const Channel &channel, Login login);

bool playbackControl_StartSDK3(void *streamHandle, Login login = Login::Device);
inline bool playbackControl_Start(Login login, const Channel &channel) {
  return playbackControl_StartSDK3(playbackHandleOf(channel, login), login);
}
void playbackControl_PauseSDK3(void *streamHandle, Login login = Login::Device);
inline void playbackControl_Pause(Login login, const Channel &channel) {
  playbackControl_PauseSDK3(playbackHandleOf(channel, login), login);
}
// A refused resume leaves its code in the pane's `lastRecordErrorCode`; a
// resumed one clears it on the device login and leaves it on the
// platform's.
void playbackControl_Resume(Login login, const Channel &channel);
inline void playbackControl_ResumeSDK3(const Channel &channel) {
  playbackControl_Resume(Login::Device, channel);
}
// The position (zone rule); the completion hears whether it was read. All
// zeros when it was not.
tagVEXTALTime playbackControl_GetProgess(Login login, const Channel &channel,
                                         const std::function<void(bool)> &compBlock);
inline tagVEXTALTime playbackControl_GetProgessSDK3WithChannelInfo(
    const Channel &channel, const std::function<void(bool)> &compBlock) {
  return playbackControl_GetProgess(Login::Device, channel, compBlock);
}
bool playbackControl_SetProgress(Login login, const Channel &channel, const tagVEXTALTime &time);
inline bool playbackControl_SetProgressSDK3WithChannelInfo(const Channel &channel,
                                                           const tagVEXTALTime &time) {
  return playbackControl_SetProgress(Login::Device, channel, time);
}
void playbackControl_GetSpeedSDK3(void *streamHandle, int64_t speed, int32_t len,
                                  Login login = Login::Device);
// The speed code the SDK takes for the app's.
int64_t playbackSpeedForSDK(int64_t speed, Login login);
void playbackControl_SetSpeed(Login login, const Channel &channel, int64_t speed);
inline void playbackControl_SetSpeedSDK3(const Channel &channel, int64_t speed) {
  playbackControl_SetSpeed(Login::Device, channel, speed);
}
bool playbackControl_PlaySingleFrameSDK3(void *streamHandle, int64_t speed);
bool playbackControl_PlaySingleFrame(Login login, const Channel &channel, int64_t speed);
// One frame at `time` (the phone's clock); `speed` is not used.
bool playbackControl_PlaySingleFrameSDK3(void *streamHandle, int64_t speed,
                                         const tagVEXTALTime &time, Login login = Login::Device);
bool playbackControl_PlaySingleFrame(Login login, const Channel &channel, int64_t speed,
                                     const tagVEXTALTime &time);
// Stops the pane's playback; the handle is dropped whatever the SDK says,
// the fisheye flags only when it stopped.
bool stopPlayback(Login login, const Channel &channel);
inline bool playbackControl_StopSDK3(const Channel &channel) {
  return stopPlayback(Login::Device, channel);
}

}  // namespace ZQTalvexSDK
