#pragma once
// What the set-up pages and the set-up model reach outside themselves: the
// device-adding services they share with the batch adds (cloud bind and
// list, the device manager's add, the facades' time write and logout, code
// tables, queues), and what only the Wi-Fi set-up needs (the camera's
// access point over ZEZE, the LAN search by registration code, the local
// device list and delete, waits on the app's clock). Tests fill the members
// with fakes; the app takes app(). Members are added at the end of their
// group.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/devices/zq_device_add_batch_services.h"
#include "app/devices/zq_discovery_device_info_bean.h"

struct ZQCloudDeviceInfoBean;

struct ZQWiFiSetupServices {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Found = std::shared_ptr<const std::vector<ZQDiscoveryDeviceInfoBean>>;

  ZQDeviceAddBatchServices device;

  // --- the camera on its access point (blocking until it answers or the
  // request times out): the result code, 0 on success.
  std::function<int64_t(const std::string &gatewayIp, const std::string &ssid,
                        const std::string &password, int32_t authMode)>
      sendWiFiConfiguration;
  // The camera's cloud settings over ZEZE at `ip` (blocking): the handler
  // runs on the calling thread with the result code and the reply's
  // "Response" object.
  std::function<void(const std::string &ip,
                     std::function<void(int64_t code, const nlohmann::json &reply)>)>
      getDevCloudInfo;
  // --- the LAN search by registration code; the handler runs on the
  // search's thread (nothing found: null or empty).
  std::function<void(const std::string &actCode, std::function<void(Found)>)> discoveryWiFiDevice;
  // One cycle of the search for every IP camera of the LAN, sorted by
  // address; the handler runs on the search's thread.
  std::function<void(std::function<void(Found)>)> discoveryAllLocalIPC;
  // --- device manager
  std::function<std::vector<Device>()> localDevices;
  std::function<void(const Device &, bool deleteFavorites)> deleteDevice;
  std::function<Device(const std::shared_ptr<ZQCloudDeviceInfoBean> &)> deviceWithCloudInfo;
  // --- the app's clock: blocks the calling thread (never the main one) for
  // the seconds; a test clock makes it instant.
  std::function<void(double seconds)> sleep;
  // --- the app's network status: 0 none, 1 mobile data, 2 Wi-Fi, -1 other.
  std::function<int()> networkStatus;

  static ZQWiFiSetupServices app();
};
