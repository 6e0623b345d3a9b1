#include "app/device_manager/zq_device_list_stores_db.h"

#include <utility>

ZQDeviceListStoresOnDataBase::ZQDeviceListStoresOnDataBase(ZQDataBase &db,
                                                           std::function<std::string()> currentUid,
                                                           std::function<int64_t()> networkStatus)
    : lanRows_(db),
      quickRows_(db),
      cache_(db, currentUid, std::move(networkStatus)),
      groups_(db, currentUid),
      favourites_(db) {}

std::vector<std::shared_ptr<ZQLocalDeviceInfoBean>>
ZQDeviceListStoresOnDataBase::allLocalDeviceInfoList() {
  return lanRows_.allLocalDeviceInfoList();
}

std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>
ZQDeviceListStoresOnDataBase::allFastAddDeviceInfoList() {
  return quickRows_.allFastAddDeviceInfoList();
}

bool ZQDeviceListStoresOnDataBase::updateFastAddDeviceInfo(
    const std::shared_ptr<ZQCloudDeviceInfoBean> &record) {
  return quickRows_.updateFastAddDeviceInfo(record);
}

std::vector<ZQDeviceListStores::Device> ZQDeviceListStoresOnDataBase::allTempDeviceInfoList() {
  return cache_.allDeviceInfoList();
}

std::vector<ZQDeviceListStores::Channel> ZQDeviceListStoresOnDataBase::allTempChannelInfoList() {
  return cache_.allChannelInfoList();
}

bool ZQDeviceListStoresOnDataBase::saveTempDeviceInfo(const Device &device) {
  return device && cache_.saveDeviceInfo(*device);
}

bool ZQDeviceListStoresOnDataBase::saveTempDeviceInfoList(const std::vector<Device> &devices) {
  return cache_.saveDeviceInfoList(devices);
}

void ZQDeviceListStoresOnDataBase::updateFavoritesChannelInfo(const Device &device) {
  if (device) favourites_.updateFavoritesChannelInfo(*device, groups_);
}
