#pragma once
// What the push settings screen decides, without widgets: the devices whose
// alarm notification the user may switch, each row's switch as stored, the
// limit on older devices (no cloud alarm storage) switched on in a large
// device list, the two flips of the limit alert's "continue", the advanced
// settings' device list and its one push per appearance. The switches
// themselves are the alarm engine's.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/device_manager/zq_device_manager_services.h"
#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/value.h"

struct ZQPushSettingServices {
  using Task = std::function<void()>;
  std::function<std::shared_ptr<ZQAlarmEventsSeam>()> engine;
  std::function<bool()> isPlentifulModel;
  // "STORAGE_PUSH_DICTIONARY": the devices without cloud alarm storage.
  std::function<std::optional<platform::Value::Dict>()> readOlderDictionary;
  std::function<void(const platform::Value::Dict &)> writeOlderDictionary;
  // Where the engine's answers are handed on (the main queue in the app).
  std::function<void(Task)> runOnMain;
  // The app's engine, device manager, settings store and main queue.
  static ZQPushSettingServices app();
};

class ZQPushSettingModel {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Devices = std::vector<Device>;
  // This many older devices switched on blocks switching on another one.
  static constexpr size_t kOlderDevicesOnLimit = 64;

  explicit ZQPushSettingModel(ZQPushSettingServices services);

  // The rows, in the engine's order; set by the screen on the main queue.
  Devices list;
  // One push of the advanced settings per appearance.
  bool pushOneTime = false;

  // The engine's list of devices whose switch may be set (any thread).
  Devices loadDeviceList() const;
  const ZQPushSettingServices &services() const { return services_; }
  bool isPushStateWithIndex(int row) const;

  // What a tap on a row's switch leads to: nothing (no such row), a flip of
  // `device`, or the limit alert offering to switch `preClose` off and
  // `device` on.
  struct Toggle {
    enum Kind { None, Flip, LimitAlert };
    Kind kind = None;
    Device device;
    Device preClose;
  };
  Toggle setPushStateWithIndex(int row);

  // Flips the device's switch; `done` gets the outcome on the main queue.
  void flip(const Device &device, std::function<void(bool ok)> done);
  // The limit alert's "继续开启": `close` is switched off, then, only if that
  // worked, `open` is switched on; `done` gets NO when either failed.
  void continueOpening(const Device &close, const Device &open, std::function<void(bool ok)> done);

  void viewWillAppear() { pushOneTime = true; }
  // YES once per appearance: the advanced settings may be pushed now.
  bool takeAdvancedSettingPush();

  // The advanced settings' devices: `removeVMSData` of
  // `removeNoSupportAlarmChannelSettingData`, order kept.
  static Devices removeDeviceData(const Devices &devices);
  // Shown online, neither shared nor quick-add, and a cloud device only
  // when its cloud record supports alarm settings.
  static Devices removeNoSupportAlarmChannelSettingData(const Devices &devices);
  // Not behind a video-management platform (DVR type 2), not access control.
  static Devices removeVMSData(const Devices &devices);

 private:
  // The older-devices dictionary with `device`'s entry under its
  // `deviceOnlyId` (written back when that moved it).
  bool olderEntryIsOn(platform::Value::Dict &dictionary, const ZQDeviceInfoBean &device);
  ZQPushSettingServices services_;
};
