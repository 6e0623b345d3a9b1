#include "app/main/zq_app_add_device.h"

#include "app/devices/zq_add_device_model.h"
#include "app/foundation/zq_notification_names.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

ZQAppDevice zqLanDeviceRecord(const std::string &host, int32_t port, const std::string &user,
                              const std::string &password) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->deviceName = platform::Localizer::localizedString("我的设备");
  row->ip = host;
  row->port = port;
  row->deviceUserName = user;
  row->password = password;
  // The protocol row on ZEZE/ONVIF ("SDK3"): the devices this option adds
  // speak ZEZE or ONVIF, which the newer SDK logs in whatever the maker's
  // SDK table, fetched from its cloud, would say of them.
  row->setProtocolKind(ZQDeviceKind::SDK3);
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(row);
  // Written through to the row.
  device->setLiveStreamType(4);
  device->setRecordingStreamType(3);
  device->setCloudDeviceInfo(nullptr);
  return device;
}

void zqAddLanDeviceInBackground(const ZQAppDevice &device,
                                std::function<void(const ZQError &)> done) {
  platform::DispatchQueue::global()->async([device, done = std::move(done)] {
    ZQError error;
    // The add screen's own sequence, on the shared manager.
    zqAddLanDevice(zqMakeAddDeviceServices(), device, error);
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
