#include "app/device_manager/zq_device_stores_db.h"

#include "app/foundation/zq_device_info_bean.h"

bool ZQDeviceStoresOnDataBase::insertLocalDeviceInfo(
    const std::shared_ptr<ZQDeviceInfoBean> &device) {
  auto row = device->localDeviceInfo();
  return row && lanRows_.insertLocalDeviceInfo(row);
}

bool ZQDeviceStoresOnDataBase::insertFastAddDeviceInfo(
    const std::shared_ptr<ZQDeviceInfoBean> &device) {
  auto cloud = device->cloudDeviceInfo();
  return cloud && fastRows_.insertFastAddDeviceInfo(cloud);
}

void ZQDeviceStoresOnDataBase::deleteLocalDeviceInfo(
    const std::shared_ptr<ZQDeviceInfoBean> &device) {
  if (auto row = device->localDeviceInfo()) lanRows_.deleteLocalDeviceInfo(row);
}
