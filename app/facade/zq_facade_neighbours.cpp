#include "app/facade/zq_facade_neighbours.h"

#include <mutex>

#include "app/facade/zq_sdk_live.h"
#include "app/facade/zq_talvex_sdk_live.h"

namespace {

std::mutex lock;
ZQFacadeNeighbours &installed() {
  static ZQFacadeNeighbours n;
  return n;
}

}  // namespace

void ZQFacadeNeighbours::install(ZQFacadeNeighbours n) {
  std::lock_guard<std::mutex> g(lock);
  installed() = std::move(n);
}

ZQFacadeNeighbours ZQFacadeNeighbours::current() {
  std::lock_guard<std::mutex> g(lock);
  return installed();
}

bool ZQFishEyeView::isFishEyeModel() {
  auto f = ZQFacadeNeighbours::current().isFishEyeModel;
  return f ? f() : false;
}

void ZQFishEyeView::enterFishEyeModelWithDeviceInfo(const ZQFacadeNeighbours::Device &device,
                                                    const ZQFacadeNeighbours::Channel &channel) {
  if (auto f = ZQFacadeNeighbours::current().enterFishEyeModel) f(device, channel);
}

ZQFacadeNeighbours::Panes ZQCurrentPanes::getLiveCellList() {
  auto f = ZQFacadeNeighbours::current().getLiveCellList;
  return f ? f() : ZQFacadeNeighbours::Panes{};
}

ZQFacadeNeighbours::Panes ZQCurrentPanes::getRecordCellList() {
  auto f = ZQFacadeNeighbours::current().getRecordCellList;
  return f ? f() : ZQFacadeNeighbours::Panes{};
}

bool ZQCurrentPanes::switchStartLiveChooseSDKWithChannel(const Channel &channel,
                                                         const Device &device) {
  if (auto f = ZQFacadeNeighbours::current().switchStartLive) return f(channel, device);
  if (!channel || !device) return false;
  if (device->DVRType() == 2)
    return ZQTalvexSDK::startSwitchLive(ZQTalvexSDK::Login::Platform, channel, device, nullptr,
                                        nullptr, nullptr, nullptr);
  if (device->sdkKind() == ZQDeviceKind::SDK2)
    return ZQSDK::startSwitchLive(channel, device, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr);
  return ZQTalvexSDK::startSwitchLiveSDK3(channel, device, nullptr, nullptr, nullptr, nullptr);
}

void ZQCurrentPanes::switchStopLiveChooseSDKWithChannel(const Channel &channel,
                                                        const Device &device,
                                                        int32_t stopSDK2Handle,
                                                        void *SDK3orVMSHandle) {
  if (auto f = ZQFacadeNeighbours::current().switchStopLive) {
    f(channel, device, stopSDK2Handle, SDK3orVMSHandle);
    return;
  }
  if (!device) return;
  if (device->DVRType() == 2) {
    if (SDK3orVMSHandle)
      ZQTalvexSDK::stopSwitchLive(channel, device, SDK3orVMSHandle, ZQTalvexSDK::Login::Platform);
  } else if (device->sdkKind() == ZQDeviceKind::SDK2) {
    if (stopSDK2Handle != -1 && stopSDK2Handle != 0)
      ZQSDK::stopSwitchLive(channel, device, stopSDK2Handle);
  } else if (SDK3orVMSHandle) {
    ZQTalvexSDK::stopSwitchLive(channel, device, SDK3orVMSHandle);
  }
}

void ZQNewVersionList::addHasNewVersionDeviceInfo(const ZQFacadeNeighbours::Device &device) {
  if (auto f = ZQFacadeNeighbours::current().addHasNewVersionDeviceInfo) f(device);
}
