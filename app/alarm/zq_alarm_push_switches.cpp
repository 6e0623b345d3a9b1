// The per-device alarm push switches and the cache of cloud alarm settings.
// A switch lives in one of two settings-store dictionaries (by whether the
// device keeps its alarms in the cloud), keyed by `deviceOnlyId`; older
// cloud entries keyed by `deviceId` are moved on the way. A cloud device's
// switch is only recorded once the cloud service accepted it.
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/alarm/zq_alarm_engine_calls.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/alarm/zq_alarm_setting_dao.h"
#include "app/foundation/zq_app_storage.h"

namespace {

using Dict = platform::Value::Dict;

// More switched-on devices without cloud alarm storage than this are too
// many for one phone to poll.
constexpr std::size_t kMaxPushOnDevices = 64;

// Recordings read, change one entry and write the whole dictionary; this
// keeps two of them from interleaving.
std::mutex &pushRecordMutex() {
  static std::mutex m;
  return m;
}

// YES: the device keeps its alarms in the cloud (its own dictionary).
bool pushKindOf(const ZQDeviceInfoBean &device) { return device.isSupportAlarmStorage(); }

bool passesShareTest(const ZQDeviceInfoBean &device) {
  if (!device.isShareDevice()) return true;
  auto share = device.shareDeviceInfo();
  if (!share) return false;
  if (device.isFuncShareDevice())
    return share->deviceShareType != 3 && share->shareInfoHasPermissType(3);
  return share->deviceUserName == "admin";
}

}  // namespace

bool ZQAlarmEventsManager::updatePushStateDictionaryForDevice(platform::Value::Dict &dictionary,
                                                              const ZQDeviceInfoBean &device) {
  auto cloud = device.cloudDeviceInfo();
  if (!cloud || cloud->isFastAddDevice) return false;
  const std::string oldKey = device.deviceId();
  const std::string newKey = device.deviceOnlyId();
  if (oldKey.empty() || oldKey == newKey) return false;
  auto it = dictionary.find(oldKey);
  if (it == dictionary.end()) return false;
  platform::Value value = it->second.isNull() ? platform::Value(0) : it->second;
  dictionary.erase(it);
  dictionary[newKey] = std::move(value);
  return true;
}

namespace {

// The state stored for the device (the key move applied to a copy only).
bool storedPushState(ZQAppStorage &storage, const ZQDeviceInfoBean &device) {
  Dict d = storage.readPushDictionaryIsSuportAlarmStorage(pushKindOf(device)).value_or(Dict{});
  ZQAlarmEventsManager::updatePushStateDictionaryForDevice(d, device);
  auto it = d.find(device.deviceOnlyId());
  return it != d.end() && it->second.asBool();
}

void recordPushState(ZQAppStorage &storage, const ZQDeviceInfoBean &device, bool state) {
  std::lock_guard<std::mutex> g(pushRecordMutex());
  const bool kind = pushKindOf(device);
  Dict d = storage.readPushDictionaryIsSuportAlarmStorage(kind).value_or(Dict{});
  ZQAlarmEventsManager::updatePushStateDictionaryForDevice(d, device);
  d[device.deviceOnlyId()] = platform::Value(state);
  storage.writePushDictionary(d, kind);
}

}  // namespace

void ZQAlarmEventsManager::setDeviceAlarmStatus(bool state, const Device &device,
                                                std::function<void(bool)> resultBlock) {
  auto report = [resultBlock](bool ok) {
    if (resultBlock) resultBlock(ok);
  };
  if (!device) return report(false);
  auto self = shared_from_this();
  if (device->localDeviceInfo()) {
    // Nothing to send: the polling reads the switch.
    calls_.runOnMain([self, device, state, report] {
      recordPushState(self->calls_.storage(), *device, state);
      report(true);
    });
    return;
  }
  if (!device->cloudDeviceInfo() || !calls_.setCloudAlarm) return report(false);
  const std::string token = calls_.storage().readPushToken();
  calls_.setCloudAlarm(
      token, device, state, [report](int64_t) { report(false); },
      [self, device, state, report] {
        recordPushState(self->calls_.storage(), *device, state);
        report(true);
      });
}

void ZQAlarmEventsManager::setDeviceAlarmStatusWithDeviceInfo(
    const Device &device, std::function<void(bool ok)> resultBlock) {
  if (!device || (!device->localDeviceInfo() && !device->cloudDeviceInfo())) {
    log("[Alarm][Set alarm switch] => [No device information]");
    if (resultBlock) resultBlock(false);
    return;
  }
  auto self = shared_from_this();
  calls_.runInBackground([self, device, resultBlock] {
    const bool on = storedPushState(self->calls_.storage(), *device);
    const std::string head = "[Alarm][Set alarm switch] => [DN:" + device->getDeviceName() +
                             "][AS:" + (pushKindOf(*device) ? "1" : "0") + "]";
    if (on) {
      self->log(head + "[Off switch]");
      self->setDeviceAlarmStatus(false, device, resultBlock);
      return;
    }
    self->log(head + "[Switch on]");
    const bool plentiful = self->calls_.isPlentifulModel && self->calls_.isPlentifulModel();
    if (plentiful && !device->isUsingDevice() && self->calls_.reloadDeviceAndChannelList)
      self->calls_.reloadDeviceAndChannelList(device);
    self->setDeviceAlarmStatus(true, device, resultBlock);
  });
}

void ZQAlarmEventsManager::synchronizationDeviceAlarmStatusWithDeviceInfo(const Device &device) {
  if (!device || (!device->localDeviceInfo() && !device->cloudDeviceInfo())) {
    log("[Alarm][Set alarm switch] => [No device information]");
    return;
  }
  auto self = shared_from_this();
  calls_.runInBackground([self, device] {
    self->setDeviceAlarmStatus(storedPushState(self->calls_.storage(), *device), device, nullptr);
  });
}

bool ZQAlarmEventsManager::readPushStatus(const Device &device) {
  if (!device) return false;
  return calls_.storage().readPushStatusByDeviceInfo(*device, pushKindOf(*device));
}

std::vector<ZQAlarmEventsManager::Device> ZQAlarmEventsManager::getCanSetPushStatesDeviceList() {
  std::vector<Device> out;
  if (!calls_.allDevices) return out;
  for (const auto &d : calls_.allDevices()) {
    if (!d || d->isDemoDevice()) continue;
    if (d->isCloudDevice()) {
      auto cloud = d->cloudDeviceInfo();
      if (!cloud || cloud->serialNumber.size() != 30) continue;
    }
    if (!passesShareTest(*d)) continue;
    out.push_back(d);
  }
  return out;
}

void ZQAlarmEventsManager::checkUnSuportAlarmStorageDevicesPushOnCounts() {
  ZQAppStorage &storage = calls_.storage();
  if (storage.readCheckUnSuportAlarmStorageDevicesFlag()) return;
  storage.writeCheckUnSuportAlarmStorageDevicesFlag(true);
  Dict on = storage.readPushOnDictionaryIsSuportAlarmStorage(false);
  if (on.size() <= kMaxPushOnDevices) return;

  std::set<std::string> kept;
  const std::vector<Device> devices =
      calls_.allDevices ? calls_.allDevices() : std::vector<Device>{};
  for (const auto &d : devices) {
    if (kept.size() >= kMaxPushOnDevices) break;
    if (!d) continue;
    if (updatePushStateDictionaryForDevice(on, *d)) storage.writePushDictionary(on, false);
    const std::string key = d->deviceOnlyId();
    if (on.count(key)) kept.insert(key);
  }
  auto surplus = std::make_shared<std::vector<Device>>();
  for (const auto &[key, value] : on) {
    if (kept.count(key)) continue;
    if (auto d = calls_.deviceByDeviceOnlyId ? calls_.deviceByDeviceOnlyId(key) : nullptr)
      surplus->push_back(std::move(d));
  }
  if (surplus->empty()) return;
  // A completion chain: each flip starts from the report of the one before,
  // so that no thread waits (local reports arrive on the main queue).
  auto self = shared_from_this();
  auto next = std::make_shared<std::function<void(std::size_t)>>();
  *next = [self, surplus,
           weakNext = std::weak_ptr<std::function<void(std::size_t)>>(next)](std::size_t i) {
    if (i >= surplus->size()) return;
    auto again = weakNext.lock();
    self->setDeviceAlarmStatusWithDeviceInfo((*surplus)[i], [again, i](bool) {
      if (again) (*again)(i + 1);
    });
  };
  // The chain lives in its pending report; the last report lets it go.
  (*next)(0);
}

void ZQAlarmEventsManager::queryAlarmSettingWithDeviceName(
    const std::string &deviceName, std::function<void(bool ok)> resultBlock) {
  queryAlarmSettingWithDeviceName(
      deviceName, [resultBlock](bool ok, std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>>) {
        if (resultBlock) resultBlock(ok);
      });
}

void ZQAlarmEventsManager::queryAlarmSettingWithDeviceName(
    const std::string &deviceName,
    std::function<void(bool, std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>>)> resultBlock) {
  auto report = [resultBlock](bool ok, std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>> l) {
    if (resultBlock) resultBlock(ok, std::move(l));
  };
  if (!calls_.getAlarmSettings) return report(false, {});
  auto self = shared_from_this();
  calls_.getAlarmSettings(
      deviceName,
      [self, deviceName, report](int64_t code) {
        self->log("[Alarm][Query alarm advanced configuration] => [DN:" +
                  (deviceName.empty() ? std::string("all") : deviceName) +
                  "][Failed][error:" + std::to_string(code) + "]");
        report(false, {});
      },
      [self, deviceName, report](std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>> list) {
        // Only the all-device answer replaces the cache.
        if (deviceName.empty()) zqAlarmSettingDaoOf(self->calls_).setAlarmSettingList(list);
        report(true, std::move(list));
      });
}
