// The control record of a shared device and the logout queue every facade
// hands its SDK logouts to.
#include <mutex>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "platform/foundation/dispatch.h"

namespace {

std::mutex queueLock;
std::function<void(ZQDeviceInfoManager::QueueWork)> queueOverride;

}  // namespace

ZQDeviceInfoManager::Device ZQDeviceInfoManager::getDeviceControllerDeviceInfo(
    const Device &device) {
  if (!device) return nullptr;
  if (!device->isFuncShareDevice()) return device;
  auto share = device->shareDeviceInfo();
  if (!share || share->deviceShareType == 1) return device;
  return share->controlInfo.lock();
}

void ZQDeviceInfoManager::runOnLogOutDevicequeue(QueueWork work) {
  std::function<void(QueueWork)> q;
  {
    std::lock_guard<std::mutex> g(queueLock);
    q = queueOverride;
  }
  if (q) {
    q(std::move(work));
    return;
  }
  static auto queue = platform::DispatchQueue::concurrent("logOutDevicequeue", 10);
  queue->async(std::move(work));
}

void ZQDeviceInfoManager::setLogOutDevicequeue(std::function<void(QueueWork)> queue) {
  std::lock_guard<std::mutex> g(queueLock);
  queueOverride = std::move(queue);
}
