#pragma once
// The app's facade over the flat TALVEX_ interface for "SDK3" devices: it
// reads what a call needs from the app's records, calls the SDK and writes
// handles, codes and channel lists back into the same records.

#include <functional>
#include <memory>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

class ZQTalvexSDK {
 public:
  ZQTalvexSDK() = delete;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;

  static int32_t initSDK3();
  // LAN login; the outcome is in the record (`userId1`, `lastErrorCode`).
  static void localLoginSDK3(const Device &device);
  // Clears the record's handle at once; the SDK logout runs on the logout
  // queue.
  static void logoutSDK3(const Device &device);
  static void queryChannerListSDK3(Channels &out, const Device &device);

  // Where SDK logouts run (the device manager's logout queue, at most ten at
  // once); tests run them inline.
  static void setLogoutQueue(std::function<void(std::function<void()>)> queue);
};
