#include "app/devices/zq_camera_list_model.h"

#include <algorithm>

#include "app/device/zq_device_info_manager.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"

bool ZQCameraListModel::channelInfoInExistingChannelList(const Channel &channel,
                                                         const std::vector<Channel> &list) {
  if (!channel) return false;
  return std::any_of(list.begin(), list.end(),
                     [&](const Channel &c) { return c && c->isSame(*channel); });
}

void ZQCameraListModel::loginDemoWithChannel(const Channel &channel) {
  if (!channel) return;
  ZQDeviceInfoManager &manager = ZQDeviceInfoManager::sharedInstance();
  const ZQDeviceInfoManager::Device device = manager.deviceInfoByDeviceId(channel->deviceId());
  if (!device) return;
  if (const auto row = device->localDeviceInfo(); row && row->isDemo) row->isDemoPlaying = true;
  if (!device->isDeviceSDKLoggedIn()) manager.loginSyncDevice(device, nullptr);
}
