#include "app/facade/zq_facade_neighbours.h"

#include <mutex>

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

bool ZQMemoryManager::hasEnoughMemoryToRequestNextStreamSDK3WithStreamTpye(int32_t streamType,
                                                                           const Channel &channel,
                                                                           bool sdk3) {
  auto f = ZQFacadeNeighbours::current().hasEnoughMemory;
  return f ? f(streamType, channel, sdk3) : true;
}

void ZQMemoryManager::clearEnoughMemoryTWithStreamTpye(int32_t streamType, const Channel &channel,
                                                       bool sdk3) {
  if (auto f = ZQFacadeNeighbours::current().clearEnoughMemory) f(streamType, channel, sdk3);
}

void ZQMemoryManager::clearAllEnoughMemoryWithchannelInfo(const Channel &channel) {
  if (auto f = ZQFacadeNeighbours::current().clearAllEnoughMemory) f(channel);
}

bool ZQFishEyeView::isFishEyeModel() {
  auto f = ZQFacadeNeighbours::current().isFishEyeModel;
  return f ? f() : false;
}

void ZQFishEyeView::enterFishEyeModelWithDeviceInfo(const ZQFacadeNeighbours::Device &device,
                                                    const ZQFacadeNeighbours::Channel &channel) {
  if (auto f = ZQFacadeNeighbours::current().enterFishEyeModel) f(device, channel);
}

void ZQDeviceSwithModel::saveCloudDevConnModeWithDeviceInfo(
    const ZQFacadeNeighbours::Device &device) {
  if (auto f = ZQFacadeNeighbours::current().saveCloudDevConnMode) f(device);
}

void ZQNewVersionList::addHasNewVersionDeviceInfo(const ZQFacadeNeighbours::Device &device) {
  if (auto f = ZQFacadeNeighbours::current().addHasNewVersionDeviceInfo) f(device);
}
