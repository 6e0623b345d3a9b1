// The engine's polling: passes over every polled device under one try-lock,
// the single-device query, readiness, and the cloud and device-log queries
// with their stores.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/alarm/zq_alarm_engine_calls.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/alarm/zq_alarm_setting_dao.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_app_storage.h"

namespace {
constexpr int64_t kZQAlarmPollWindowSeconds = 86400;
constexpr size_t kZQAlarmPollConcurrency = 10;

std::string zqAlarmPointerText(const void *p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

// A cloud setting's list as the cloud query takes it: "-1" for every value.
std::string zqAlarmCloudQueryList(const ZQAlarmSettingInfoBean *setting,
                                  std::string ZQAlarmSettingInfoBean::*member) {
  if (!setting) return "-1";
  const std::string &text = setting->*member;
  if (text.find("all") != std::string::npos) return "-1";
  return text;
}
}  // namespace

// ------------------------------------------------------------------ passes

void ZQAlarmEventsManager::queryAlarmEventAndPostNoticeForAllDeviceWithType(int type) {
  std::shared_ptr<ZQAlarmEventsManager> self = shared_from_this();
  runQueryPass([self, type](bool ran, int64_t stored) {
    // A request refused while another pass runs stored nothing: it leaves
    // the reload and the new-event notice to the pass that is running.
    if (ran && stored >= 1) {
      self->updateAlarmEventListFormDataBase();
      if (type == 0) self->postHasNewAlarmEventsNotification(stored);
    }
    if (type == 1) self->postManualQueryHasNewAlarmEventsNotification();
    self->postUnreadIfAny();
  });
}

void ZQAlarmEventsManager::queryAllAlarmEventComplete(Task complete) {
  runQueryPass([complete = std::move(complete)](bool, int64_t) {
    if (complete) complete();
  });
}

void ZQAlarmEventsManager::runQueryPass(std::function<void(bool ran, int64_t stored)> done) {
  if (!queryEventLock_.tryLock()) {
    done(false, 0);
    return;
  }
  log("[Alarm][queryAlarm] => [lock:" + zqAlarmPointerText(&queryEventLock_) +
      "][complete:" + zqAlarmPointerText(&done) + "]");
  // The devices of this moment; their records are emptied only now that the
  // pass holds the lock, so a refused request never clears a running pass's.
  std::vector<Device> devices =
      calls_.loggedDevices ? calls_.loggedDevices() : std::vector<Device>{};
  log("[[loggedDeviceInfoList count]:" + std::to_string(devices.size()) + "]");
  for (const auto &device : devices)
    if (device) device->lastAlarmEventArray.removeAllObjects();

  StoreTally tally = std::make_shared<std::atomic<int64_t>>(0);
  std::shared_ptr<ZQAlarmEventsManager> self = shared_from_this();
  calls_.runInBackground([self, devices, tally, done = std::move(done)] {
    auto group = platform::DispatchGroup::create();
    const std::string groupText = zqAlarmPointerText(group.get());
    platform::OperationQueue queue(kZQAlarmPollConcurrency, "alarm queries");
    for (size_t i = 0; i < devices.size(); ++i) {
      Device device = devices[i];
      if (!device) continue;
      queue.addOperation([self, device, tally, group, groupText, i] {
        group->enter();
        const std::string where = "[group:" + groupText + "][index:" + std::to_string(i) +
                                  "][device:" + device->getDeviceName() + "]";
        self->log("[Alarm][queryAlarm] => [enter]" + where);
        // The operation lasts as long as its device's query, cloud replies
        // included, so that the queue's limit bounds the queries in flight.
        auto own = platform::DispatchGroup::create();
        own->enter();
        self->queryDevice(device, tally, [self, group, own, where] {
          self->log("[Alarm][queryAlarm] => [leave]" + where);
          group->leave();
          own->leave();
        });
        own->wait();
      });
    }
    queue.waitUntilAllOperationsAreFinished();
    group->wait();
    for (const auto &device : devices)
      if (device) device->lastAlarmEventArray.removeAllObjects();
    done(true, tally->load());
    self->log("[Alarm][queryAlarm] => [release lock:" + zqAlarmPointerText(&self->queryEventLock_) +
              "]");
    self->queryEventLock_.unlock();
  });
}

void ZQAlarmEventsManager::queryAlarmEventAndPostNoticeWithDevice(const Device &device) {
  if (!device) return;
  std::weak_ptr<ZQAlarmEventsManager> weak = weak_from_this();
  queryAlarmSettingWithDeviceName("", std::function<void(bool)>([weak, device](bool) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    self->calls_.runInBackground([self, device] {
                                      device->lastAlarmEventArray.removeAllObjects();
                                      StoreTally tally = std::make_shared<std::atomic<int64_t>>(0);
                                      self->queryDevice(device, tally, [self, tally] {
                                        int64_t stored = tally->load();
                                        if (stored >= 1) {
                                          self->updateAlarmEventListFormDataBase();
                                          self->postHasNewAlarmEventsNotification(stored);
                                        }
                                        self->postUnreadIfAny();
                                      });
                                    });
                                  }));
}

// ------------------------------------------------------------ one device

bool ZQAlarmEventsManager::isReadyToQueryAlarmEventWithDevice(const Device &device) {
  if (!device || device->isDemoDevice()) return false;
  const bool alarmStorage = device->isSupportAlarmStorage();
  if (!calls_.storage || !calls_.storage().readPushStatusByDeviceInfo(*device, alarmStorage))
    return false;
  auto cloud = device->cloudDeviceInfo();
  if (device->isShareDevice()) {
    if (!cloud || cloud->deviceUserName.find("admin") == std::string::npos) return false;
  }
  if (alarmStorage || device->isDeviceSDKLoggedIn()) return true;
  // Not reachable now: one login again, which makes it ready for the next
  // pass at the earliest.
  if (device->isLocalDevice() ||
      (device->isCloudDevice() && cloud && cloud->keepLivingState == "true")) {
    if (calls_.loginSync) calls_.loginSync(device);
    if (device->DVRType() != 2 && calls_.bindAlarmEvent) calls_.bindAlarmEvent(device);
  }
  log("[Alarm][queryAlarm] => [" + device->getDeviceName() + "]Device has been disconnected");
  return false;
}

void ZQAlarmEventsManager::queryAlarmEventWithDevice(const Device &device, Task complete) {
  queryDevice(device, nullptr, std::move(complete));
}

void ZQAlarmEventsManager::queryDevice(const Device &device, const StoreTally &tally,
                                       Task complete) {
  if (!isReadyToQueryAlarmEventWithDevice(device)) {
    if (complete) complete();
    return;
  }
  const int64_t now = calls_.now ? calls_.now() : 0;
  int64_t start = now - kZQAlarmPollWindowSeconds;
  if (calls_.dao) {
    auto last = calls_.dao().queryLastAlarmEventWithDeviceId(device->deviceId());
    if (last && last->timestamp != 0) start = static_cast<int64_t>(last->timestamp) + 1;
  }
  if (device->isSupportAlarmStorage()) {
    queryCloud(device, start, now, tally, std::move(complete));
    return;
  }
  queryDeviceLog(device, start, tally);
  if (complete) complete();
}

// ------------------------------------------------------------------ cloud

void ZQAlarmEventsManager::queryAlarmEventFromCloudDeviceInfo(const Device &device,
                                                              int64_t startTime,
                                                              int64_t currentTime, Task complete) {
  queryCloud(device, startTime, currentTime, nullptr, std::move(complete));
}

void ZQAlarmEventsManager::queryCloud(const Device &device, int64_t startTime, int64_t currentTime,
                                      const StoreTally &tally, Task complete) {
  const std::string sn = device->getserialNumber();
  auto setting = zqAlarmSettingDaoOf(calls_).getCloudDeviceAlarmSettingInfoBeanWithSerialNumber(sn);
  const std::string types =
      zqAlarmCloudQueryList(setting.get(), &ZQAlarmSettingInfoBean::alarmTypeSet);
  const std::string channels =
      zqAlarmCloudQueryList(setting.get(), &ZQAlarmSettingInfoBean::alarmChannelSet);
  // One request covers at most the last day.
  const int64_t begin = currentTime - startTime > kZQAlarmPollWindowSeconds
                            ? currentTime - kZQAlarmPollWindowSeconds
                            : startTime;
  if (!calls_.cloudGetAlarmList) {
    if (complete) complete();
    return;
  }
  std::shared_ptr<ZQAlarmEventsManager> self = shared_from_this();
  auto finish = std::make_shared<Task>(std::move(complete));
  calls_.cloudGetAlarmList(
      sn, begin, currentTime, types, channels,
      [self, device, finish](int64_t code) {
        self->log("[Alarm][queryAlarm][FromCloud] => [DN:" + device->getDeviceName() +
                  "][failed][error:" + std::to_string(code) + "]");
        if (*finish) (*finish)();
      },
      [self, device, tally, finish](Events events) {
        auto cloud = device->cloudDeviceInfo();
        const bool vms = cloud && cloud->DVRType == 2;
        const std::string uid = self->calls_.storage ? self->calls_.storage().readUserId() : "";
        Events kept;
        for (const auto &event : events) {
          if (!event) continue;
          event->uid = uid;
          event->isCloudAlarm = true;
          event->deviceId = device->deviceId();
          event->deviceName = device->getDeviceName();
          event->mainType = 1;
          event->setKind(vms ? ZQDeviceKind::VMSSDK : ZQDeviceKind::SDK2);
          if (vms) {
            // The platform's alarm type is its sub-type code in the app.
            event->vmsSubType = event->subType;
            event->subType = event->alarmType;
          }
          event->inputSwitchAlarmID = event->isInputSwitchAlarm() ? event->channelIndex : -1;
          if (event->cloudPicInfoList.size() >= 2) {
            std::stable_partition(
                event->cloudPicInfoList.begin(), event->cloudPicInfoList.end(),
                [](const std::shared_ptr<ZQCloudAlarmPicInfo> &p) { return p && p->picType == 3; });
          }
          kept.push_back(event);
        }
        if (!kept.empty()) self->storeEvents(device, kept, tally);
        if (*finish) (*finish)();
      });
}

// ------------------------------------------------------------- device log

void ZQAlarmEventsManager::queryAlarmEventFromDeviceInfo(const Device &device, int64_t startTime) {
  queryDeviceLog(device, startTime, nullptr);
}

int ZQAlarmEventsManager::queryAlarmEventFromDeviceInfo(const Device &device, int64_t startTime,
                                                        Events &list) {
  if (device->DVRType() == 2) {
    if (calls_.queryVms) calls_.queryVms(device, startTime, list);
    return 0;
  }
  if (device->sdkKind() == ZQDeviceKind::SDK3) {
    bool anyOk = false, fullAccess = false;
    if (calls_.querySdk3V30) {
      for (const auto &condition : makeQueryAlarmEventTypeConditionsWithDevInfo(*device)) {
        auto business = condition.find("businessType");
        auto operate = condition.find("operateType");
        const std::string businessType = business == condition.end() ? "" : business->second;
        const std::string operateType = operate == condition.end() ? "" : operate->second;
        if (operateType == "257") fullAccess = true;
        if (calls_.querySdk3V30(device, startTime, businessType, operateType, list)) anyOk = true;
      }
    }
    if (anyOk) return fullAccess ? 2 : 1;
    if (calls_.querySdk3) calls_.querySdk3(device, startTime, list);
    return 2;
  }
  if (calls_.querySdk2) calls_.querySdk2(device, startTime, list);
  return 2;
}

void ZQAlarmEventsManager::queryDeviceLog(const Device &device, int64_t startTime,
                                          const StoreTally &tally) {
  Events list;
  const int kind = queryAlarmEventFromDeviceInfo(device, startTime, list);
  log("[Alarm][queryAlarm][FromSDK] => [DN:" + device->getDeviceName() +
      "][getAlarmNums:" + std::to_string(list.size()) + "]");
  if (kind == 1) list = filtrateAlarmEvents(list, *device, false);
  if (kind == 2) list = filtrateAlarmEvents(list, *device, true);
  log("[filtratedAlarmNums:" + std::to_string(list.size()) + "]");
  if (!list.empty()) storeEvents(device, list, tally);
}

void ZQAlarmEventsManager::storeReportedAlarmEvents(const Device &device, const Events &events) {
  if (!device || events.empty() || !readPushStatus(device)) return;
  auto tally = std::make_shared<std::atomic<int64_t>>(0);
  storeEvents(device, events, tally);
  const int64_t stored = tally->load();
  if (stored >= 1) {
    updateAlarmEventListFormDataBase();
    postHasNewAlarmEventsNotification(stored);
  }
  postUnreadIfAny();
}

void ZQAlarmEventsManager::storeEvents(const Device &device, const Events &events,
                                       const StoreTally &tally) {
  if (!calls_.dao) return;
  Events stored = calls_.dao().insertAlarmEventList(events, *device);
  device->lastAlarmEventArray.addObjectsFromArray(stored);
  if (tally) tally->fetch_add(static_cast<int64_t>(stored.size()));
}
