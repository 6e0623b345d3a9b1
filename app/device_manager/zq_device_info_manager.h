#pragma once
// The one owner of the app's device list: LAN devices, the demo device,
// quick-add devices, the account's cloud devices and devices shared with it.
// Every add, delete, refresh from the cloud and mark of a device in use goes
// through here; screens and SDK callbacks find records with the lookups.

#include <atomic>
#include <functional>
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_manager_services.h"
#include "app/foundation/qmtk_save_mutable_array.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "platform/foundation/flag_lock.h"

class ZQDeviceInfoManager {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using DeviceList = std::vector<Device>;
  using CloudList = std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>;

  static constexpr int64_t kMaxCloudDevices = 5000;
  static constexpr int64_t kUsingListCapacity = 64;

  explicit ZQDeviceInfoManager(ZQDeviceManagerServices services);
  ZQDeviceInfoManager(const ZQDeviceInfoManager &) = delete;
  ZQDeviceInfoManager &operator=(const ZQDeviceInfoManager &) = delete;

  // The app's instance, made on first use with the services of the maker
  // handed to prepareSharedInstance, else with the platform's.
  static ZQDeviceInfoManager &sharedInstance();
  // Hands the app's instance the maker of its services, which runs once, at
  // the first use (so that what the launch starts before it, the file
  // server, can be read). false, and nothing changes, once the instance
  // exists or a maker was handed.
  static bool prepareSharedInstance(std::function<ZQDeviceManagerServices()> makeServices);

  QMTKSaveMutableArray<ZQDeviceInfoBean> deviceInfoList;
  QMTKSaveMutableArray<ZQDeviceInfoBean> usingLocalDevices;
  QMTKSaveMutableArray<ZQDeviceInfoBean> usingCloudDevices;

  std::atomic<bool> hasAddTempDevices{false};
  std::atomic<bool> doDelDevice{false};
  std::atomic<bool> isSyOfflineAllDev{false};
  std::atomic<int32_t> segListNum{0};
  std::atomic<int64_t> currentQueryCount{0};
  std::atomic<int64_t> maxQueryCount{0};
  std::atomic<bool> cancelCurrentQuery{false};
  // Seconds since 1970 of the devices manager's last accepted pull to
  // refresh; 0 until then.
  std::atomic<double> lastTime{0};

  // Held for one whole cloud refresh; the account logout takes it too.
  platform::FlagLock reloadCloudDeviceLock;
  platform::FlagLock setAlarmLock;
  std::mutex markUsingDeviceLock;
  std::mutex testDuplicateDeviceLock;

  // --- lookups
  Device deviceInfoByDeviceId(const std::string &deviceId) const;
  Device deviceInfoByDeviceOnlyId(const std::string &deviceOnlyId) const;
  Device deviceInfoByUserId(int32_t userId) const;
  Device deviceInfoByUserId1(void *handle) const;
  // A logged-in device told of a new alarm of its own (a push): its new
  // events are queried and the notices posted, as after its login.
  void deviceReportedAlarm(const Device &device);
  // The events such a device told of itself, where it keeps no log of them.
  void deviceReportedAlarmEvents(const Device &device,
                                 const std::vector<std::shared_ptr<ZQAlarmEventBean>> &events);
  Device deviceInfoByUserId2(void *handle) const;
  Device deviceInfoByregCode(const std::string &regCode) const;
  Device cloudDeviceInfoByDeviceJqName(const std::string &jqName) const;
  Device cloudDeviceInfoByDeviceJqName(const std::string &jqName, ZQDeviceKind kind) const;
  // The device whose pending new login (handed over by an SDK callback) has
  // this handle; none for a null or zero handle.
  Device deviceInfoBypstLoginCBInfoSDK3(void *handle) const;
  Device deviceInfoBypstLoginCBInfoSDK2(int32_t handle) const;

  // --- reachability
  // Whether the network lets the app ask the device of `deviceId` now: any
  // network does, and no route beyond the LAN leaves a device added by its
  // address to its own login (`reachabilityFor`). A device not in the list
  // needs a network.
  bool canReach(const std::string &deviceId) const;
  // Whether any of these devices can be asked: a choice that mixes devices
  // goes ahead for those the LAN reaches, the others say offline in place.
  // None given: whether any device of the list can be (a screen with
  // nothing chosen yet).
  bool canReachAny(const std::vector<std::string> &deviceIds) const;
  // `networkStatus` as it bears on the device of `deviceId`
  // (`reachabilityFor`), the status itself for a device not in the list.
  int64_t reachabilityOf(const std::string &deviceId, int64_t networkStatus) const;

  // --- filtered views
  DeviceList getAllCloudDeviceInfo() const;
  DeviceList getAllLocalDeviceInfo() const;
  DeviceList getAllLocalDeviceInfoAndQuickAddDevice() const;
  // The devices, in list order, logged in through their SDK or whose cloud
  // record keeps their alarms (cloud alarm storage).
  DeviceList getLoggedDeviceInfoList() const;

  // --- tests
  bool verifyDeviceInfo(const Device &device) const;
  bool isExistDevice(const Device &device) const;
  static bool deviceListContainsDevice(const DeviceList &list, const Device &device);
  // The record whose login a device uses: for a function share that is not
  // its own controller, the share's control record (none once that is
  // gone); else the device itself.
  static Device getDeviceControllerDeviceInfo(const Device &device);
  // Where the facades' SDK logouts run: ten at once, never on the caller.
  // Tests replace it with `setLogOutDevicequeue` (an empty one restores it).
  using QueueWork = std::function<void()>;
  static void runOnLogOutDevicequeue(QueueWork work);
  static void setLogOutDevicequeue(std::function<void(QueueWork)> queue);
  bool isPlentifulModel() const;
  bool checkUserDevice() const;
  bool isHasChinaQuickAddDevice(const std::string &chinaHost) const;
  bool isHasForeignQuickAddDevice(const std::string &chinaHost) const;
  std::string getPlistPathWithName(const std::string &documentsFolder, const std::string &name);

  // --- changes of the list
  void addDeviceToDeviceInfolistWithLog(const Device &device);
  void addDevice(const Device &device, ZQError *error);
  // A cloud device into the list at once, its login on a background queue
  // (a recorder on the older SDK also gets its cloud access switched on);
  // `error` says only whether the record was taken.
  void asyAddCloudDevice(const Device &device, ZQError *error);
  void deviceAddToDeviceListWithDeviceInfo(const Device &device);
  // A device read from the store shared with the maker's other app: into
  // the list as it is, with no test and no login.
  void addShareDeviceList(const Device &device);
  void updateDeviceListWithDeviceInfo(const Device &device);
  void deleteDevice(const Device &device, bool deleteFavorites);
  void deleteAllCloudDevice();

  // --- devices in use
  void markUsingDevice(const Device &device);
  void dismarkUsingDevice(const Device &device);
  void dismarkUsingAndLogOutDeviceWithDeviceInfo(const Device &device);
  void reloadAllUsingDevice();
  // One keep-alive tick: the demo device as its playing state needs, then
  // every device in use that is not logged in; in the background, and
  // nothing while all devices are being logged out.
  void keepAliveUsingDeviceInfos();
  // Logs every device out and returns when all logouts returned.
  void syOfflineAllDevice();
  // The channel lists of LAN and quick-add devices, then the cloud list.
  void updateDeviceInfoListAndChannelList();
  void updateChannelListOfAllLocalDevice();
  void updateChannelListOfAllQuickAddDevice();

  // --- reload: log in when needed, then read the channel list again. The
  // handler gets 0 (done), 1 (failed) or 2 (another login of the device
  // runs), exactly once.
  void reloadDeviceAndChannelList(const Device &device, bool postNot,
                                  std::function<void(int32_t)> resultHandler = {});
  void reloadUsingDevice(const Device &device);

  // --- login flows. Each blocks for the device's round trips and reports
  // only through `error` and the record's `lastErrorCode`.
  static constexpr int32_t kDeviceOfflineCode = 11600;
  // The common login under the device's login lock, then its channel list.
  void loginSyncDevice(const Device &device, ZQError *error, bool insertLocalDevice,
                       bool isAddDevice);
  // The same without inserting rows; a success binds and queries alarms.
  void loginSyncDevice(const Device &device, ZQError *error);
  // The one login of a device on its path, for the add and every later
  // login alike: a LAN or demo device through `loginLocalDevice` (the
  // login hold, the detection, the access-control rule, the platform for
  // kind 2 and the platform retry of a device of unknown kind), a cloud or
  // quick-add device through `loginCloudDevice`. `isAddDevice`: the device
  // is being added (it is not marked in use, and a detection the add ran
  // just before is not run again).
  void loginOnItsPath(const Device &device, ZQError &error, bool isAddDevice);
  void loginLocalDevice(const Device &device, ZQError &error, bool isAddDevice);
  // The person asked for the device again (saved its account, tapped a
  // pane's 重试): a password its device refused is offered once more, and
  // a refusal holds it back again. Blocks as loginSyncDevice does.
  void loginAskedByUser(const Device &device, ZQError *error);
  // The SDK gave the device up because its account was refused (`code`,
  // the keep-alive's last answer): the login that follows would be one
  // more try of the same password, so it is held back as a refused login's
  // is. Other codes hold nothing.
  void holdRefusedAccount(const Device &device, int32_t code);
  // What the device's account said when it last refused a login, while
  // the app holds that password back: the tries left, or the seconds until
  // the account's lock ends. "" when nothing is held or the lock is over.
  std::string loginRefusalTextOf(const Device &device) const;
  // What a person is told of a request of the device that failed with
  // `code`: a refusal of its account (a refused or locked account, a 401 of
  // the newer SDK or of the app's own ZEZE client, `zezeClient`) says the
  // password was refused and what to do, and holds the password back as a
  // refused login does; any other failure names its code's text.
  std::string requestFailureText(const Device &device, int32_t code, bool zezeClient = false);
  // The clock of the login holds and the cloud merge: seconds of uptime.
  int64_t uptimeNow() const;
  void loginCloudDevice(const Device &device, ZQError &error, bool isAddDevice);
  void loginFuncShareDevice(const Device &show, ZQError &error);
  Device getCurrentControlInfoWithShowInfo(const Device &show);
  // YES when the stored path choice is no longer `desSdkType`; the device is
  // then logged out and kept in use so the next keep-alive logs it in anew.
  bool checkDeviceInfo(const Device &device, const std::string &desSdkType);
  static std::string protocolChoiceOf(const ZQDeviceInfoBean &device);

  // --- logout on every path the record holds a handle for.
  void syLogoutDevice(const Device &device, ZQError *error);
  // Queued; the caller learns the outcome through `error` once it ran.
  void logoutDevice(const Device &device, std::shared_ptr<ZQError> error);
  void logOutFuncShareDeviceWithDevice(const Device &show, ZQError *error);

  // Control records of function shares; lookup and creation under the lock.
  QMTKSaveMutableArray<ZQDeviceInfoBean> shareControlInfoList;
  std::mutex getFuncShareConInfoLock;

  // --- channel lists: read after a login or on a refresh, installed in
  // the record and the channel store, announced to the screens. Handlers
  // get 0, or 1 when the cloud could not be asked.
  using Channels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;
  using ResultHandler = std::function<void(int32_t)>;
  void updateChannelListWithDeviceInfo(const Device &device);
  void addOrUpdateChannelListWithDeviceInfo(const Device &device, ResultHandler resultHandler);
  void addOrUpdateChannelListWithNotFuncShareDeviceInfo(const Device &device,
                                                        ResultHandler resultHandler);
  void addOrUpdateChannelListWithFuncShareDeviceInfo(const Device &show,
                                                     ResultHandler resultHandler);
  void queryChannelListInSDK(const Device &device, ResultHandler resultHandler);
  Channels queryIPCChannelListInSDK(const Device &device);
  // Nothing when the recorder refused.
  std::optional<Channels> queryNVRChannelListInSDK(const Device &device);
  Channels queryVMSChannelListInSDK(const Device &device);
  void queryChannelListInCloud(const Device &device, ResultHandler resultHandler);
  void replaceOldChannelInfoListWithDeviceInfo(const Device &device, const Channels &fresh);
  void saveInfoFromOldChannelInfoListWithDeviceInfo(const Device &device, const Channels &fresh);
  void queryFuncShareChlsRecordWithDevJqName(
      const std::string &deviceJqName,
      std::function<void(std::shared_ptr<ZQShareFuncTypeRecordInfoBean>)> result);
  Channels creatFuncShareChannlWithShowInfo(const Device &show, const Channels &fresh);
  void postUpdateChannelListFinishNotification();

  // --- quick-add and demo logins, and logins of what the screens play
  void loginSynAddQuickDevice(const Device &device, ZQError *error, bool isFristAdd);
  void loginDemo(const Device &device, bool isUpdateDemo);
  // Starts the login in the background and returns at once.
  void loginDemoForced(const Device &device, std::shared_ptr<ZQError> error = nullptr);
  void logoutDemoDeviceOrLogin();
  void loginPlayingChannelList(const Channels &channels);
  void reloginAllUsingDevice();
  // Fetches the cloud device's record again, merges it and reloads it.
  void updateDeviceInfoAndChannelList(const Device &device, bool postNot,
                                      ResultHandler resultHandler);

  // --- cloud refresh
  void updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
  void getCloudDeviceInfoListHttpsWithQuantity(int64_t quantity, int32_t segListIndex);
  void addOrUpdateAllCloudDeviceInfos();
  void addOrUpdateCloudDeviceInfoWithAllCloudDevices(const CloudList &records);
  // With `saves`, a record to be cached is added to it instead of being
  // saved at once, for the caller to save the list in one batch.
  Device addOrUpdateCloudDeviceInfo(const Device &fresh, DeviceList *saves = nullptr);
  // Saves the records to the device cache in the background, one
  // transaction for the whole list.
  void saveTempDeviceInfos(DeviceList saves);
  void deleteInValidDeviceInfosWithOldDeviceInfos(const DeviceList &old);
  Device deviceInfoWithCloudDeviceInfo(const std::shared_ptr<ZQCloudDeviceInfoBean> &cloud) const;
  static int32_t getDeviceDVRType(const std::string &typeName, int32_t fallback);
  bool isAvailableKeepLiveServerAddress(const std::string &address) const;
  // A keep-alive server named in a reply may receive credentials only when
  // it is the app's own host or on the allow-list of service hosts.
  bool isAllowedKeepAliveServer(const std::string &address) const;

  // --- channel snapshot for the web pages: the completion receives the
  // picture's web address, or "1" on failure or after 30 s.
  static constexpr double kSnapshotTimeout = 30;
  void getLiveChannelScreenShot(const std::string &deviceId, int32_t channelIndex,
                                std::function<void(const std::string &)> completeBlock);
  void getLiveChannelScreenshotEnd();
  bool isTimeOut() const;
  // Tells the configuration page a device's state changed: posts
  // "DEVICE_STATUS_CHANGED" with the record at once on the main thread,
  // through the main queue from any other; nothing for none.
  void updateJsDeviceInfo(const Device &device);

  // --- building the list
  // Rewrites every demo row from the demo settings and configuration and
  // sets the demo channels' stream URLs. A failed row update stops there
  // and leaves the store's `isUpdateDemoDevInfo` set.
  void updateDemoDeviceInfo(ZQLocalDeviceInfoDao &dao, ZQAppStorage &store, bool showEnglish);

  // --- services on single devices and on the whole list
  // "NVR:%d;IPC:%d;VMS:%d;DVR:%d;unknown:%d;off:%d" over the list and the
  // control records of function shares.
  std::string getAllDevicesTypeAndCounts(const DeviceList &shareControlInfoList = {}) const;
  // The time-based password of a cloud device of the list (32 lower-case hex
  // digits), or empty when the device is not one. The second form takes the
  // phone uptime in seconds.
  std::string getDynamicPasswordWithDeviceInfo(const Device &device) const;
  std::string getDynamicPasswordWithDeviceInfo(const Device &device, int64_t uptimeSeconds) const;
  // Marks demo channels as playing live (`live`) or back; channels of other
  // devices are left alone.
  void liveingOrRecordPlayingChannelList(
      const std::vector<std::shared_ptr<ZQChannelInfoBean>> &channels, bool live, bool state) const;
  // Recomputes the demo row's playing flags from the channels registered
  // for the device.
  void isStartLiveingOrRecord(const Device &device) const;
  // The live stream type the user chose for a camera: kept in the record,
  // stored (a cloud device in the settings store, a LAN device in its row)
  // and handed to its channels. NO, nothing changed, for a device that is
  // not a camera or whose type is automatic (4).
  static bool SaveDevice(const Device &device, int32_t liveStreamType);

  // --- building the list from what the phone stores, at launch and after
  // a cloud login
  void initDeviceList();
  void initLocalDeviceList(const std::vector<std::shared_ptr<ZQLocalDeviceInfoBean>> &rows);
  // Lists the stored rows at once and refreshes each from its server in
  // the background.
  void initQuickAddDeviceList(const std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>> &rows);
  // Once per account login (`hasAddTempDevices`): the cached cloud devices
  // of that user not yet listed, with their cached channels.
  void addCacheCloudDevicesWithUid(const std::string &uid);
  // Replaces a quick-add device's cloud record by its server's, keeping the
  // device's Wi-Fi values; a failed request changes nothing.
  void updateQuickAddDevice(const Device &device);

  // --- cloud records: share records and the merge into a listed record
  // Without a permission the device itself carries the share; with one, a
  // new record stands for that shared channel.
  Device shareDeviceInfoWithDeviceInfo(const Device &device,
                                       const std::shared_ptr<ZQSharePermissionBean> &permission);
  // `listed` stays the record in the list and takes `fresh`'s cloud data.
  void updateDeviceInfo(const Device &listed, const Device &fresh);
  // Asks the servers that keep distributed devices alive for those
  // devices and merges their answers, each in its place; then deletes what
  // stayed unconfirmed. Runs on by itself: the caller does not wait.
  void checkCloudDeviceInfoWithCloudDeviceInfoList(const CloudList &records);

  // --- network test and alarm outputs of one device
  // Blocks for the facade's call; on failure `error` gets the code and the
  // user a toast.
  bool setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize,
                                         int64_t packetNum, int64_t duration,
                                         const std::string &urlString, ZQError *error);
  // Nothing (no value) on every failure; the SDK paths answer on the calling
  // thread, the ZEZE path on the main queue.
  using AlarmOutHandler = std::function<void(std::optional<std::vector<ZQAlarmOutBean>>)>;
  void queryAlarmOutConfigWithDeviceInfo(const Device &device, AlarmOutHandler resultHandler);

  // --- notifications
  void postUpdateDeviceInfoListFinishNotification();
  void postStartReloadDeviceNotification(bool post, const Device &device);
  void postFinishReloadDeviceNotification(bool post, const Device &device, int32_t result);

  // Pages held by the refresh now running, for tests and the bench.
  size_t segCount() const;

 private:
  void log(const std::string &line) const;
  DeviceList snapshot() const;
  void endRefresh();
  void pageAnswered();
  // The part of a reload after the login lock is taken and the start posted.
  void reloadWithLock(const Device &device, bool postNot, std::function<void(int32_t)> handler);
  void releaseFuncShareLocks(const Device &show);
  ZQChannelInfoManger &channelStore() const;
  bool readsChannelsFromCloud(const ZQDeviceInfoBean &device) const;
  void readChannelsThroughLogin(const Device &device, ResultHandler resultHandler);

  ZQDeviceManagerServices services_;
  // One snapshot at a time; each has its own number so that a late time-out
  // or end never completes a later snapshot.
  mutable std::mutex snapLock_;
  uint64_t snapGeneration_ = 0;
  bool timeOut_ = false;
  std::function<void(const std::string &)> getScreenShotBlock_;
  std::shared_ptr<ZQChannelInfoBean> snapChannel_;
  Device snapDevice_;
  platform::ObserverToken snapObserver_;
  void finishSnapshot(uint64_t generation, const std::string &answer, bool stopStream);
  mutable std::mutex dicLock_;  // deviceInfoDic and segDic
  std::map<std::string, Device> deviceInfoDic_;
  std::map<int32_t, CloudList> segDic_;
  // A page that came back empty although the count promised devices on it:
  // the merge then deletes nothing, since those devices may still exist.
  std::atomic<bool> emptyPageSeen_{false};
  std::mutex plistLock_;
  std::map<std::string, std::string> plistPaths_;

  // Building the list and the cloud merge.
  ZQAppStorage &settings() const;
  void refreshQuickAddRecord(const Device &device, std::shared_ptr<ZQCloudDeviceInfoBean> stored,
                             bool withWifi);
  void moveAlarmPushSwitch(const Device &listed, const Device &fresh);
  void mergeDistributedRecord(const std::shared_ptr<ZQCloudDeviceInfoBean> &verified,
                              const CloudList &answer);
};
