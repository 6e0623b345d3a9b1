#pragma once
// The firmware upgrade manager in the app: its services from the facades,
// the device list and the settings, and the seams of the lower layers that
// reach it (the cloud account's hooks, the device manager's version query
// after a channel load, the VexTal facade's new-version registration).

#include <functional>
#include <memory>
#include <string>

#include "app/config/zq_upgrade_services.h"
#include "app/device_manager/zq_channel_list_stores_db.h"

// The common members, the query helpers and the run's calls.
ZQUpgradeServices zqAppUpgradeServices();

// The channel stores over the database whose version query after a cloud
// device's channel load goes to the upgrade manager.
class ZQUpgradeQueryingChannelStores : public ZQChannelListStoresOnDataBase {
 public:
  using ZQChannelListStoresOnDataBase::ZQChannelListStoresOnDataBase;
  void queryUpgradeInfoWithBean(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
};

// Hands the manager its services (made at its first use) and installs the
// account's upgrade hooks and the facades' registration. Once, before the
// launch.
void zqInstallUpgradeManager();
