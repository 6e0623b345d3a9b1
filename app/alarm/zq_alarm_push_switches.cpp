// Placeholder bodies until the push switches land.
#include "app/alarm/zq_alarm_events_manager.h"

bool ZQAlarmEventsManager::updatePushStateDictionaryForDevice(platform::Value::Dict &,
                                                              const ZQDeviceInfoBean &) {
  return false;
}
void ZQAlarmEventsManager::setDeviceAlarmStatus(bool, const Device &,
                                                std::function<void(bool)> resultBlock) {
  if (resultBlock) resultBlock(false);
}
void ZQAlarmEventsManager::setDeviceAlarmStatusWithDeviceInfo(
    const Device &, std::function<void(bool ok)> resultBlock) {
  if (resultBlock) resultBlock(false);
}
void ZQAlarmEventsManager::synchronizationDeviceAlarmStatusWithDeviceInfo(const Device &) {}
bool ZQAlarmEventsManager::readPushStatus(const Device &) { return false; }
std::vector<ZQAlarmEventsManager::Device> ZQAlarmEventsManager::getCanSetPushStatesDeviceList() {
  return {};
}
void ZQAlarmEventsManager::checkUnSuportAlarmStorageDevicesPushOnCounts() {}
void ZQAlarmEventsManager::queryAlarmSettingWithDeviceName(
    const std::string &, std::function<void(bool ok)> resultBlock) {
  if (resultBlock) resultBlock(false);
}
void ZQAlarmEventsManager::queryAlarmSettingWithDeviceName(
    const std::string &,
    std::function<void(bool, std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>>)> resultBlock) {
  if (resultBlock) resultBlock(false, {});
}
