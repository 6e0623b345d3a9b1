#pragma once
// What the upgrade manager calls outside itself: the SDK facades, ZEZE, the
// upgrade server, the device list, the settings, the prompts, the clock and
// queues, toasts and the loading indicator. Each is a std::function so that
// tests replace only what they drive; the app fills them from the facades
// (zq_upgrade_app_services.cpp).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/config/zq_upgrade_prompts.h"
#include "app/config/zq_upgrade_query_services.h"
#include "app/config/zq_upgrade_run_services.h"
#include "app/foundation/zq_device_info_bean.h"

namespace platform {
class Clock;
class Defaults;
}  // namespace platform

struct ZQUpgradeServices {
  using Task = std::function<void()>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // The app's clock (timers, the 120 s waits) and settings file.
  platform::Clock *clock = nullptr;        // nullptr: the platform's
  platform::Defaults *defaults = nullptr;  // nullptr: the app's
  // A global background queue; empty: the platform's.
  std::function<void(Task)> runInBackground;
  // The main queue; empty: platform::mainQueue().
  std::function<void(Task)> runOnMain;
  // Posts a notification (main queue) with an optional "device" user-info.
  std::function<void(const std::string &name, const Device &device)> post;
  std::function<void(const std::string &text)> toast;
  std::function<void(bool shown)> loading;
  // Is a cloud account logged in, and its uid ("" when none).
  std::function<bool()> isLogin;
  std::function<std::string()> accountUid;
  // The device list: every device, the cloud ones, by id.
  std::function<std::vector<Device>()> allDevices;
  std::function<std::vector<Device>()> cloudDevices;
  std::function<Device(const std::string &deviceId)> deviceById;
  std::shared_ptr<ZQUpgradePrompts> prompts;

  ZQUpgradeQueryServices query;
  ZQUpgradeRunServices run;
};
