#include "app/main/zq_app_add_device.h"

#include "app/device/zq_device_info_manager.h"
#include "app/facade/zq_query_device_login_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_vms_sdk_alarm.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_notification_names.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

void saveRowOf(const ZQAppDevice &device) {
  if (auto row = device->localDeviceInfo())
    ZQLocalDeviceInfoDao::sharedInstance().updateLocalDeviceInfo(row);
}

}  // namespace

ZQAppDevice zqLanDeviceRecord(const std::string &host, int32_t port, const std::string &user,
                              const std::string &password) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->deviceName = platform::Localizer::localizedString("我的设备");
  row->ip = host;
  row->port = port;
  row->deviceUserName = user;
  row->password = password;
  // The protocol row on "协议3": "Default" resolves through the SDK table
  // the maker publishes, which the app fetches from its cloud; without it
  // every device would be taken for one of the older SDK.
  row->sdkTypeProtocol = "SDK3";
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(row);
  // Written through to the row.
  device->setLiveStreamType(4);
  device->setRecordingStreamType(3);
  device->setCloudDeviceInfo(nullptr);
  return device;
}

void zqAddLanDevice(const ZQAppDevice &device, ZQError &error) {
  // The manager's add logs in on what the record says: the probe that every
  // other login of a LAN device makes first tells whether the device takes
  // direct ZEZE calls and of which kind it is.
  ZQQueryDeviceLoginManager::queryDeviceInfo(device);
  ZQDeviceInfoManager::sharedInstance().addDevice(device, &error);
  if (device->sdkType() == "SDK3") {
    ZQTalvexSDK::getDevManageInfoWithDeviceInfo(device);
    saveRowOf(device);
  }
  if (error.code != 0) return;
  // The add keeps the channels its login read in the record alone; the
  // screens find a device's channels in the channel list, where a channel
  // refresh puts them.
  ZQDeviceInfoManager::sharedInstance().addOrUpdateChannelListWithDeviceInfo(device, {});
  // A recorder reached through the older SDK, and a platform, tell their
  // serial number and activation code only on a path of their own.
  if (device->DVRType() == 1 && device->sdkType() != "SDK3") {
    platform::DispatchQueue::global()->async([device] {
      ZQTalvexSDK::localLoginSDK3(device);
      ZQTalvexSDK::getDevManageInfoWithDeviceInfo(device);
      saveRowOf(device);
      ZQTalvexSDK::logoutSDK3(device);
    });
  } else if (device->DVRType() == 2) {
    platform::DispatchQueue::global()->async([device] {
      ZQVmsSDK::VMS_GetDevManageInfoWithDeviceInfo(device);
      saveRowOf(device);
    });
  }
}

void zqAddLanDeviceInBackground(const ZQAppDevice &device,
                                std::function<void(const ZQError &)> done) {
  platform::DispatchQueue::global()->async([device, done = std::move(done)] {
    ZQError error;
    zqAddLanDevice(device, error);
    platform::mainQueue()->async([error, done] {
      if (error.code == 0)
        platform::NotificationCenter::defaultCenter().post(zqnotice::kEventAddNewDevice);
      if (done) done(error);
    });
  });
}

ZQAppChannels zqDeviceOnlineChannels(const ZQAppDevice &device) {
  return ZQChannelInfoManger::shareInstance()->onlineChannelInfoListByDeviceId(device->deviceId());
}
