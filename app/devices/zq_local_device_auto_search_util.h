#pragma once
// The app's one entry to LAN discovery. A search probes the LAN, collects
// what answers for 3 s a pass, filters and merges the records for its
// purpose, marks devices the user already has and hands its caller one list
// sorted by address. One search runs at a time: a start waits, on its
// caller's thread, for the running one to deliver, so start searches from a
// background queue and never chain a new search synchronously from a result
// handler. Handlers run on the default-priority global queue.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/devices/zq_discovery_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "discovery/discovery_dev_info.h"
#include "platform/foundation/flag_lock.h"
#include "sdk/api/talvex_sdk_api.h"

class ZQLocalDeviceAutoSearchUtil {
 public:
  using ResultHandle =
      std::function<void(std::shared_ptr<const std::vector<ZQDiscoveryDeviceInfoBean>>)>;

  // What a search reaches outside itself. The app's defaults are the device
  // SDK, the default global queue after a wait on the app's clock, the LAN
  // device table and the device manager's list; tests hand in their own.
  struct Seams {
    std::function<BOOL(fTALVEXDiscoveryCallBack, void *)> setDiscoveryCallBack;
    std::function<BOOL(const char *, const char *)> discovery;
    // Runs the task on a background queue `seconds` later.
    std::function<void(double seconds, std::function<void()> task)> after;
    std::function<bool(const std::string &ip)> existLocalDeviceInfo;
    std::function<std::vector<std::shared_ptr<ZQDeviceInfoBean>>()> deviceInfoList;
    // The wait of one pass.
    double passSeconds = 3;
  };
  static Seams appSeams();

  // Devices one search keeps at most; later ones are dropped (a flood of
  // answers must not grow the list without end).
  static constexpr std::size_t kMaxResultDevices = 1024;

  // The app's instance; a test may put its own in its place (nullptr puts the
  // app's back).
  static ZQLocalDeviceAutoSearchUtil &sharedInstance();
  static void setSharedInstanceForTests(ZQLocalDeviceAutoSearchUtil *instance);

  ZQLocalDeviceAutoSearchUtil();
  explicit ZQLocalDeviceAutoSearchUtil(Seams seams);
  ZQLocalDeviceAutoSearchUtil(const ZQLocalDeviceAutoSearchUtil &) = delete;
  ZQLocalDeviceAutoSearchUtil &operator=(const ZQLocalDeviceAutoSearchUtil &) = delete;
  virtual ~ZQLocalDeviceAutoSearchUtil();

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

  // One discovery record, as the SDK's callback hands it over (on the
  // discovery library's receive thread); null is ignored.
  void handleDiscoveryDevice(const tagDiscoveryDevInfo *record);

  // The category of a record's device-type code: "IPC", "ACS", "NVR", "DC",
  // "EC", "VMS" or empty.
  static std::string descoveryDeviceCategory(int32_t deviceTypeCode);
  // The dotted address as a number, first octet on top; 0 when it has fewer
  // than four parts.
  static uint32_t u32IpOf(const std::string &ip);

  int64_t autoSearchType() const;
  int32_t repeatedCounts() const;

 private:
  void initRepeatedConfigurationWithType(int64_t type, ResultHandle handler,
                                         const std::string &activeCode = std::string());
  void discoveryDeviceWithResultHandle(ResultHandle handler);
  void endOfPass(ResultHandle handler);
  void deliver(const ResultHandle &handler);
  // The per-type handling below runs with listMutex_ held.
  void handleWiFiAddSpecificDevDiscoveryDevice(ZQDiscoveryDeviceInfoBean &bean);
  void handleWiFiFindAllDevAddDiscoveryDevice(ZQDiscoveryDeviceInfoBean &bean);
  void handleAllLocalDevAddDiscoveryDevice(ZQDiscoveryDeviceInfoBean &bean);
  void handleLaunchSearchDevAddDiscoveryDevice(ZQDiscoveryDeviceInfoBean &bean);
  void addResult(ZQDiscoveryDeviceInfoBean &&bean);
  bool isDiscoveryDeviceExsited(const ZQDiscoveryDeviceInfoBean &bean);
  bool isDiscoveryDeviceAdded(const ZQDiscoveryDeviceInfoBean &bean) const;
  static bool isDiscoveryDeviceHasActiveCode(const ZQDiscoveryDeviceInfoBean &bean);
  static bool isDiscoveryDeviceIgnoreActiveCode(const ZQDiscoveryDeviceInfoBean &bean);
  static bool isDiscoveryDeviceHiddenInLaunchSearch(const ZQDiscoveryDeviceInfoBean &bean);
  void sortDiscoveryResultDevices();

  Seams seams_;
  // Held from a search's start until its result has been handed over; the
  // result queue releases what the caller's thread took.
  platform::FlagLock discoveryResultLock_;
  // Guards the list, the search type, the code and the pass count (not the
  // gate): records, starts and deliveries meet here.
  mutable std::mutex listMutex_;
  std::vector<ZQDiscoveryDeviceInfoBean> discoveryResultArray_;
  int64_t autoSearchType_ = 0;
  int32_t repeatedCounts_ = 0;
  int32_t repeatedTimeIntervel_ = 3;
  std::string specifiWiFiDevActiveCode_;
};
