#pragma once
// The per-channel stores of channel lists over the app's database and
// documents folder: the channel cache table, the favourites that name a
// device's channels, and the thumbnails.

#include <functional>
#include <string>

#include "app/device_manager/zq_device_channel_services.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_temp_info_dao.h"

class ZQChannelListStoresOnDataBase : public ZQChannelListStores {
 public:
  // `currentUid`: the cloud user whose cache rows these are.
  ZQChannelListStoresOnDataBase(ZQDataBase &db, std::function<std::string()> currentUid)
      : cache_(db, currentUid), groups_(db, currentUid), favourites_(db) {}
  void updateFavoritesChannelInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void saveChannelInfo(const std::shared_ptr<ZQChannelInfoBean> &channel) override;
  void saveChannelInfoList(const std::vector<std::shared_ptr<ZQChannelInfoBean>> &list) override;
  void delteNotIncloudDeviceChannelFile(const std::shared_ptr<ZQDeviceInfoBean> &device) override;

 private:
  ZQTempInfoDao cache_;
  ZQFavoritesDao groups_;
  ZQFavoritesChannelDao favourites_;
};
