#pragma once
// The app-wide notification vocabulary: every name posted on the default
// centre, spelled once. Posters and observers use these constants, never the
// literal.

namespace zqnotice {

// Device sessions and device-SDK events.
inline constexpr const char *kEventSdkExceptionCallBack = "EVENT_SDK_EXCEPTION_CALL_BACK";
inline constexpr const char *kEventAlarmMessageExceptionCallback =
    "EVENT_ALARM_MESSAGE_EXCEPTION_CALLBACK";

// Media, sound and the life cycle.
inline constexpr const char *kBeginBackgroundTaskEvent = "BEGIN_BACKGROUND_TASK_EVENT";
inline constexpr const char *kEventCloseSoundCallBack = "EVENT_CLOSE_SOUND_CALL_BACK";
inline constexpr const char *kEventOpenSoundCallBack = "EVENT_OPEN_SOUND_CALL_BACK";
inline constexpr const char *kEventNetworkStatusChanged = "EVENT_NETWORK_STATUS_CHANGED";

}  // namespace zqnotice
