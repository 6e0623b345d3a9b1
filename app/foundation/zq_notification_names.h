#pragma once
// The app-wide notification vocabulary: every name posted on the default
// centre, spelled once. Posters and observers use these constants, never the
// literal. The texts are the app's own and stay as they are, odd spellings
// ("DEVIC", "Favroites") and mixed case included: a poster and its observers
// must meet on the same text. The userInfo keys that more than one poster or
// observer reads are here too.

namespace zqnotice {

// Device sessions and device-SDK events.
inline constexpr const char *kEventSdkDeviceLogin = "EVENT_SDK_DEVICE_LOGIN";
inline constexpr const char *kEventSdkDeviceLogout = "EVENT_SDK_DEVICE_LOGOUT";
inline constexpr const char *kEventSdkExceptionCallBack = "EVENT_SDK_EXCEPTION_CALL_BACK";
inline constexpr const char *kEventAlarmMessageExceptionCallback =
    "EVENT_ALARM_MESSAGE_EXCEPTION_CALLBACK";
inline constexpr const char *kEventNvrRtspExceptionCallBack = "EVENT_NVR_RTSP_EXCEPTION_CALL_BACK";
inline constexpr const char *kEventPtzControlError = "EVENT_PTZ_CONTROL_ERROR";
inline constexpr const char *kEventUpgradeNewVersion = "EVENT_UPGRADE_NEW_VERSION";
inline constexpr const char *kDeviceStatusChanged = "DEVICE_STATUS_CHANGED";

// The cloud account: its session ended on the service's side and a login
// with the stored password was refused, so the user must sign in again.
inline constexpr const char *kCloudSessionEnded = "CLOUD_SESSION_ENDED";

// Alarm events.
inline constexpr const char *kDeviceHasUnreadAlarmEvent = "DEVICE_HAS_UNREAD_ALARMEVENT";
inline constexpr const char *kDeviceOnlineHasNewAlarmEvent = "DEVICE_ONLINE_HAS_NEW_ALARMEVENT";
inline constexpr const char *kDeviceManualQueryHasNewAlarmEvent =
    "DEVICE_MANUAL_QUERY_HAS_NEW_ALARMEVENT";
inline constexpr const char *kEventHasNewAlarm = "EVENT_HAS_NEW_ALARM";
inline constexpr const char *kEventNoNewAlarm = "EVENT_NO_NEW_ALARM";

// Device list and device management.
inline constexpr const char *kUpdateDeviceInfoListFinish = "UPDATE_DEVICEINFOLIST_FINISH";
inline constexpr const char *kEventReloadDeviceStart = "EVENT_RELOAD_DEVICE_START";
inline constexpr const char *kEventReloadDeviceEnd = "EVENT_RELOAD_DEVICE_END";
inline constexpr const char *kEventDevicChannelUpdateSucceed = "EVENT_DEVIC_CHANNEL_UPDATE_SUCCEED";
inline constexpr const char *kEventAddNewDevice = "EVENT_ADD_NEW_DEVICE";
inline constexpr const char *kEventAddShareDevice = "EVENT_ADD_SHARE_DEVICE";
inline constexpr const char *kAddDeviceFinish = "ADDDEVICE_FINISH";
inline constexpr const char *kAddDevice = "ADDDEVICE";
inline constexpr const char *kEventModifyDevice = "EVENT_MODIFY_DEVICE";
inline constexpr const char *kEventRefreshEnd = "EVENT_REFRESH_END";
inline constexpr const char *kGetLiveChannelScreenShotEnd = "GetLiveChannelScreenShotEnd";

// Media, sound and playback.
inline constexpr const char *kBeginBackgroundTaskEvent = "BEGIN_BACKGROUND_TASK_EVENT";
inline constexpr const char *kEventCloseSoundCallBack = "EVENT_CLOSE_SOUND_CALL_BACK";
inline constexpr const char *kEventOpenSoundCallBack = "EVENT_OPEN_SOUND_CALL_BACK";
inline constexpr const char *kEventCloseVoiceIntercomCallBack =
    "EVENT_CLOSE_VOICEINTERCOM_CALL_BACK";
inline constexpr const char *kEventClearNowCellListCallBack = "EVENT_CLEARNOWCELLLIST_CALL_BACK";
inline constexpr const char *kStartPlaybackList = "startPlaybackList";
inline constexpr const char *kImageNotification = "imageNotification";
inline constexpr const char *kCapturePictureSuccess = "CAPTURE_PICTURE_SUCCESS";
inline constexpr const char *kJumpToFileManager = "JUMP_TO_FILEMANAGER";
inline constexpr const char *kGetFavroites = "getFavroites";

// The HTML5 configuration pages' bridge.
inline constexpr const char *kBackToApp = "BACKTOAPP";
inline constexpr const char *kH5NeedRotation = "H5_NEED_ROTATION";
inline constexpr const char *kShowTimePickerController = "SHOW_TIMEPICKERCONTROLLER";
inline constexpr const char *kShowAudioExportVc = "SHOW_AUDIO_EXPORT_VC";
inline constexpr const char *kH5FinishLoad = "H5_FINISH_LOAD";
inline constexpr const char *kAccountCancellationResultNotification =
    "kAccountCancellationResultNotification";

// App state, prompts and lists.
inline constexpr const char *kEventNetworkStatusChanged = "EVENT_NETWORK_STATUS_CHANGED";
inline constexpr const char *kGetVersionInfoSuccess = "GetVersionInfoSuccess";
inline constexpr const char *kLoadLaunchAlertView = "LOADLAUNCHALERTVIEW";
inline constexpr const char *kLaunchSearchAlertViewNoShow = "LAUNCH_SEARCH_ALERTVIEW_NO_SHOW";
inline constexpr const char *kJqcloudNotice = "JQCLOUD_NOTICE";
inline constexpr const char *kHasCloseNotice = "hasCloseNotice";
inline constexpr const char *kRefreshView = "refreshView";
inline constexpr const char *kDeletePicture = "deletePicture";

// Observed by screens and posted by no part of the app.
inline constexpr const char *kEventThemeChange = "EVENT_THEME_CHANGE";
inline constexpr const char *kEventUpgradeSucceed = "EVENT_UPGRADE_SUCCEED";
inline constexpr const char *kNotificationZQNetworkTrafficChanged =
    "kNotificationZQNetworkTrafficChanged";
inline constexpr const char *kShareFile = "shareFile";

// userInfo keys. The exception callback's "deviceId" begins lower-case, the
// login notice's "DeviceId" upper-case; both are read by the device screens.
inline constexpr const char *kKeyDeviceId = "deviceId";
inline constexpr const char *kKeyLoginDeviceId = "DeviceId";
inline constexpr const char *kKeyHandle = "handle";
inline constexpr const char *kKeyAlarmType = "alarmType";
inline constexpr const char *kKeySessionNo = "sessionNo";
inline constexpr const char *kKeyErrorType = "errorType";
inline constexpr const char *kKeyLastErrorCode = "lastErrorCode";
inline constexpr const char *kKeyDeviceInfo = "deviceInfo";
inline constexpr const char *kKeyNewAlarmEventCount = "newAlarmEventCount";
inline constexpr const char *kKeyCallBackId = "callBackID";
inline constexpr const char *kKeyZQPlugin = "ZQPlugin";

}  // namespace zqnotice
