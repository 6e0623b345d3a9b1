#include "app/config/zq_upgrade_manager.h"

// Placeholder bodies until saving and resuming land.
void ZQUpGardeManager::saveUpgradingDeviceList() {}
bool ZQUpGardeManager::resumeLastUpgradingDeviceList() { return false; }
void ZQUpGardeManager::checkUpgradingDevice() {}
