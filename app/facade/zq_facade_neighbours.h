#pragma once
// The facades' neighbours that come later: the decoding-memory budget, the
// fisheye view, the login-switch model's record of a connection mode, the
// upgrade manager's list and the alarm records made from SDK log records.
// Each is declared as its callers use it and forwards to what the app (or a
// test) installed; with nothing installed the budget allows every stream,
// the fisheye mode is off and the rest do nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

struct tagTALVEXOptLogInfo;
struct tagTALVEXLogInfoV30;
struct tagVEXTALOptLogInfo;

struct ZQFacadeNeighbours {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  // ZQMemoryManager. `streamType` is 0-based when `sdk3`, else 1-based.
  std::function<bool(int32_t streamType, const Channel &, bool sdk3)> hasEnoughMemory;
  std::function<void(int32_t streamType, const Channel &, bool sdk3)> clearEnoughMemory;
  std::function<void(const Channel &)> clearAllEnoughMemory;
  // ZQFishEyeView: the app-wide fisheye mode and entering it for a pane.
  std::function<bool()> isFishEyeModel;
  std::function<void(const Device &, const Channel &)> enterFishEyeModel;
  // ZQDeviceSwithModel.
  std::function<void(const Device &)> saveCloudDevConnMode;
  // ZQUpGardeManager.
  std::function<void(const Device &)> addHasNewVersionDeviceInfo;

  static void install(ZQFacadeNeighbours n);
  static ZQFacadeNeighbours current();
};

class ZQMemoryManager {
 public:
  using Channel = ZQFacadeNeighbours::Channel;
  // Reserves the stream's decoding memory and answers YES, or sets the
  // pane's `lastErrorCode` (105 "SDK3", 7 "SDK2") and answers NO.
  static bool hasEnoughMemoryToRequestNextStreamSDK3WithStreamTpye(int32_t streamType,
                                                                   const Channel &channel,
                                                                   bool sdk3);
  static void clearEnoughMemoryTWithStreamTpye(int32_t streamType, const Channel &channel,
                                               bool sdk3);
  static void clearAllEnoughMemoryWithchannelInfo(const Channel &channel);
};

class ZQFishEyeView {
 public:
  static bool isFishEyeModel();
  static void enterFishEyeModelWithDeviceInfo(const ZQFacadeNeighbours::Device &device,
                                              const ZQFacadeNeighbours::Channel &channel);
};

class ZQDeviceSwithModel {
 public:
  static void saveCloudDevConnModeWithDeviceInfo(const ZQFacadeNeighbours::Device &device);
};

// Alarm records from the SDKs' log records.
class ZQAlarmEventBeanFactory {
 public:
  using Device = ZQFacadeNeighbours::Device;
  static ZQAlarmEventBean alarmEventWithSDK3LogInfo(const tagTALVEXOptLogInfo &log,
                                                    const Device &device);
  static ZQAlarmEventBean alarmEventWithSDK3LogInfoV30(const tagTALVEXLogInfoV30 &log,
                                                       const Device &device);
  static ZQAlarmEventBean alarmEventWithSDK2LogInfo(const tagVEXTALOptLogInfo &log,
                                                    const Device &device);
};

// The upgrade manager's list of devices with newer firmware.
class ZQNewVersionList {
 public:
  static void addHasNewVersionDeviceInfo(const ZQFacadeNeighbours::Device &device);
};
