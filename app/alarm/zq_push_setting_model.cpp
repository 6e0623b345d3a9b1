/*
 * Decides what a tap on a push switch should do and carries it out through the alarm engine.
 * setPushStateWithIndex flips nothing itself: it answers with a plain flip or with a limit alert
 * that names a device to close first, and the work is done by flip or continueOpening. The row
 * methods read the model's list, which loadDeviceList does not fill, since it only returns the
 * devices. The engine, stores and main queue are reached through the services, which app() binds
 * to the real ones.
 */
#include "app/alarm/zq_push_setting_model.h"

#include <utility>

#include "app/alarm/zq_alarm_events_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/main_queue.h"

ZQPushSettingServices ZQPushSettingServices::app() {
  ZQPushSettingServices s;
  s.engine = [] {
    return std::shared_ptr<ZQAlarmEventsSeam>(ZQAlarmEventsManager::sharedInstance());
  };
  s.isPlentifulModel = [] { return ZQDeviceInfoManager::sharedInstance().isPlentifulModel(); };
  s.readOlderDictionary = [] {
    return ZQPublicUtil::storage().readPushDictionaryIsSuportAlarmStorage(false);
  };
  s.writeOlderDictionary = [](const platform::Value::Dict &d) {
    ZQPublicUtil::storage().writePushDictionary(d, false);
  };
  s.runOnMain = [](Task t) { platform::mainQueue()->async(std::move(t)); };
  return s;
}

ZQPushSettingModel::ZQPushSettingModel(ZQPushSettingServices services)
    : services_(std::move(services)) {}

ZQPushSettingModel::Devices ZQPushSettingModel::loadDeviceList() const {
  auto engine = services_.engine ? services_.engine() : nullptr;
  return engine ? engine->getCanSetPushStatesDeviceList() : Devices{};
}

bool ZQPushSettingModel::isPushStateWithIndex(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= list.size() || !list[row]) return false;
  auto engine = services_.engine ? services_.engine() : nullptr;
  return engine && engine->readPushStatus(list[row]);
}

// The engine may change the dictionary for this device, and a true answer has it written back at
// once. It is passed by reference so that the next device sees the change. A device with no entry
// counts as off.
bool ZQPushSettingModel::olderEntryIsOn(platform::Value::Dict &dictionary,
                                        const ZQDeviceInfoBean &device) {
  auto engine = services_.engine ? services_.engine() : nullptr;
  if (engine && engine->updatePushStateDictionary(dictionary, device) &&
      services_.writeOlderDictionary)
    services_.writeOlderDictionary(dictionary);
  const auto it = dictionary.find(device.deviceOnlyId());
  return it != dictionary.end() && it->second.asBool();
}

ZQPushSettingModel::Toggle ZQPushSettingModel::setPushStateWithIndex(int row) {
  Toggle toggle;
  // For a row outside the list the toggle goes back without a device.
  if (row < 0 || static_cast<size_t>(row) >= list.size() || !list[row]) return toggle;
  const Device device = list[row];
  toggle.device = device;
  toggle.kind = Toggle::Flip;
  // Devices with cloud alarm storage are never counted; nor is anything
  // outside a large device list.
  if (device->isSupportAlarmStorage()) return toggle;
  if (!services_.isPlentifulModel || !services_.isPlentifulModel()) return toggle;
  platform::Value::Dict older;
  if (services_.readOlderDictionary)
    if (auto stored = services_.readOlderDictionary()) older = std::move(*stored);
  // Switching off is always allowed.
  if (olderEntryIsOn(older, *device)) return toggle;
  Devices on;
  // Runs in list order, so the device offered for closing below is the first one in the list that
  // is on.
  for (const Device &d : list)
    if (d && olderEntryIsOn(older, *d)) on.push_back(d);
  if (on.size() >= kOlderDevicesOnLimit) {
    toggle.kind = Toggle::LimitAlert;
    toggle.preClose = on.front();
  }
  return toggle;
}

namespace {

// Flips over a copy of the services, so that a late answer needs nothing of
// a screen that may be gone.
void zqPushSettingFlip(const ZQPushSettingServices &services,
                       const ZQPushSettingModel::Device &device, std::function<void(bool)> done) {
  auto engine = services.engine ? services.engine() : nullptr;
  auto onMain = services.runOnMain;
  // Brings the answer to the main queue when runOnMain is set and otherwise calls done right where
  // the engine answers. An empty done is accepted.
  auto report = [onMain, done](bool ok) {
    if (!done) return;
    if (onMain)
      onMain([done, ok] { done(ok); });
    else
      done(ok);
  };
  // Reported as a failure along the same path, so the caller gets its answer even when there is
  // nothing to flip.
  if (!engine || !device) {
    report(false);
    return;
  }
  engine->setDeviceAlarmStatusWithDeviceInfo(device, report);
}

}  // namespace

void ZQPushSettingModel::flip(const Device &device, std::function<void(bool ok)> done) {
  zqPushSettingFlip(services_, device, std::move(done));
}

// Opening starts only after closing has succeeded, which keeps the number of open devices from
// passing the limit in between. If closing fails, the second device is not touched.
void ZQPushSettingModel::continueOpening(const Device &close, const Device &open,
                                         std::function<void(bool ok)> done) {
  // The callback holds its own copy of the services and not the model, which may be gone by the
  // time the first flip answers.
  const ZQPushSettingServices services = services_;
  zqPushSettingFlip(services, close, [services, open, done](bool ok) {
    if (!ok) {
      if (done) done(false);
      return;
    }
    zqPushSettingFlip(services, open, done);
  });
}

// Answers true once for each time the flag is set, because reading it clears it.
bool ZQPushSettingModel::takeAdvancedSettingPush() {
  if (!pushOneTime) return false;
  pushOneTime = false;
  return true;
}

ZQPushSettingModel::Devices ZQPushSettingModel::removeDeviceData(const Devices &devices) {
  return removeVMSData(removeNoSupportAlarmChannelSettingData(devices));
}

ZQPushSettingModel::Devices ZQPushSettingModel::removeNoSupportAlarmChannelSettingData(
    const Devices &devices) {
  Devices kept;
  for (const Device &d : devices) {
    if (!d || !d->isShowDeviceOnLine() || d->isShareDevice() || d->isQuickAddDevice()) continue;
    // A cloud device needs its cloud record, and the record must allow alarm settings; other
    // devices skip this check.
    if (d->isCloudDevice()) {
      const auto cloud = d->cloudDeviceInfo();
      if (!cloud || !cloud->isSupportAlarmSetting) continue;
    }
    kept.push_back(d);
  }
  return kept;
}

ZQPushSettingModel::Devices ZQPushSettingModel::removeVMSData(const Devices &devices) {
  Devices kept;
  for (const Device &d : devices)
    if (d && d->DVRType() != 2 && !d->isACSDevice()) kept.push_back(d);
  return kept;
}
