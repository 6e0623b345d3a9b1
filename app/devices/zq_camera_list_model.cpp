/*
 * Answers membership questions by scanning the given list, turns favourite rows into channel
 * records through the channel store, and prepares a channel's device for playing through the
 * device manager. It keeps nothing between calls, so each answer reflects the lists and stores at
 * that moment.
 */
#include "app/devices/zq_camera_list_model.h"

#include <algorithm>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/system/zq_in_vms_beans.h"

bool ZQCameraListModel::channelInfoInExistingChannelList(const Channel &channel,
                                                         const std::vector<Channel> &list) {
  // A null channel belongs to no list, and null list entries are skipped below.
  if (!channel) return false;
  return std::any_of(list.begin(), list.end(),
                     [&](const Channel &c) { return c && c->isSame(*channel); });
}

bool ZQCameraListModel::inVmsDeviceInfoBeanInExistinginVmsDeviceInfoBeanList(
    const VmsDevice &device, const std::vector<VmsDevice> &list) {
  if (!device) return false;
  return std::any_of(list.begin(), list.end(), [&](const VmsDevice &d) {
    // Both ids have to agree: the same devId under another platform is a different device.
    return d && d->devId() == device->devId() && d->vmsDeviceId() == device->vmsDeviceId();
  });
}

std::vector<ZQCameraListModel::Channel> ZQCameraListModel::channelListWithFavorites(
    const ZQFavoritesBean &group) {
  std::vector<Channel> out;
  ZQChannelInfoManger *store = ZQChannelInfoManger::shareInstance();
  // The result follows the row order, and a row without a record leaves no gap, so positions need
  // not line up with the rows.
  for (const auto &row :
       ZQFavoritesChannelDao::sharedInstance().queryFavoritesChannelByFavoritesId(group.rowid))
    if (Channel c = store->channelInfoWithDeviceId(row->deviceId, row->channelIndex))
      out.push_back(c);
  return out;
}

void ZQCameraListModel::loginDemoWithChannel(const Channel &channel) {
  if (!channel) return;
  ZQDeviceInfoManager &manager = ZQDeviceInfoManager::sharedInstance();
  const ZQDeviceInfoManager::Device device = manager.deviceInfoByDeviceId(channel->deviceId());
  if (!device) return;
  // The mark is set before the login check, so a demo device that is already logged in gets it
  // too.
  if (const auto row = device->localDeviceInfo(); row && row->isDemo) row->isDemoPlaying = true;
  if (!device->isDeviceSDKLoggedIn()) manager.loginSyncDevice(device, nullptr);
}
