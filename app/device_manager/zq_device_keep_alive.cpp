// The devices kept in use logged in, all devices logged out at once, and the
// list-wide refresh the device screens start.

#include "app/device_manager/zq_device_info_manager.h"
#include "app/system/zq_channel_info_manger.h"

namespace {

// The code whose message is "user not online": what a demo channel shows
// once its stream was cut by the logout of all devices.
constexpr int32_t kDemoOfflineCode = 101200;

}  // namespace

void ZQDeviceInfoManager::keepAliveUsingDeviceInfos() {
  if (isSyOfflineAllDev) {
    log("[keepAlive][AllDev is Logouting]");
    return;
  }
  services_.runInBackground([this] {
    logoutDemoDeviceOrLogin();
    reloginAllUsingDevice();
  });
}

void ZQDeviceInfoManager::syOfflineAllDevice() {
  isSyOfflineAllDev = true;
  for (auto &d : snapshot()) {
    auto row = d->localDeviceInfo();
    if (d->isDemoDevice() && row && row->isDemoSuppurtCdn) {
      for (auto &c : channelStore().channelInfoListByDeviceId(d->deviceId()))
        if (auto preview = c ? c->previewInfoBean() : nullptr)
          preview->setLastErrorCode(kDemoOfflineCode);
      if (services_.login) services_.login->logoutDevice(d);
      d->setUserId(-1);
      continue;
    }
    ZQError error;
    syLogoutDevice(d, &error);
  }
  isSyOfflineAllDev = false;
}

void ZQDeviceInfoManager::updateDeviceInfoListAndChannelList() {
  updateChannelListOfAllLocalDevice();
  updateChannelListOfAllQuickAddDevice();
  if (services_.isCloudLoggedIn())
    updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
  else
    postUpdateDeviceInfoListFinishNotification();
}

void ZQDeviceInfoManager::updateChannelListOfAllLocalDevice() {
  for (auto &d : snapshot())
    if (d->localDeviceInfo())
      services_.runOnUpdateChannelQueue([this, d] { updateChannelListWithDeviceInfo(d); });
}

void ZQDeviceInfoManager::updateChannelListOfAllQuickAddDevice() {
  for (auto &d : snapshot())
    if (d->isQuickAddDevice())
      services_.runOnUpdateChannelQueue([this, d] {
        updateQuickAddDevice(d);
        updateChannelListWithDeviceInfo(d);
      });
}
