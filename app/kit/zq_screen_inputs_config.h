#pragma once
// The typed inputs of the firmware upgrade screens (app/config/screens),
// opened with ZQOpen (app/kit/screens/zq_open.h) by the device list, the
// cloud device form and the upgrade screens themselves.

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

// How an upgrade screen was opened, and so how it closes.
enum class ZQUpgradeOpening {
  // Presented over the account's device list: closes by dismissing (the
  // upgrade list in this mode is the account's devices with newer firmware).
  Presented = 0,
  // Pushed for a recorder from the device list: closes by popping.
  Recorder = 1,
  // Pushed for a camera, or for one of a recorder's channels: closes by
  // popping, and refuses a channel's start while its recorder upgrades.
  Camera = 2,
};

// The recorder's upgrade list (its online channels), or the account's
// devices with newer firmware when presented.
struct ZQUpgradeInput {
  static constexpr const char *kIdentifier = "ZQUpgradeViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
  ZQUpgradeOpening opening = ZQUpgradeOpening::Presented;
};

// The firmware version page of one device, or of one channel camera.
struct ZQUpgradeVersionInput {
  static constexpr const char *kIdentifier = "ZQUpgradeVersionViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
  std::shared_ptr<ZQChannelInfoBean> channel;
  ZQUpgradeOpening opening = ZQUpgradeOpening::Presented;
};

// The firmware versions of a recorder's channels.
struct ZQUpgradeChannelVersionInput {
  static constexpr const char *kIdentifier = "ZQUpgradeChannelVersionViewController";
  std::vector<std::shared_ptr<ZQChannelInfoBean>> channels;
};

// Who opens the time settings after an add, and so where its save goes on.
enum class ZQDaylightSavingOrigin {
  CloudAdd,   // a device added to the account: the save tells the add to go on
  LanAdd,     // a LAN device added with its account (userName, password)
  WiFiSetUp,  // the end of the Wi-Fi set-up: the rule also goes to the new camera
};

// The time settings of a device being added.
struct ZQDaylightSavingInput {
  static constexpr const char *kIdentifier = "ZQDaylightSavingTimeViewController";
  ZQDaylightSavingOrigin origin = ZQDaylightSavingOrigin::CloudAdd;
  std::shared_ptr<ZQDeviceInfoBean> device;
  std::string userName, password;
};
