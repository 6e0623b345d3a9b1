#pragma once
// The typed inputs of the configuration screens (app/config/screens),
// opened with ZQOpen (app/kit/screens/zq_open.h): the firmware upgrade
// screens, by the device list, the cloud device form and the upgrade
// screens themselves, and the remote configuration's pages, by the
// configuration tree and the device's page.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

// A row of the configuration tree (app/devices/ra_data_object.h).
class RADataObject;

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

// The remote configuration page of a device or channel: its row of the
// configuration tree, the code of the device's full-strategy read, and for a
// camera whose row has no channel children, its channel.
struct ZQDeviceOrChannelConfigInput {
  static constexpr const char *kIdentifier = "ZQDeviceOrChannelConfigViewController";
  std::shared_ptr<RADataObject> node;
  int32_t fullStatus = 0;
  std::shared_ptr<ZQChannelInfoBean> channel;
};

// The record plan editor over the plan read: the row it edits, the ticked
// days (seven 0/1 entries from Monday), the record type (-1: none read) and
// for a camera whose row has no channel children, its channel.
struct ZQRecordPlanInput {
  static constexpr const char *kIdentifier = "ZQRecordPlanViewController";
  std::shared_ptr<RADataObject> node;
  std::vector<int32_t> days = std::vector<int32_t>(7, 0);
  int32_t recordType = -1;
  std::shared_ptr<ZQChannelInfoBean> channel;
  // A recorder whose channels hold different days, or different types: the
  // form says so instead of showing one channel's.
  bool daysDiffer = false;
  bool typesDiffer = false;
};

// The audio import page of a device, or of one of a recorder's channels: the
// device's id (empty when it has none) and the channel's index, and the
// records the page stores the clip through.
struct ZQAudioImportInput {
  static constexpr const char *kIdentifier = "ZQAudioImportToDeviceViewController";
  std::string deviceId;
  std::optional<int32_t> channelIndex;
  std::shared_ptr<ZQDeviceInfoBean> device;
  std::shared_ptr<ZQChannelInfoBean> channel;
};
