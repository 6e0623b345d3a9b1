/*
 * Passes the store calls on to the cache table, the favourites and the file helper, and drops a
 * null record before it would be dereferenced. A list goes to the cache whole, null entries
 * included, in a single call.
 */
#include "app/device_manager/zq_channel_list_stores_db.h"

#include "app/system/qmtk_file_util.h"

void ZQChannelListStoresOnDataBase::saveChannelInfo(
    const std::shared_ptr<ZQChannelInfoBean> &channel) {
  if (channel) cache_.saveChannelInfo(*channel);
}

void ZQChannelListStoresOnDataBase::saveChannelInfoList(
    const std::vector<std::shared_ptr<ZQChannelInfoBean>> &list) {
  cache_.saveChannelInfoList(list);
}

void ZQChannelListStoresOnDataBase::delteNotIncloudDeviceChannelFile(
    const std::shared_ptr<ZQDeviceInfoBean> &device) {
  if (device) QMTKFileUtil::delteNotIncloudDeviceChannelFile(*device);
}

void ZQChannelListStoresOnDataBase::updateFavoritesChannelInfo(
    const std::shared_ptr<ZQDeviceInfoBean> &device) {
  if (device) favourites_.updateFavoritesChannelInfo(*device, groups_);
}
