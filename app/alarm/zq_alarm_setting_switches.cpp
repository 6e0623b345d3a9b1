/*
 * Translates device ids into row numbers of the push settings model and hands the switch actions
 * to it. reload replaces the list that rowOf searches, so a row number is looked up afresh in each
 * call and never kept. turn gives back a decision with the devices concerned, and the caller then
 * passes these to flip or continueOpening.
 */
#include "app/alarm/zq_alarm_setting_switches.h"

#include <utility>

ZQAlarmSettingSwitches::ZQAlarmSettingSwitches(ZQPushSettingServices services)
    : model_(std::move(services)) {}

void ZQAlarmSettingSwitches::reload() { model_.list = model_.loadDeviceList(); }

int ZQAlarmSettingSwitches::rowOf(const std::string &deviceId) const {
  if (deviceId.empty()) return -1;
  for (size_t i = 0; i < model_.list.size(); ++i)
    if (model_.list[i] && model_.list[i]->deviceId() == deviceId) return static_cast<int>(i);
  return -1;
}

ZQAlarmSettingSwitches::Device ZQAlarmSettingSwitches::deviceOf(const std::string &deviceId) const {
  const int row = rowOf(deviceId);
  return row < 0 ? nullptr : model_.list[static_cast<size_t>(row)];
}

bool ZQAlarmSettingSwitches::isOn(const std::string &deviceId) const {
  const int row = rowOf(deviceId);
  return row >= 0 && model_.isPushStateWithIndex(row);
}

ZQAlarmSettingSwitches::Toggle ZQAlarmSettingSwitches::turn(const std::string &deviceId, bool on) {
  const int row = rowOf(deviceId);
  // The missing row is ruled out first, because -1 must not reach the model as an index.
  if (row < 0 || model_.isPushStateWithIndex(row) == on) return Toggle{};
  return model_.setPushStateWithIndex(row);
}

void ZQAlarmSettingSwitches::flip(const Device &device, std::function<void(bool ok)> done) {
  model_.flip(device, std::move(done));
}

void ZQAlarmSettingSwitches::continueOpening(const Device &close, const Device &open,
                                             std::function<void(bool ok)> done) {
  model_.continueOpening(close, open, std::move(done));
}
