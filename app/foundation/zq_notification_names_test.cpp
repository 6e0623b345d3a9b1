/*
 * Pins the texts of the notification names and userInfo keys, and tries some names on the default
 * centre. Both tables pair a header constant with a literal written out by hand, so an edit to the
 * header alone makes a comparison fail. The last test posts on a centre that other code in the
 * process can share, and therefore checks first that nobody observes the name it starts with.
 */
#include "app/foundation/zq_notification_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/foundation/notification_center.h"

namespace {

// One row: the constant under test and the text expected of it. The text is typed out again rather
// than taken from the header, since otherwise both sides would change together.
struct Name {
  const char *constant;
  const char *text;
};

// Every name against the text the posters and observers meet on; a slip in
// one constant parts a poster from its observers without any other sign.
TEST(ZQNotificationNames, EveryNameIsSpelledAsTheAppPostsIt) {
  // Kept by hand: a constant added to the header is checked only once it has a row here.
  const Name names[] = {
      {zqnotice::kEventSdkDeviceLogin, "EVENT_SDK_DEVICE_LOGIN"},
      {zqnotice::kEventSdkDeviceLogout, "EVENT_SDK_DEVICE_LOGOUT"},
      {zqnotice::kEventSdkExceptionCallBack, "EVENT_SDK_EXCEPTION_CALL_BACK"},
      {zqnotice::kEventAlarmMessageExceptionCallback, "EVENT_ALARM_MESSAGE_EXCEPTION_CALLBACK"},
      {zqnotice::kEventNvrRtspExceptionCallBack, "EVENT_NVR_RTSP_EXCEPTION_CALL_BACK"},
      {zqnotice::kEventPtzControlError, "EVENT_PTZ_CONTROL_ERROR"},
      {zqnotice::kEventUpgradeNewVersion, "EVENT_UPGRADE_NEW_VERSION"},
      {zqnotice::kDeviceStatusChanged, "DEVICE_STATUS_CHANGED"},
      {zqnotice::kDeviceHasUnreadAlarmEvent, "DEVICE_HAS_UNREAD_ALARMEVENT"},
      {zqnotice::kDeviceOnlineHasNewAlarmEvent, "DEVICE_ONLINE_HAS_NEW_ALARMEVENT"},
      {zqnotice::kDeviceManualQueryHasNewAlarmEvent, "DEVICE_MANUAL_QUERY_HAS_NEW_ALARMEVENT"},
      {zqnotice::kEventHasNewAlarm, "EVENT_HAS_NEW_ALARM"},
      {zqnotice::kEventNoNewAlarm, "EVENT_NO_NEW_ALARM"},
      {zqnotice::kUpdateDeviceInfoListFinish, "UPDATE_DEVICEINFOLIST_FINISH"},
      {zqnotice::kEventReloadDeviceStart, "EVENT_RELOAD_DEVICE_START"},
      {zqnotice::kEventReloadDeviceEnd, "EVENT_RELOAD_DEVICE_END"},
      {zqnotice::kEventDevicChannelUpdateSucceed, "EVENT_DEVIC_CHANNEL_UPDATE_SUCCEED"},
      {zqnotice::kEventAddNewDevice, "EVENT_ADD_NEW_DEVICE"},
      {zqnotice::kEventAddShareDevice, "EVENT_ADD_SHARE_DEVICE"},
      {zqnotice::kAddDeviceFinish, "ADDDEVICE_FINISH"},
      {zqnotice::kAddDevice, "ADDDEVICE"},
      {zqnotice::kEventModifyDevice, "EVENT_MODIFY_DEVICE"},
      {zqnotice::kEventRefreshEnd, "EVENT_REFRESH_END"},
      {zqnotice::kGetLiveChannelScreenShotEnd, "GetLiveChannelScreenShotEnd"},
      {zqnotice::kBeginBackgroundTaskEvent, "BEGIN_BACKGROUND_TASK_EVENT"},
      {zqnotice::kEventCloseSoundCallBack, "EVENT_CLOSE_SOUND_CALL_BACK"},
      {zqnotice::kEventOpenSoundCallBack, "EVENT_OPEN_SOUND_CALL_BACK"},
      {zqnotice::kEventCloseVoiceIntercomCallBack, "EVENT_CLOSE_VOICEINTERCOM_CALL_BACK"},
      {zqnotice::kEventClearNowCellListCallBack, "EVENT_CLEARNOWCELLLIST_CALL_BACK"},
      {zqnotice::kStartPlaybackList, "startPlaybackList"},
      {zqnotice::kImageNotification, "imageNotification"},
      {zqnotice::kCapturePictureSuccess, "CAPTURE_PICTURE_SUCCESS"},
      {zqnotice::kJumpToFileManager, "JUMP_TO_FILEMANAGER"},
      {zqnotice::kGetFavroites, "getFavroites"},
      {zqnotice::kBackToApp, "BACKTOAPP"},
      {zqnotice::kH5NeedRotation, "H5_NEED_ROTATION"},
      {zqnotice::kShowTimePickerController, "SHOW_TIMEPICKERCONTROLLER"},
      {zqnotice::kShowAudioExportVc, "SHOW_AUDIO_EXPORT_VC"},
      {zqnotice::kH5FinishLoad, "H5_FINISH_LOAD"},
      {zqnotice::kAccountCancellationResultNotification, "kAccountCancellationResultNotification"},
      {zqnotice::kEventNetworkStatusChanged, "EVENT_NETWORK_STATUS_CHANGED"},
      {zqnotice::kGetVersionInfoSuccess, "GetVersionInfoSuccess"},
      {zqnotice::kLoadLaunchAlertView, "LOADLAUNCHALERTVIEW"},
      {zqnotice::kLaunchSearchAlertViewNoShow, "LAUNCH_SEARCH_ALERTVIEW_NO_SHOW"},
      {zqnotice::kJqcloudNotice, "JQCLOUD_NOTICE"},
      {zqnotice::kHasCloseNotice, "hasCloseNotice"},
      {zqnotice::kRefreshView, "refreshView"},
      {zqnotice::kDeletePicture, "deletePicture"},
      {zqnotice::kEventThemeChange, "EVENT_THEME_CHANGE"},
      {zqnotice::kEventUpgradeSucceed, "EVENT_UPGRADE_SUCCEED"},
      {zqnotice::kNotificationZQNetworkTrafficChanged, "kNotificationZQNetworkTrafficChanged"},
      {zqnotice::kShareFile, "shareFile"},
  };
  // Holds std::string so that names are compared by text; a set of bare pointers would compare
  // addresses, and two constants with one text could pass as distinct.
  std::set<std::string> distinct;
  for (const auto &n : names) {
    // EXPECT_STREQ compares the characters, where EXPECT_EQ on two char pointers would compare
    // addresses. A mismatch does not stop the loop, so one run reports every misspelt name.
    EXPECT_STREQ(n.constant, n.text);
    distinct.insert(n.constant);
  }
  // Two constants with one text would leave the set smaller than the table, and a post under one
  // would then reach the observers of the other.
  EXPECT_EQ(distinct.size(), std::size(names));
}

TEST(ZQNotificationNames, SharedUserInfoKeysKeepTheirCase) {
  // kKeyDeviceId and kKeyLoginDeviceId differ only in the case of their first letter, so the
  // comparison must stay case-sensitive.
  const Name keys[] = {
      {zqnotice::kKeyDeviceId, "deviceId"},
      {zqnotice::kKeyLoginDeviceId, "DeviceId"},
      {zqnotice::kKeyHandle, "handle"},
      {zqnotice::kKeyAlarmType, "alarmType"},
      {zqnotice::kKeySessionNo, "sessionNo"},
      {zqnotice::kKeyErrorType, "errorType"},
      {zqnotice::kKeyLastErrorCode, "lastErrorCode"},
      {zqnotice::kKeyDeviceInfo, "deviceInfo"},
      {zqnotice::kKeyNewAlarmEventCount, "newAlarmEventCount"},
      {zqnotice::kKeyCallBackId, "callBackID"},
      {zqnotice::kKeyZQPlugin, "ZQPlugin"},
  };
  for (const auto &k : keys) EXPECT_STREQ(k.constant, k.text);
}

TEST(ZQNotificationNames, ANoticeWithNoObserverIsANoOp) {
  auto &center = platform::NotificationCenter::defaultCenter();
  // An assertion rather than an expectation: with an observer left over from elsewhere, the test
  // would no longer show what a post without observers does, so it stops here.
  ASSERT_EQ(center.observerCount(zqnotice::kEventHasNewAlarm), 0u);
  center.post(zqnotice::kEventHasNewAlarm);
  center.post(zqnotice::kEventReloadDeviceEnd, nullptr, {{zqnotice::kKeyDeviceId, "D1"}});
  EXPECT_EQ(center.observerCount(zqnotice::kEventHasNewAlarm), 0u);

  // Declared before the token, so it is still alive when the token is destroyed; the lambda holds
  // it by reference.
  int heard = 0;
  auto token = center.addObserver(zqnotice::kEventNoNewAlarm,
                                  [&](const platform::Notification &) { ++heard; });
  center.post(zqnotice::kEventHasNewAlarm);
  EXPECT_EQ(heard, 0);  // an observer of another name hears nothing
  center.post(zqnotice::kEventNoNewAlarm);
  // Read straight after the post, so the observer is expected to have run before post returns; a
  // count of one also rules out a double delivery.
  EXPECT_EQ(heard, 1);
}

}  // namespace
