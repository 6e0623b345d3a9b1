#include "app/wifi/zq_wifi_local_add.h"

#include "app/device_manager/zq_default_device_credentials.h"
#include "app/devices/zq_device_account_batch.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/wifi/zq_wifi_setup_services.h"
#include "platform/foundation/logger.h"

namespace {

// The last stored LAN record at the found camera's address under another
// port: the camera's earlier entry, which the new one replaces.
std::shared_ptr<ZQDeviceInfoBean> wifiLocalStaleRecord(ZQWiFiSetupServices &services,
                                                       const std::string &ip, int32_t port) {
  std::shared_ptr<ZQDeviceInfoBean> stale;
  if (!services.localDevices) return stale;
  for (const auto &d : services.localDevices()) {
    if (!d || d->cloudDeviceInfo()) continue;
    const auto row = d->localDeviceInfo();
    if (row && row->ip == ip && row->port != port) stale = d;
  }
  return stale;
}

}  // namespace

ZQWiFiLocalAddOutcome zqWiFiAddFoundCamera(ZQWiFiSetupServices &services,
                                           const ZQDiscoveryDeviceInfoBean &found,
                                           const std::string &deviceName) {
  const int32_t port = ZQDeviceAccountBatch::rowPort(found.port);
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->deviceName = deviceName;
  row->ip = found.ip;
  row->port = port;
  row->serialNumber = found.deviceSN;
  row->cloudUserName = found.cloudUserName;
  row->deviceUserName = ZQDefaultDeviceCredentials::kUserName;
  row->password = services.device.storage
                      ? ZQDefaultDeviceCredentials::password(*services.device.storage)
                      : std::string(ZQDefaultDeviceCredentials::kPasswordDefault);
  row->liveStreamType = 4;
  row->recordingStreamType = 3;
  row->sdkTypeProtocol = "Default";
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(row);
  device->setLiveStreamType(4);
  device->setRecordingStreamType(3);

  // Looked up before the add, so the new record is never taken for it.
  const auto stale = wifiLocalStaleRecord(services, found.ip, port);
  ZQError error;
  if (services.device.addDevice) {
    services.device.addDevice(device, error);
  } else {
    error.code = -1;
  }
  if (error.code != 0) {
    // The earlier entry stays: the user keeps a working record when the
    // new one could not log in.
    APP_LOG_INFO("[wifiAdd][addFoundCamera][failed][ec:%d]", error.code);
    return {error.code, nullptr};
  }
  if (stale && services.deleteDevice) services.deleteDevice(stale, true);
  return {0, device};
}
