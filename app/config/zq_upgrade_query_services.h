#pragma once
// The version queries' calls: the device list and channel store, the device
// SDK ("SDK3"), ZEZE, the VexTal SDK and the maker's upgrade server. Every
// call blocks the calling thread until it has its answer; a ZEZE call runs
// its reply handler before it returns.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

// What the device SDK says of one device's or camera's firmware.
struct ZQFirmwareIdentity {
  int32_t channel = 0;  // the channel number of a camera behind a recorder
  std::string model;
  std::string serialNumber;
  std::string firmwareVersion;
};

// The device SDK's answer on newer firmware.
struct ZQFirmwareAvailability {
  bool hasNewVersion = false;
  std::string newVersion;
};

struct ZQUpgradeQueryServices {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  // (0 and the reply's "Response", or a nonzero code), as ZEZE answers.
  using ZezeHandler = std::function<void(int64_t code, const nlohmann::json &response)>;
  using ZezeCall = std::function<void(const Device &, ZezeHandler)>;

  // --- the device list and the channel store
  std::function<Device(const std::string &deviceOnlyId)> deviceInfoByDeviceOnlyId;
  std::function<std::vector<Channel>(const std::string &deviceId)> channelInfoListByDeviceId;
  std::function<Channel(const std::string &deviceId, int32_t channelNum)>
      channelInfoByDeviceIdAndChannelNum;
  std::function<void(const Channel &)> addOrUpdateChannelInfo;
  // The reachability a channel's online state is read with (0 none, -1
  // not yet known); empty: the platform's.
  std::function<int64_t()> networkStatus;

  // --- "SDK3": nothing when the call failed.
  std::function<std::optional<ZQFirmwareAvailability>(const Device &)> getUpgradeInfoSDK3;
  std::function<std::optional<ZQFirmwareIdentity>(const Device &)> getDeviceIdentitySDK3;
  // The recorder's channel records, asking for at most `count` of them
  // (failed reads skipped); nothing when the list could not be opened.
  std::function<std::optional<std::vector<ZQFirmwareIdentity>>(const Device &, size_t count)>
      channelIdentitiesSDK3;

  // --- ZEZE: "/System/UpgradeInfo", "/System/DeviceInfo",
  // "/Channels/System/DeviceInfos".
  ZezeCall queryIPCUpgradeInfo;
  ZezeCall queryDeviceInfo;
  ZezeCall queryChannelDeviceInfos;

  // --- the VexTal SDK: marks, registers and announces by itself.
  std::function<void(const Device &)> queryNVRNewVersion;

  // --- the upgrade server: the cloud service host of the account's area
  // ("" none) and one POST of an XML body (the reply's body; nothing on
  // any failure).
  std::function<std::string()> hostName;
  std::function<std::optional<std::string>(const std::string &body, const std::string &url)>
      queryWithPostBody;
};

// The app's: the facades and the upgrade server client
// (zq_upgrade_app_query_services.cpp).
ZQUpgradeQueryServices zqAppUpgradeQueryServices();
