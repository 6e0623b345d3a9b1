#pragma once
// A pane view's switch button, handed on by the grid panel (its
// delegate): the pane's camera moved to the newer protocol. The talk panel
// answers; the screen wires it to the grid once. A device edit's protocol
// switch from fisheye mode stops the device's playback first through the
// talk panel too (the fisheye panel asks it).
#include <functional>
#include <memory>

#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"

class ZQRecordingsProtocolSwitch {
 public:
  virtual void switchProtocolForIPCSDK2PlaybackWithIndexPath(ZQPaneIndexPath indexPath) = 0;

 protected:
  ~ZQRecordingsProtocolSwitch() = default;
};

class ZQRecordingsDevicePlayStop {
 public:
  virtual void switchSDKToStopPlayDevice(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                         std::function<void()> complete) = 0;

 protected:
  ~ZQRecordingsDevicePlayStop() = default;
};
