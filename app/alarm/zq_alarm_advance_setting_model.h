#pragma once
// What the advanced alarm settings screen does with a tapped device, without
// widgets: in a large device list a device not in use is logged in and its
// channels read first; then the alarm time settings screen gets its inputs,
// for a cloud device after fetching its setting record (the cached one when
// there is no network), for a local device after checking whether its
// settings are stored yet.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cloud/zq_cloud_records.h"
#include "app/foundation/zq_device_info_bean.h"

// The inputs of the alarm time settings screen, as its opener sets them.
struct ZQAlarmTimeSettingInputs {
  std::string naviTitle;
  std::shared_ptr<ZQDeviceInfoBean> deviceBean;
  bool isLocalDevice = false;
  bool isFirstSetting = false;
  // A cloud device's setting record; null when none.
  std::shared_ptr<ZQAlarmSettingInfoBean> deviceSettingInfo;
};

struct ZQAlarmAdvanceSettingServices {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Setting = std::shared_ptr<ZQAlarmSettingInfoBean>;
  using Task = std::function<void()>;
  std::function<bool()> isPlentifulModel;
  // The handler gets 0 when the device is logged in with its channels.
  std::function<void(const Device &, std::function<void(int32_t)>)> reloadDeviceAndChannelList;
  std::function<int64_t()> networkStatus;  // 0: none
  // Whether the settings store holds the device's alarm types, its sources.
  std::function<bool(const std::string &deviceId)> hasStoredPushTypes;
  std::function<bool(const std::string &deviceId)> hasStoredPushSources;
  // The engine's fetch of one cloud device's setting (records empty on failure).
  std::function<void(const std::string &deviceName,
                     std::function<void(bool, std::vector<Setting>)>)>
      queryAlarmSetting;
  std::function<std::vector<Setting>()> cachedSettings;
  std::function<void(Task)> runOnMain;
  std::function<void(Task)> runInBackground;
  static ZQAlarmAdvanceSettingServices app();
};

class ZQAlarmAdvanceSettingModel {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // What the screen shows; every call on the main queue.
  struct Routes {
    std::function<void()> showLoading;
    std::function<void()> dismissLoading;
    std::function<void(const std::string &)> toast;
    std::function<void(const ZQAlarmTimeSettingInputs &)> open;
  };

  ZQAlarmAdvanceSettingModel(ZQAlarmAdvanceSettingServices services, Routes routes);

  // A tap on the row of `device`, whose row shows `title`.
  void didSelectDevice(const Device &device, const std::string &title);
  // Prepares the inputs and opens the screen (or says why it cannot).
  void jumpToAlarmTimeSetting(const std::string &title, const Device &device);

 private:
  ZQAlarmAdvanceSettingServices services_;
  std::shared_ptr<Routes> routes_;  // shared with late answers
};
