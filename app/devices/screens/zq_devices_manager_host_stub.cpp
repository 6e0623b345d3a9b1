// Stand-ins for the devices manager's network test, deletion and binding
// until their flows land: each only logs the device it was asked for.
#include "app/devices/screens/zq_devices_manager_host.h"
#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/logger.h"

void zqStartDeviceNetworkTest(ZQDevicesManagerHost *,
                              const std::shared_ptr<ZQDeviceInfoBean> &device) {
  APP_LOG_INFO("network test of %@ is not built yet", device ? device->deviceId() : "");
}

void zqDeleteDeviceOfManager(ZQDevicesManagerHost *,
                             const std::shared_ptr<ZQDeviceInfoBean> &device) {
  APP_LOG_INFO("deletion of %@ is not built yet", device ? device->deviceId() : "");
}

void zqBindDeviceToCloudAccount(ZQDevicesManagerHost *,
                                const std::shared_ptr<ZQDeviceInfoBean> &device) {
  APP_LOG_INFO("binding of %@ is not built yet", device ? device->deviceId() : "");
}
