// Placeholders until the keep-alive and the logout of the whole list are
// built; the app shell already calls them.
#include "app/device/zq_device_info_manager.h"

void ZQDeviceInfoManager::syOfflineAllDevice() {}
void ZQDeviceInfoManager::keepAliveUsingDeviceInfos() {}
