#pragma once
// The upgrade run's calls: upgrade starts and status queries by path. Each
// is a std::function so that tests replace only what they drive; the app
// fills them from the facades (zq_upgrade_app_run_services.cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

struct ZQUpgradeRunServices {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  // A ZEZE result code (0 success) and the device's "Response" object.
  using ZezeHandler = std::function<void(int64_t code, const nlohmann::json &response)>;
  // A status record's status and percent; none when the call failed.
  using Status = std::optional<std::pair<int64_t, int64_t>>;

  // Device starts through the device SDK ("SDK3") and the VexTal SDK: each
  // leaves 0 (accepted) or the refusal in the record's `lastErrorCode`.
  std::function<void(const Device &)> upgradeCloudDeviceSDK3;
  std::function<void(const Device &)> upgradeCloudDevice;
  // The channel cameras' start through their recorder's device SDK login
  // (upgrade type 1, the channel numbers given); true when accepted.
  std::function<bool(const Device &recorder, const std::vector<int32_t> &channels)>
      upgradeDeviceChannelsSDK3;
  // The device SDK's status record of a device (channel 0) or a channel.
  std::function<Status(const Device &device, int32_t channel)> getUpgradeStatusSDK3;
  // ZEZE: the starts and the status reads; each returns after its handler.
  std::function<void(const Device &, ZezeHandler)> startUpgradeIPCHTTP;
  std::function<void(const Device &, const Channel &, ZezeHandler)> startUpgradeChannelHTTP;
  std::function<void(const Device &, ZezeHandler)> queryIPCUpgradeStatusHTTP;
  // isNew NO: "UpgradeStatus" (first form), YES: "UpgradeStatuses".
  std::function<void(const Device &, bool isNew, ZezeHandler)> queryChannelUpgradeStatusHTTP;
  // Ends an open two-way talk of the device (runs on a background queue).
  std::function<void(const Device &)> closeVoiceIntercom;
  // A recorder's version asked afresh when its fixed upgrade wait ends;
  // empty: the manager's own version query of that device.
  std::function<void(const Device &)> refreshVersion;
};

// The app's: the facades (zq_upgrade_app_run_services.cpp).
ZQUpgradeRunServices zqAppUpgradeRunServices();
