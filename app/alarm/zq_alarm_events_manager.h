#pragma once
// The app-wide alarm engine. It polls the alarm events of the user's devices
// on a repeating timer and on request (from the cloud alarm store or the
// devices' own logs), keeps what the push settings allow, stores the new ones
// in the alarm-event table, keeps the newest stored events in memory for the
// events screen, fetches device snapshots and tells the screens on the main
// queue. It also keeps the per-device push switches and the cache of cloud
// alarm settings (`ZQAlarmSettingDao`).
//
// One file per concern: the timer, list, snapshots, notices and linked
// actions (zq_alarm_events_manager.cpp), the passes and queries
// (zq_alarm_events_manager_polling.cpp), the push switches and settings
// (zq_alarm_push_switches.cpp), the query conditions and filter over pure
// functions (zq_alarm_query_conditions.h).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_engine_calls.h"
#include "app/device_manager/zq_device_manager_services.h"
#include "app/foundation/qmtk_save_mutable_array.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/flag_lock.h"
#include "platform/foundation/timer.h"

class ZQAlarmEventsManager : public ZQAlarmEventsSeam,
                             public std::enable_shared_from_this<ZQAlarmEventsManager> {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Event = std::shared_ptr<ZQAlarmEventBean>;
  using Events = std::vector<Event>;
  using Task = std::function<void()>;

  // Notice names, posted on the main queue with object nil.
  static constexpr const char *kHasNewAlarmEvent = "DEVICE_ONLINE_HAS_NEW_ALARMEVENT";
  static constexpr const char *kManualQueryHasNewAlarmEvent =
      "DEVICE_MANUAL_QUERY_HAS_NEW_ALARMEVENT";
  static constexpr const char *kHasUnreadAlarmEvent = "DEVICE_HAS_UNREAD_ALARMEVENT";
  static constexpr const char *kCountKey = "newAlarmEventCount";

  // The process's engine over the app's pieces, made on first use.
  static std::shared_ptr<ZQAlarmEventsManager> sharedInstance();
  // Creation loads `alarmEvents` from the table (starting no snapshot fetch).
  static std::shared_ptr<ZQAlarmEventsManager> create(ZQAlarmEngineCalls calls);
  ~ZQAlarmEventsManager() override;

  // ---- timer
  void startAlarmTimerWithTimeInterval(double seconds) override;
  void stopAlarmTimer() override;
  void fireAlarmTimer() override;
  std::shared_ptr<platform::Timer> alarmTimer() const;
  // The tick: cloud settings first, then an automatic pass in the
  // background whatever they answered.
  void queryAlarmEventsTimerAciton();

  // ---- polling
  // 0 automatic, 1 manual.
  void queryAlarmEventAndPostNoticeForAllDeviceWithType(int type);
  // The pass itself; `complete` runs when it ends, or at once when a pass
  // is already running.
  void queryAllAlarmEventComplete(Task complete);
  void queryAlarmEventAndPostNoticeWithDevice(const Device &device) override;
  // A device's own report of events it keeps no log of: stored while its
  // push is on; the list is reloaded and the new-event and unread notices
  // posted when any was new.
  void storeReportedAlarmEvents(const Device &device, const Events &events) override;
  void queryAlarmEventWithDevice(const Device &device, Task complete);
  bool isReadyToQueryAlarmEventWithDevice(const Device &device);
  void queryAlarmEventFromCloudDeviceInfo(const Device &device, int64_t startTime,
                                          int64_t currentTime, Task complete);
  void queryAlarmEventFromDeviceInfo(const Device &device, int64_t startTime);
  // Answers the filter kind: 0 none, 1 sources only, 2 sources and types.
  int queryAlarmEventFromDeviceInfo(const Device &device, int64_t startTime, Events &list);

  // ---- the in-memory list (the table is the callers')
  Events getLastAlarmEvents() const;
  void removeAlarmEventInLastAlarmEvents(const Event &event);
  void removeAllAlarmEventsInLastAlarmEvents();
  void removeAlarmEventsWithDeviceInfo(const Device &device) override;
  void updateAlarmEventListFormDataBase() override;

  // ---- snapshots
  void loadAlarmEventPicInfoWithDataList(const Events &list, const Events &oldList);
  void loadAlarmEventPicInfo(const Events &list);
  // Blocks; the events screen and the picture pager call it too.
  void getCatchImageURLForEventBean(const Event &event, const Device &device);
  // Blocks until the snapshot fetches queued so far have run.
  void waitUntilSnapshotFetchesFinished();

  // ---- notices (handed to the main queue)
  void postHasNewAlarmEventsNotification(int64_t count);
  void postManualQueryHasNewAlarmEventsNotification();
  void postHasUnreadAlarmEventsNotification(int64_t count);

  // ---- the events screen's linked actions
  bool isAlarmEventHideLinkageActionBtn(const ZQAlarmEventBean &event) const;
  bool isVmsAlarmEventFromDecodeChannel(const ZQAlarmEventBean &event) const;

  // ---- push switches and cloud alarm settings
  // Moves a cloud device's entry from its `deviceId` key to its
  // `deviceOnlyId` key (never a quick-add device's); YES when it did.
  static bool updatePushStateDictionaryForDevice(platform::Value::Dict &dictionary,
                                                 const ZQDeviceInfoBean &device);
  bool updatePushStateDictionary(platform::Value::Dict &dictionary,
                                 const ZQDeviceInfoBean &device) override {
    return updatePushStateDictionaryForDevice(dictionary, device);
  }
  // `resultBlock` may run on any thread (a LAN device's on the main queue).
  void setDeviceAlarmStatus(bool state, const Device &device,
                            std::function<void(bool)> resultBlock);
  void setDeviceAlarmStatusWithDeviceInfo(const Device &device,
                                          std::function<void(bool ok)> resultBlock) override;
  void synchronizationDeviceAlarmStatusWithDeviceInfo(const Device &device);
  bool readPushStatus(const Device &device) override;
  std::vector<Device> getCanSetPushStatesDeviceList() override;
  void checkUnSuportAlarmStorageDevicesPushOnCounts() override;
  // `deviceName` "" refreshes every device's setting (and the cache).
  void queryAlarmSettingWithDeviceName(const std::string &deviceName,
                                       std::function<void(bool ok)> resultBlock) override;
  // The same fetch with the reply's records (empty on failure, with ok NO).
  void queryAlarmSettingWithDeviceName(
      const std::string &deviceName,
      std::function<void(bool ok, std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>>)>
          resultBlock);

  // ---- query conditions and filter (over zq_alarm_query_conditions.h)
  int64_t makeAlarmSubTypeAdvancedFiveTypeAccessWithDevInfo(const ZQDeviceInfoBean &device) const;
  int64_t makeAlarmSubTypeAdvancedChlAccessWithDevInfo(const ZQDeviceInfoBean &device) const;
  // Empty for a device that gets no conditions.
  std::vector<std::map<std::string, std::string>> makeQueryAlarmEventTypeConditionsWithDevInfo(
      const ZQDeviceInfoBean &device) const;
  Events filtrateAlarmEvents(const Events &events, const ZQDeviceInfoBean &device,
                             bool needFiveType) const;

  const ZQAlarmEngineCalls &calls() const { return calls_; }

 private:
  explicit ZQAlarmEventsManager(ZQAlarmEngineCalls calls);
  void log(const std::string &line) const;

  // What one pass or one single-device query stored itself: each counts
  // its own stores, so that a query running beside it never eats or adds
  // to its count (the devices' `lastAlarmEventArray` is only a record).
  using StoreTally = std::shared_ptr<std::atomic<int64_t>>;
  // The pass under `queryEventLock`; `done` hears whether it ran and what
  // it stored, before the lock is released (at once when refused).
  void runQueryPass(std::function<void(bool ran, int64_t stored)> done);
  void queryDevice(const Device &device, const StoreTally &tally, Task complete);
  void queryCloud(const Device &device, int64_t startTime, int64_t currentTime,
                  const StoreTally &tally, Task complete);
  void queryDeviceLog(const Device &device, int64_t startTime, const StoreTally &tally);
  void storeEvents(const Device &device, const Events &events, const StoreTally &tally);
  void postUnreadIfAny();

  ZQAlarmEngineCalls calls_;
  mutable std::mutex timerMutex_;
  std::shared_ptr<platform::Timer> alarmTimer_;
  QMTKSaveMutableArray<ZQAlarmEventBean> alarmEvents_;
  platform::FlagLock queryEventLock_;
  std::shared_ptr<platform::OperationQueue> loadAlarmPicQueue_;
};
