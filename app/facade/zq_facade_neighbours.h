#pragma once
// The facades' neighbours that come later: the fisheye view, the panes of
// the live view and of the segment playback with the live model's switch
// streams, the upgrade manager's list and the alarm records made from SDK log
// records. Each is declared as its callers use it and forwards to what the
// app (or a test) installed; with nothing installed the fisheye mode is off,
// there are no panes and the rest do nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

struct tagTALVEXOptLogInfo;
struct tagTALVEXLogInfoV30;
struct tagVEXTALOptLogInfo;

struct ZQFacadeNeighbours {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  // ZQFishEyeView: the app-wide fisheye mode and entering it for a pane.
  std::function<bool()> isFishEyeModel;
  std::function<void(const Device &, const Channel &)> enterFishEyeModel;
  // The current live view model and record manager: their panes, and the
  // live model's switch streams of a pane (the start leaves the new handle
  // in `copyStreamHandle1` "SDK2" or `copyStreamHandle2`; the stop takes an
  // "SDK2" handle, -1 or 0 none, and an "SDK3" or platform handle).
  struct Pane {
    Device deviceInfo;
    Channel channelInfo;
    bool isRecording = false;  // local recording in progress
  };
  using Panes = std::vector<Pane>;
  // A model's pane records as the switch sees them: a bound pane's device
  // and channel, and every pane's recording flag.
  template <class Cells>
  static Panes panesOf(const Cells &cells) {
    Panes panes;
    for (const auto &cell : cells) {
      Pane pane;
      if (cell->cellStatus.load() == 1) {
        pane.deviceInfo = cell->deviceInfo();
        pane.channelInfo = cell->channelInfo;
      }
      pane.isRecording = cell->isRecording.load();
      panes.push_back(std::move(pane));
    }
    return panes;
  }
  std::function<Panes()> getLiveCellList;
  std::function<Panes()> getRecordCellList;
  std::function<bool(const Channel &, const Device &)> switchStartLive;
  std::function<void(const Channel &, const Device &, int32_t stopSDK2Handle,
                     void *SDK3orVMSHandle)>
      switchStopLive;
  // ZQUpGardeManager.
  std::function<void(const Device &)> addHasNewVersionDeviceInfo;

  static void install(ZQFacadeNeighbours n);
  static ZQFacadeNeighbours current();
};

class ZQFishEyeView {
 public:
  static bool isFishEyeModel();
  static void enterFishEyeModelWithDeviceInfo(const ZQFacadeNeighbours::Device &device,
                                              const ZQFacadeNeighbours::Channel &channel);
};

// The panes the login switch looks at. Without a live model installed the
// switch streams go to the facade of the device's path with no receivers.
class ZQCurrentPanes {
 public:
  using Device = ZQFacadeNeighbours::Device;
  using Channel = ZQFacadeNeighbours::Channel;
  static ZQFacadeNeighbours::Panes getLiveCellList();
  static ZQFacadeNeighbours::Panes getRecordCellList();
  static bool switchStartLiveChooseSDKWithChannel(const Channel &channel, const Device &device);
  static void switchStopLiveChooseSDKWithChannel(const Channel &channel, const Device &device,
                                                 int32_t stopSDK2Handle, void *SDK3orVMSHandle);
};

// Alarm records from the SDKs' log records (a new record each; the caller
// sets `uid`).
class ZQAlarmEventBeanFactory {
 public:
  using Device = ZQFacadeNeighbours::Device;
  static ZQAlarmEventBean alarmEventWithSDK3LogInfo(const tagTALVEXOptLogInfo &log,
                                                    const Device &device);
  static ZQAlarmEventBean alarmEventWithSDK3LogInfoV30(const tagTALVEXLogInfoV30 &log,
                                                       const Device &device);
  static ZQAlarmEventBean alarmEventWithSDK2LogInfo(const tagVEXTALOptLogInfo &log,
                                                    const Device &device);
  // An alarm input's full ID into `inputSwitchAlarmID` and its channel (the
  // ID / 100) into `channelIndex`; -1 for every other event.
  static void makeInputSwitchAlarmChannelIndex(ZQAlarmEventBean &event);
  // The channel's name from the channel store; "" when it is not there.
  static void makeAlarmChannelName(ZQAlarmEventBean &event);
};

// The upgrade manager's list of devices with newer firmware.
class ZQNewVersionList {
 public:
  static void addHasNewVersionDeviceInfo(const ZQFacadeNeighbours::Device &device);
};
