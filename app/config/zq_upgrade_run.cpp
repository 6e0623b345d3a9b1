#include "app/config/zq_upgrade_manager.h"
#include "app/config/zq_upgrade_run_state.h"

// Placeholder bodies until the upgrade run lands.
void ZQUpGardeManager::startUpgradeWithBean(const Device &) {}
void ZQUpGardeManager::startUpgradeWithBean(const Channel &) {}
void ZQUpGardeManager::startUpgradeCheckTimer() {}
void ZQUpGardeManager::queryUpgradeStatus() {}
void ZQUpGardeManager::queryUpgradeStatusWithBean(const Device &) {}
void ZQUpGardeManager::queryUpgradeStatusWithBean(const Channel &) {}
void ZQUpGardeManager::updateDeviceProgressstatusWithDeviceInfo(const Device &) {}
void ZQUpGardeManager::sendUpgradeStartNotification() {}
