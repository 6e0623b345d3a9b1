/*
 * Steers a fisheye stream through a replaceable set of device calls. The DVR type chooses between
 * platform and device path, and that one choice has to select both the login and the preview's
 * stream handle, since the two go together. Entering the mode reads the stored choice, finds the
 * handle, then sends the callback mode and the mode pair. The rest settles the media protocol and
 * hooks the mode into the facades' neighbour table.
 */
#include "app/panes/zq_fish_eye_apply.h"

#include <atomic>

#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "platform/foundation/logger.h"

namespace zq_live {

namespace {

constexpr int32_t kFishEyeVmsDvrType = 2;

// The same facade functions serve both paths; the login passed last tells them apart.
ZQTalvexSDK::Login loginOf(bool vms) {
  return vms ? ZQTalvexSDK::Login::Platform : ZQTalvexSDK::Login::Device;
}

class ZQFishEyeFacadeCalls : public ZQFishEyeDeviceCalls {
 public:
  void setFisheyeParam(bool vms, const std::shared_ptr<ZQDeviceInfoBean> &device,
                       void *streamHandle, int32_t playModel, int32_t installModel) override {
    ZQTalvexSDK::setFisheyeParamWithDeviceInfo(device, streamHandle, playModel, installModel,
                                               loginOf(vms));
  }
  void setFisheyeVideoCallBack(bool vms, const std::shared_ptr<ZQDeviceInfoBean> &device,
                               void *streamHandle, int32_t callbackModel) override {
    ZQTalvexSDK::setFisheyeVideoCallBackWithDeviceInfo(device, streamHandle, callbackModel,
                                                       loginOf(vms));
  }
  void mouseMove(bool vms, int32_t mode, const std::shared_ptr<ZQDeviceInfoBean> &device,
                 void *streamHandle, ZQFishEyePoint point) override {
    const ZQTalvexSDK::ZQPoint p{point.x, point.y};
    ZQTalvexSDK::mouseMoveWithMode(mode, device, streamHandle, p, loginOf(vms));
  }
};

ZQFishEyeFacadeCalls g_fishEyeFacadeCalls;
// Not owned: whoever installs a replacement keeps it alive while a caller may still hold the
// reference from fishEyeDeviceCalls().
std::atomic<ZQFishEyeDeviceCalls *> g_fishEyeCalls{nullptr};

}  // namespace

ZQFishEyeDeviceCalls &fishEyeDeviceCalls() {
  // Loaded once into a local, so the null test and the dereference see the same pointer even if
  // another thread swaps it in between.
  ZQFishEyeDeviceCalls *calls = g_fishEyeCalls.load();
  return calls ? *calls : g_fishEyeFacadeCalls;
}

void setFishEyeDeviceCalls(ZQFishEyeDeviceCalls *calls) { g_fishEyeCalls.store(calls); }

bool fishEyeUsesVmsPath(const ZQDeviceInfoBean &device) {
  return device.DVRType() == kFishEyeVmsDvrType;
}

// Returns null when the channel has no preview or neither handle of the path is set; it never
// falls back to the other path's handles.
void *fishEyeStreamHandleOf(const ZQDeviceInfoBean &device, const ZQChannelInfoBean &channel) {
  auto preview = channel.previewInfoBean();
  if (!preview) return nullptr;
  const bool vms = fishEyeUsesVmsPath(device);
  void *live = vms ? preview->streamHandle2() : preview->streamHandle1();
  if (live) return live;
  return vms ? preview->recordStreamHandleVMS() : preview->recordStreamHandleSDK3();
}

// Unlike fishEyeStreamHandleOf this has no fallback: with `isLive` true and no live handle the
// result is null, even while a playback handle exists.
void *fishEyeGestureHandleOf(const ZQDeviceInfoBean &device, const ZQChannelInfoBean &channel,
                             bool isLive) {
  auto preview = channel.previewInfoBean();
  if (!preview) return nullptr;
  if (fishEyeUsesVmsPath(device))
    return isLive ? preview->streamHandle2() : preview->recordStreamHandleVMS();
  return isLive ? preview->streamHandle1() : preview->recordStreamHandleSDK3();
}

void enterFishEyeModelWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                     const std::shared_ptr<ZQChannelInfoBean> &channel,
                                     ZQAppStorage &storage) {
  if (!device || !channel) {
    APP_LOG_ERROR("fisheye enter without a device or a channel");
    return;
  }
  const tagFishEyeModel model = readFishEyeModel(storage, fishEyeInfoKey(*device, *channel));
  const bool vms = fishEyeUsesVmsPath(*device);
  void *handle = fishEyeStreamHandleOf(*device, *channel);
  ZQFishEyeDeviceCalls &calls = fishEyeDeviceCalls();
  calls.setFisheyeVideoCallBack(vms, device, handle, fishEyeCallbackMode(model.playModel));
  const ZQFishEyeModePair pair = fishEyeModePair(model);
  calls.setFisheyeParam(vms, device, handle, pair.ptzMode, pair.fixMode);
  // Both commands write lastErrorCode, so the value logged is the outcome of setFisheyeParam, not
  // of the callback call before it.
  APP_LOG_INFO("fisheye enter install %d play %d lastErrorCode %d", pair.fixMode, pair.ptzMode,
               device->lastErrorCode());
}

void enterFishEyeModelWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                     const std::shared_ptr<ZQChannelInfoBean> &channel) {
  enterFishEyeModelWithDeviceInfo(device, channel, ZQAppStorage::sharedInstance());
}

// A LAN record hides the cloud record even when its own protocol is unset: LAN "Default", cloud
// "SDK3" and sdkType "SDK2" give "SDK2".
std::string fishEyeProtocolOf(const ZQDeviceInfoBean &device) {
  std::string protocol = "Default";
  if (auto local = device.localDeviceInfo())
    protocol = local->sdkTypeProtocol;
  else if (auto cloud = device.cloudDeviceInfo())
    protocol = cloud->sdkTypeProtocol;
  return protocol == "Default" || protocol.empty() ? device.sdkType() : protocol;
}

bool fishEyeNeedsProtocolSwitch(const ZQDeviceInfoBean &device) {
  return zqDeviceKindOf(fishEyeProtocolOf(device)) == ZQDeviceKind::SDK2 &&
         !fishEyeUsesVmsPath(device);
}

// Tests the LAN record first, as fishEyeProtocolOf does, so the screen matches the record the
// protocol came from.
std::string fishEyeProtocolSwitchScreen(const ZQDeviceInfoBean &device) {
  return device.localDeviceInfo() ? "ZQModifyLocalDeviceViewController"
                                  : "ZQModifyCloudDeviceViewController";
}

void installFishEyeNeighbours() {
  // Starts from a copy of the current table, because install() is handed a whole table and a fresh
  // one would lose the other neighbours.
  ZQFacadeNeighbours n = ZQFacadeNeighbours::current();
  n.isFishEyeModel = &zqFishEyeModeActive;
  n.enterFishEyeModel = [](const ZQFacadeNeighbours::Device &device,
                           const ZQFacadeNeighbours::Channel &channel) {
    enterFishEyeModelWithDeviceInfo(device, channel);
  };
  ZQFacadeNeighbours::install(std::move(n));
}

}  // namespace zq_live
