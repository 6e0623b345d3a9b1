#pragma once
// The launch arguments the configuration web app starts with: everything it
// needs to reach the device (or the cloud account) by itself. Built from
// the records as they are at the screen's creation; a value a record does
// not hold leaves its key out. The dictionary carries account and device
// secrets: it goes to the runtime only, never to a log.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/value.h"

class ZQChannelInfoBean;
class ZQDeviceInfoBean;
struct ZQUserInfoBean;

// What the arguments are read from besides the device and channel records;
// current() fills it from the app, tests set each field.
struct ZQH5LaunchContext {
  std::shared_ptr<ZQUserInfoBean> user;  // the signed-in account's record
  int64_t appModel = 0;
  int64_t loginType = 0;
  std::string hostName;  // the service host
  bool hasSafeArea = false;
  std::string bundleDisplayName;
  // The app's localised text for "使用语言" ("" or the key when it has none).
  std::string languageText;
  std::function<std::string(const std::shared_ptr<ZQDeviceInfoBean> &)> dynamicPassword;
  // The SDK2 login's address and port for a login handle, or none.
  std::function<std::optional<std::pair<std::string, int32_t>>(int32_t userId)> loginInfo;

  static ZQH5LaunchContext current();
};

namespace zqh5 {

// The two keys of both modes and the language pair ("AppType" is put last
// by each mode).
void setCommonLaunchArgs(const ZQH5LaunchContext &context, platform::Value::Dict &args);
// "0" under the two display names the web app counts as its own, "5" otherwise.
std::string appType(const ZQH5LaunchContext &context);
// The language number: the localised "使用语言", else "2".
std::string getCurrentLanEnumValue(const ZQH5LaunchContext &context);

// Device mode: one device, or one channel of a recorder. Refreshes the
// device's address from its SDK2 login first, as the web app dials it.
platform::Value::Dict deviceLaunchArgs(const ZQH5LaunchContext &context,
                                       const std::shared_ptr<ZQDeviceInfoBean> &device,
                                       const std::shared_ptr<ZQChannelInfoBean> &channel,
                                       bool isNVRChannel);
// Account-cancellation mode.
platform::Value::Dict accountCancellationLaunchArgs(const ZQH5LaunchContext &context);

}  // namespace zqh5
