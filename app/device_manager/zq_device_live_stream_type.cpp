#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/logger.h"

bool ZQDeviceInfoManager::SaveDevice(const Device &device, int32_t liveStreamType) {
  if (!device || device->DVRType() != 0 || device->liveStreamType() == 4) return false;
  device->setLiveStreamType(liveStreamType);
  if (device->isCloudDevice()) {
    // The store the record reads its cloud choice back from.
    ZQAppStorage *store = ZQDeviceInfoBean::environment().storage;
    (store ? *store : ZQAppStorage::sharedInstance())
        .writeCloudDeviceLiveStreamType(liveStreamType, *device);
  } else if (auto row = device->localDeviceInfo()) {
    if (!ZQLocalDeviceInfoDao::sharedInstance().updateLocalDeviceInfo(row))
      APP_LOG_ERROR("Live stream type of %s not stored", device->deviceId().c_str());
  }
  if (auto *channels = ZQChannelInfoManger::shareInstance())
    channels->updateChannelWithDevice(*device);
  return true;
}
