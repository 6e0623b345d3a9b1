#pragma once
// Everything the device manager reaches outside itself: the cloud account
// service, the device-SDK facades, the alarm engine, the stores that keep
// per-device data, and the queues and notification centre it works on.
// The app installs the real ones at start-up; tests install fakes that add
// latency, fail or answer out of order.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/codes/zq_device_kind.h"
#include "app/device_manager/zq_device_list_services.h"
#include "app/device_manager/zq_device_channel_services.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/notification_center.h"

class ZQDeviceInfoBean;
struct ZQAlarmEventBean;

// The account service's device-list requests.
class ZQHttpsApi {
 public:
  using ErrorHandler = std::function<void(int32_t apiErrorCode)>;
  virtual ~ZQHttpsApi() = default;
  virtual void getCloudDeviceCounts(
      ErrorHandler errorHandler,
      std::function<void(int64_t cloudDeviceCounts, int64_t maxSegQueryCounts)> successHandler) = 0;
  // `startIndex` is the page number, from 1.
  virtual void getServicePageDevices(
      int64_t quantity, int64_t startIndex, ErrorHandler errorHandler,
      std::function<void(std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>)> successHandler) = 0;
};

// The device-SDK facades as the manager uses them: one synchronous login on
// the device's path and its logout.
class ZQDeviceLoginFacade {
 public:
  virtual ~ZQDeviceLoginFacade() = default;
  virtual void loginDevice(const std::shared_ptr<ZQDeviceInfoBean> &device, ZQError &error) = 0;
  virtual void logoutDevice(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  virtual void bindAlarmEventWithDevice(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  // Leaves a failure in the record's `lastErrorCode`.
  virtual void unbindAlarmEventWithDevice(const std::shared_ptr<ZQDeviceInfoBean> &) {}
  // Reads the channel list of a logged-in device again; 0, or 1 on failure.
  virtual int32_t refreshChannelList(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  // The name a logged-in device gives itself (an ONVIF camera's name scope,
  // else its manufacturer and model); empty when it tells none.
  virtual std::string deviceOwnName(const std::shared_ptr<ZQDeviceInfoBean> &) { return {}; }
  // The SDK-type detection run before a login: sets the record's `sdkType`
  // and, when the kind stays unknown, `DVRType` 6.
  virtual void queryDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &) {}
  // A login on one named path: "SDK2", "SDK3" or "VMSSDK" (the platform).
  // A recorder reached through the older SDK: a second login through the
  // cloud over SDK3 with the account, its cloud access switched on, that
  // login closed again. Blocks; nothing when the app has no such path.
  virtual void switchCloudAccessOnOverSDK3(const std::shared_ptr<ZQDeviceInfoBean> &,
                                           const std::string & /*user*/,
                                           const std::string & /*password*/) {}
  virtual void loginOnPath(const std::shared_ptr<ZQDeviceInfoBean> &device, ZQDeviceKind path,
                           ZQError &error) {
    if (path == ZQDeviceKind::VMSSDK)
      error.code = -1;
    else
      loginDevice(device, error);
  }
  // The same for a caller that holds the path as its text.
  void loginOnPath(const std::shared_ptr<ZQDeviceInfoBean> &device, const std::string &path,
                   ZQError &error) {
    loginOnPath(device, zqDeviceKindOf(path), error);
  }
};

// The alarm engine.
class ZQAlarmEventsSeam {
 public:
  virtual ~ZQAlarmEventsSeam() = default;
  virtual void queryAlarmEventAndPostNoticeWithDevice(
      const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  // Stores the events a device told of itself and keeps no log of (an
  // ONVIF camera's event notifications) while its push is on, and posts the
  // new-event notices.
  virtual void storeReportedAlarmEvents(const std::shared_ptr<ZQDeviceInfoBean> &,
                                        const std::vector<std::shared_ptr<ZQAlarmEventBean>> &) {}
  // Switches the device's alarm push off; `resultBlock` may run on any thread.
  virtual void setDeviceAlarmStatusWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                                  std::function<void(bool ok)> resultBlock) = 0;
  virtual bool readPushStatus(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  // Once per stored check flag: acts when too many devices without cloud
  // alarm storage have their push on.
  virtual void checkUnSuportAlarmStorageDevicesPushOnCounts() {}
  // Moves a cloud device's entry of a push dictionary from its `deviceId`
  // to its `deviceOnlyId` (0 when the value is missing); YES when it did.
  virtual bool updatePushStateDictionary(platform::Value::Dict &dictionary,
                                         const ZQDeviceInfoBean &device);
  // Reloads the in-memory event list from the local database (the account
  // login and logout).
  virtual void updateAlarmEventListFormDataBase() {}
  // Drops a deleted device's events from the in-memory list (its rows are
  // the caller's to delete).
  virtual void removeAlarmEventsWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &) {}
  // The listed devices whose push switches may be set; never a demo device.
  virtual std::vector<std::shared_ptr<ZQDeviceInfoBean>> getCanSetPushStatesDeviceList() {
    return {};
  }
  // Alarm polling: a repeating timer that queries every device's new events.
  // Starting with the running timer's interval leaves that timer as it is;
  // after a stop a new timer is always made.
  virtual void startAlarmTimerWithTimeInterval(double) {}
  virtual void stopAlarmTimer() {}
  // Fires the running timer once at once (an immediate query).
  virtual void fireAlarmTimer() {}
  // The advanced alarm settings of the named device, or of every device
  // when `deviceName` is empty; `resultBlock` may run on any thread.
  virtual void queryAlarmSettingWithDeviceName(const std::string &,
                                               std::function<void(bool ok)> resultBlock) {
    if (resultBlock) resultBlock(false);
  }
};

// The stores that keep something per device, in the order a deletion
// clears them.
class ZQDeviceStores {
 public:
  virtual ~ZQDeviceStores() = default;
  // The LAN row of a device whose first login succeeded; sets its rowid.
  virtual bool insertLocalDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  // The cloud record of a quick-add device whose first login succeeded.
  virtual bool insertFastAddDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &) { return false; }
  // Whether the last write that failed found the disk full.
  virtual bool lastWriteFoundDiskFull() const { return false; }
  // Whether the stores can only be read: nothing added would be kept.
  virtual bool isReadOnly() const { return false; }
  virtual void deleteFilePath(const std::string &thumbFolderDeviceId) = 0;
  virtual void deleteLocalDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  virtual void deleteFastAddDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  virtual void deleteAlarmEventListWithDeviceId(const std::string &deviceId) = 0;
  virtual void deleteChannelInfoListByDeviceId(const std::string &deviceId) = 0;
  virtual void deleteFavoritesChannelWithDeviceId(const std::string &deviceId) = 0;
  virtual void deleteVmsListsByVmsDeviceId(const std::string &deviceId) = 0;
  // Items of a cloud device the account no longer has.
  virtual void writeCloudDeviceLiveStreamType(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                              int32_t type) = 0;
  virtual void deleteFisheyeInfoWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  virtual void removeTempDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  virtual void removeDeviceZoneAndDstTime(const std::string &deviceOnlyId) = 0;
};

// The live view's hidden stream that a channel snapshot runs on, and the
// channel store it finds the channel in.
class ZQLiveSnapshotSource {
 public:
  virtual ~ZQLiveSnapshotSource() = default;
  virtual std::shared_ptr<ZQChannelInfoBean> channelInfoWithDeviceId(const std::string &deviceId,
                                                                     int32_t channelIndex) = 0;
  // Starts the stream; answers the channel's preview `lastErrorCode`.
  virtual int32_t startLiveChooseSDKWithChannel(
      const std::shared_ptr<ZQChannelInfoBean> &channel,
      const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  virtual void stopLiveChooseSDKWithChannel(const std::shared_ptr<ZQChannelInfoBean> &channel,
                                            const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
};

struct ZQDeviceManagerServices {
  using Task = std::function<void()>;
  // A global queue (default priority unless the caller says otherwise).
  std::function<void(Task)> runInBackground;
  // The channel refreshes of the list-wide refresh, at most 30 at once.
  std::function<void(Task)> runOnUpdateChannelQueue;
  std::function<void(const std::string &name, platform::UserInfo info)> postOnMain;
  std::function<void(Task)> runOnMain;
  std::function<void(double seconds, Task)> runAfterOnMain;
  // The loopback address of the app's embedded file server.
  std::string fileServerAddress = "http://127.0.0.1";
  std::function<void(const std::string &line)> log;
  std::function<bool()> isCloudLoggedIn;
  std::function<void()> setCloudDeviceListSuccess;
  // Host names of the servers that may receive a device's credentials.
  std::vector<std::string> keepAliveServerAllowList;
  std::string appCloudHost;
  // The demo device: its server's address and its login password. The
  // password is a setting like any other and never goes to a log line.
  std::string demoServerAddress = "127.0.0.1";
  std::string demoDevicePassword = "Qarbulex847";
  int64_t appModel = 0;

  std::shared_ptr<ZQHttpsApi> httpsApi;
  std::shared_ptr<ZQDeviceLoginFacade> login;
  std::shared_ptr<ZQAlarmEventsSeam> alarms;
  std::shared_ptr<ZQDeviceStores> stores;
  std::shared_ptr<ZQLiveSnapshotSource> snapshots;
  // Channel lists and quick-add logins (zq_device_channel_services.h).
  ZQDeviceChannelServices channelServices;

  // --- building the list, the cloud merge and the device services
  std::shared_ptr<ZQDeviceListStores> listStores;
  std::shared_ptr<ZQQuickAddServices> quickAdd;
  std::shared_ptr<ZQHttpApiDeviceQueries> httpApi;
  std::shared_ptr<ZQTalvexSDKDeviceServices> talvexSDK;
  std::shared_ptr<ZQSDKDeviceServices> vextalSDK;
  std::shared_ptr<ZQZezeApiDeviceServices> zezeApi;
  // Host names of the two quick-add regions: the service areas' hosts
  // (ZQPublicUtil::quickAddChinaHost and quickAddForeignHost, which
  // applySettings reads).
  std::string quickAddChinaHost = ZQPublicUtil::kChinaHostDefault;
  std::string quickAddForeignHost = ZQPublicUtil::kForeignHostDefault;
  // The phone's uptime in whole seconds; the boot-time clock when unset.
  std::function<int64_t()> uptimeSeconds;

  // Queues on the real dispatch pool, the default centre, the settings store.
  static ZQDeviceManagerServices platformDefaults();
  // Settings keys: an array of host names, and two texts. A key not stored
  // leaves the value above as it is. The quick-add hosts come from the
  // service areas' settings.
  static constexpr const char *kKeepAliveAllowListKey = "KEEP_ALIVE_SERVER_ALLOW_LIST";
  static constexpr const char *kDemoServerAddressKey = "DEMO_SERVER_ADDRESS";
  static constexpr const char *kDemoDevicePasswordKey = "DEMO_DEVICE_PASSWORD";
  static void applySettings(ZQDeviceManagerServices &s, const platform::Defaults &defaults);
};
