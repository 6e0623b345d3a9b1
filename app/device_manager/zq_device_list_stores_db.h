#pragma once
// The stored rows, the cache of cloud records and the favourite rows over
// the app's database.

#include <functional>
#include <string>

#include "app/device_manager/zq_device_list_services.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_temp_info_dao.h"

class ZQDeviceListStoresOnDataBase : public ZQDeviceListStores {
 public:
  // `currentUid` answers the logged-in cloud user's id; `networkStatus` the
  // phone's reachability, which the cache rows record.
  ZQDeviceListStoresOnDataBase(
      ZQDataBase &db, std::function<std::string()> currentUid,
      std::function<int64_t()> networkStatus = [] { return int64_t(-1); });

  std::vector<std::shared_ptr<ZQLocalDeviceInfoBean>> allLocalDeviceInfoList() override;
  std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>> allFastAddDeviceInfoList() override;
  bool updateFastAddDeviceInfo(const std::shared_ptr<ZQCloudDeviceInfoBean> &record) override;
  std::vector<Device> allTempDeviceInfoList() override;
  std::vector<Channel> allTempChannelInfoList() override;
  bool saveTempDeviceInfo(const Device &device) override;
  bool saveTempDeviceInfoList(const std::vector<Device> &devices) override;
  void updateFavoritesChannelInfo(const Device &device) override;

 private:
  ZQLocalDeviceInfoDao lanRows_;
  ZQLocalFastAddDeviceDao quickRows_;
  ZQTempInfoDao cache_;
  ZQFavoritesDao groups_;
  ZQFavoritesChannelDao favourites_;
};
