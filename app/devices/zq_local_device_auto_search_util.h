#pragma once
// The app's one entry to LAN discovery. A search probes the LAN, collects
// what answers for 3 s a pass, filters and merges the records for its
// purpose, marks devices the user already has and hands its caller one list
// sorted by address. One search runs at a time: a start waits, on its
// caller's thread, for the running one to deliver, so start searches from a
// background queue and never chain a new search synchronously from a result
// handler. Handlers run on the default-priority global queue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/zq_discovery_device_info_bean.h"

class ZQLocalDeviceAutoSearchUtil {
 public:
  using ResultHandle =
      std::function<void(std::shared_ptr<const std::vector<ZQDiscoveryDeviceInfoBean>>)>;

  // The app's instance; a test may put its own in its place (nullptr puts the
  // app's back).
  static ZQLocalDeviceAutoSearchUtil &sharedInstance();
  static void setSharedInstanceForTests(ZQLocalDeviceAutoSearchUtil *instance);

  virtual ~ZQLocalDeviceAutoSearchUtil() = default;

  // Type 0: a freshly configured Wi-Fi camera by its activation code, up to
  // 11 passes, ending early when found. An empty code probes nothing and
  // calls the handler at once, on the caller's thread, with no list.
  virtual void discoveryWiFiDeviceWithActCode(const std::string &activeCode, ResultHandle handler);
  // Type 1: the LAN's IP cameras.
  virtual void discoveryAllLocalIPCWithResultHandle(ResultHandle handler);
  // Type 2: every device of the LAN, each marked `isAdd` when the user has it.
  virtual void discoveryAllLocalDeviceWithResultHandle(ResultHandle handler);
  // Type 3: recorders and platforms with an activation code, bound to no
  // cloud account and not added yet.
  virtual void discoveryLaunchSearchDeviceWithResultHandle(ResultHandle handler);
};
