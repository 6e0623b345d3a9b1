#pragma once
// What the fisheye choice does to a playing stream: the dewarp modes and
// the rectified-picture callback sent down the channel's device path (the
// platform's facade for a DVR type 2 device, the TalVEX one otherwise), the
// pointer events of a drag, and the protocol question of an "SDK2" device.
// `enterFishEyeModelWithDeviceInfo` is also what the facades call after a
// stream starts in fisheye mode (installFishEyeNeighbours).

#include <cstdint>
#include <memory>
#include <string>

#include "app/panes/zq_fish_eye_choice.h"

class ZQAppStorage;
class ZQDeviceInfoBean;
class ZQChannelInfoBean;

namespace zq_live {

// The three fisheye commands of a device path. Each leaves its outcome in
// the device record's `lastErrorCode`.
class ZQFishEyeDeviceCalls {
 public:
  virtual ~ZQFishEyeDeviceCalls() = default;
  virtual void setFisheyeParam(bool vms, const std::shared_ptr<ZQDeviceInfoBean> &device,
                               void *streamHandle, int32_t playModel, int32_t installModel) = 0;
  virtual void setFisheyeVideoCallBack(bool vms, const std::shared_ptr<ZQDeviceInfoBean> &device,
                                       void *streamHandle, int32_t callbackModel) = 0;
  // mode 0 move, 1 button down, 2 button up.
  virtual void mouseMove(bool vms, int32_t mode, const std::shared_ptr<ZQDeviceInfoBean> &device,
                         void *streamHandle, ZQFishEyePoint point) = 0;
};
// The facades' calls until another is installed; nullptr puts them back.
ZQFishEyeDeviceCalls &fishEyeDeviceCalls();
void setFishEyeDeviceCalls(ZQFishEyeDeviceCalls *calls);

// A device behind a video-management platform takes the platform's path.
bool fishEyeUsesVmsPath(const ZQDeviceInfoBean &device);
// The channel's live handle of the device's path, else its playback one.
void *fishEyeStreamHandleOf(const ZQDeviceInfoBean &device, const ZQChannelInfoBean &channel);
// The handle the panel's gestures act on: live or playback per `isLive`.
void *fishEyeGestureHandleOf(const ZQDeviceInfoBean &device, const ZQChannelInfoBean &channel,
                             bool isLive);

// Applies the channel's stored choice to its current stream: the callback
// mode, then the mode pair. The stored drag point is not sent.
void enterFishEyeModelWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                     const std::shared_ptr<ZQChannelInfoBean> &channel,
                                     ZQAppStorage &storage);
void enterFishEyeModelWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                     const std::shared_ptr<ZQChannelInfoBean> &channel);

// The media protocol the device is set to: its LAN record's, else its
// cloud record's; "Default" (or no record) means the device's `sdkType`.
std::string fishEyeProtocolOf(const ZQDeviceInfoBean &device);
// "SDK2" carries no fisheye: the user is asked to switch to "SDK3", except
// for a device behind a video-management platform.
bool fishEyeNeedsProtocolSwitch(const ZQDeviceInfoBean &device);
// The storyboard identifier of the edit screen that switches the protocol.
std::string fishEyeProtocolSwitchScreen(const ZQDeviceInfoBean &device);

// The facades' fisheye neighbours: the app-wide mode flag and entering the
// stored choice (the other neighbours stay as installed).
void installFishEyeNeighbours();

}  // namespace zq_live
