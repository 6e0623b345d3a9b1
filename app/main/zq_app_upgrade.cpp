/*
 * Connects the upgrade manager to the rest of the app in both directions. Outward, it fills a
 * table of functions through which the manager posts notifications, shows toasts and loading, and
 * reads the login, the account and the device lists. Inward, the account hooks, the channel stores
 * and the facade's registration forward their calls to the shared manager. The functions look up
 * their shared objects when called, not when the table is built.
 */
#include "app/main/zq_app_upgrade.h"

#include "app/cloud/zq_login_services.h"
#include "app/config/zq_upgrade_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"

namespace {

// The cloud account's hooks: the launch's timer, the termination's save and
// the logout's forgetting of the upgrade server.
class ZQUpgradeManagerAccountHooks : public ZQUpgradeManagerHooks {
 public:
  void clearUpgradeCloudServer() override {
    ZQUpGardeManager::sharedInstance().clearUpgradeCloudServer();
  }
  void startUpgradeCheckTimer() override {
    ZQUpGardeManager::sharedInstance().startUpgradeCheckTimer();
  }
  void saveUpgradingDeviceList() override {
    ZQUpGardeManager::sharedInstance().saveUpgradingDeviceList();
  }
};

}  // namespace

ZQUpgradeServices zqAppUpgradeServices() {
  ZQUpgradeServices s;
  // Without a device the notification still goes out, but its user info has no "device" entry, so
  // an observer has to allow for that.
  s.post = [](const std::string &name, const ZQUpgradeServices::Device &device) {
    platform::UserInfo info;
    if (device) info.setObject("device", device);
    platform::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
  };
  // Logged as well: a run without a window shows no toast, and an
  // upgrade's end is worth finding in the log.
  s.toast = [](const std::string &text) {
    platform::Logger::log(platform::LogLevel::Info, "ZQUpGardeManager", 0, "[upgrade] " + text);
    QMTKToast::showWithText(text);
  };
  s.loading = [](bool shown) {
    if (shown)
      QMTKProgressHUD::showLoading();
    else
      QMTKProgressHUD::dismiss();
  };
  s.isLogin = [] { return ZQAppStorage::sharedInstance().isLogin(); };
  // With no stored user the uid is an empty string.
  s.accountUid = [] {
    auto user = ZQPublicUtil::storage().readUserInfo();
    return user ? user->uid : std::string();
  };
  s.allDevices = [] { return ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot(); };
  s.cloudDevices = [] { return ZQDeviceInfoManager::sharedInstance().getAllCloudDeviceInfo(); };
  s.deviceById = [](const std::string &id) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(id);
  };
  s.query = zqAppUpgradeQueryServices();
  s.run = zqAppUpgradeRunServices();
  // Set after the whole of s.run is assigned; placed earlier, it would be overwritten by that
  // assignment. The device is ignored, as whichever intercom is current gets closed.
  s.run.closeVoiceIntercom = [](const ZQUpgradeServices::Device &) {
    zq_live::ZQVoiceIntercomManager::sharedInstance().closeCurrentVoiceIntercomState();
  };
  return s;
}

void ZQUpgradeQueryingChannelStores::queryUpgradeInfoWithBean(
    const std::shared_ptr<ZQDeviceInfoBean> &device) {
  ZQUpGardeManager::sharedInstance().queryUpgradeInfoWithBean(device);
}

void zqInstallUpgradeManager() {
  // Passes the function itself, not its result, so this comes before anything that asks for the
  // shared manager.
  ZQUpGardeManager::prepareSharedInstance(&zqAppUpgradeServices);
  zqCloudAccountServices().upgrade = std::make_shared<ZQUpgradeManagerAccountHooks>();
  // The current set is copied, one member replaced and the whole installed again, so the
  // neighbours set by others stay as they were.
  ZQFacadeNeighbours n = ZQFacadeNeighbours::current();
  n.addHasNewVersionDeviceInfo = [](const ZQFacadeNeighbours::Device &device) {
    ZQUpGardeManager::sharedInstance().addHasNewVersionDeviceInfo(device);
  };
  ZQFacadeNeighbours::install(std::move(n));
}
