#pragma once
// What the switches of the alarm setting tree stand for, without widgets: a
// device row's switch is that device's alarm push as the engine keeps it,
// and it acts only for a device whose push may be set (the push settings'
// list); any other row (a channel, a group, a device whose push is not the
// app's to set) shows its switch off and lets it do nothing. Turning one
// goes through the push settings' rules, so the limit on older devices
// switched on in a large list holds here as well.

#include <functional>
#include <string>

#include "app/alarm/zq_push_setting_model.h"

class ZQAlarmSettingSwitches {
 public:
  using Device = ZQPushSettingModel::Device;
  using Toggle = ZQPushSettingModel::Toggle;

  explicit ZQAlarmSettingSwitches(ZQPushSettingServices services);

  // Reads again which devices' push may be set (main thread).
  void reload();
  // The device of that id whose switch acts; none when there is none.
  Device deviceOf(const std::string &deviceId) const;
  // The switch as the row shows it.
  bool isOn(const std::string &deviceId) const;
  // The row's switch was turned to `on`: nothing (no device whose push may
  // be set, or the push is that way already), a flip, or the limit alert.
  Toggle turn(const std::string &deviceId, bool on);
  // Flips the device's push; `done` gets the outcome on the main queue.
  void flip(const Device &device, std::function<void(bool ok)> done);
  // The limit alert's "继续开启": `close` off, then `open` on.
  void continueOpening(const Device &close, const Device &open, std::function<void(bool ok)> done);

 private:
  int rowOf(const std::string &deviceId) const;
  ZQPushSettingModel model_;
};
