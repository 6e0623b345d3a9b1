#pragma once
// The daylight-saving rule kept and sent: the phone-wide rule
// ("TimeBeanSetting", a keyed archive of ZQSystemTimeBean), the rule a device
// just added through the Wi-Fi set-up waits with under its pending key (the
// user id followed by the serial number of a LAN device or the cloud name of
// a cloud device), and the send to that device when it shows online. The
// device facade applies a pending rule after the device's next SDK3 login
// and forgets it once the device took it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/zq_device_time_beans.h"
#include "platform/foundation/notification_center.h"

class ZQAppStorage;
class ZQDeviceInfoBean;

inline constexpr const char *kZQDSTSettingKey = "TimeBeanSetting";

struct ZQDSTServices {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  ZQAppStorage *storage = nullptr;
  // The phone's zone index.
  std::function<int64_t()> zone;
  std::function<void(std::function<void()>)> background;
  std::function<void(const Device &)> localLoginSDK3;
  std::function<void(const Device &, const std::string &, const std::string &)> cloudLoginSDK3;
  std::function<bool(const ZQSystemTimeBean &, const Device &)> setDeviceSystemTime;
  std::function<void(const Device &)> logoutSDK3;

  // The app's: its settings store, the device facade, the global queue of
  // default priority.
  static ZQDSTServices app();
};

// The rule the page shows: the stored phone-wide rule, or the default rule
// when nothing (or a rule outside the picker tables) is stored.
std::shared_ptr<ZQSystemTimeBean> zqDSTLoadRule(const ZQDSTServices &services);

// The device's pending key.
std::string zqDSTPendingKey(const ZQDSTServices &services, const ZQDeviceInfoBean &device);

// Sets the rule's zone to the phone's and stores it as the phone-wide rule.
void zqDSTStoreRule(const ZQDSTServices &services, ZQSystemTimeBean &rule);

// Keeps the rule under the device's pending key and, when the device shows
// online, sends it on the background queue (an SDK3 login first when the
// device has no SDK3 handle; an "SDK2" device is logged out of SDK3 after
// the send); a rule the device took is no longer pending. Returns at once.
void zqDSTSendRuleToDevice(const ZQDSTServices &services, const ZQSystemTimeBean &rule,
                           const std::shared_ptr<ZQDeviceInfoBean> &device);

// "ADDDEVICE"'s user information for the adding screen: the device kind and
// the credentials typed on the account page (empty texts when none).
platform::UserInfo zqDSTAddDeviceInfo(bool isLocalDevice, const std::string &userName,
                                      const std::string &password);
void zqDSTPostAddDevice(bool isLocalDevice, const std::string &userName,
                        const std::string &password);
