#include "app/devices/shots/devices_shots.h"

#include "app/devices/screens/zq_auto_search_device_view_controller.h"
#include "app/devices/screens/zq_device_account_view_controller.h"
#include "app/devices/screens/zq_find_new_device_view_controller.h"
#include "app/devices/zq_local_device_auto_search_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"

namespace {

using Found = std::shared_ptr<ZQDiscoveryDeviceInfoBean>;

// The shots show fixed lists: their search never answers.
class ShotSilentSearch : public ZQLocalDeviceAutoSearchUtil {
 public:
  void discoveryAllLocalDeviceWithResultHandle(ResultHandle) override {}
  void discoveryLaunchSearchDeviceWithResultHandle(ResultHandle) override {}
};

Found shotDevice(const std::string &ip, const std::string &category, bool added,
                 const std::string &error = "") {
  auto d = std::make_shared<ZQDiscoveryDeviceInfoBean>();
  d->ip = ip;
  d->deviceCategory = category;
  d->deviceName = ip + "(" + category + ")";
  d->isAdd = added;
  d->deviceAddError = error;
  return d;
}

QWidget *shotStack(platform::ui::ViewController *screen) {
  static ShotSilentSearch silent;
  ZQLocalDeviceAutoSearchUtil::setSharedInstanceForTests(&silent);
  auto *nav = new ZQBaseNavigationController;
  nav->resize(platform::ui::kDefaultWindowSize);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

QWidget *autoSearchShot() {
  auto *screen = new ZQAutoSearchDeviceViewController;
  QWidget *nav = shotStack(screen);
  screen->model().setDevices(
      {shotDevice("192.168.1.9", "IPC", false), shotDevice("192.168.1.10", "NVR", true),
       shotDevice("192.168.1.12", "IPC", false, "用户名或密码错误"),
       shotDevice("192.168.1.20", "VMS", true), shotDevice("192.168.1.31", "", false)});
  screen->selectAction(1);
  screen->selectAction(3);
  screen->refreshAddDeviceButton();
  return nav;
}

QWidget *newDeviceShot() {
  auto *screen = new ZQFindNewDeviceViewController;
  auto added = shotDevice("192.168.1.13", "NVR", true);
  added->deviceAddStatus = "已添加";
  auto failed = shotDevice("192.168.1.14", "NVR", false, "请输入有效的注册码");
  failed->deviceAddStatus = "添加失败";
  screen->devices = {added, failed, shotDevice("192.168.1.15", "VMS", false)};
  QWidget *nav = shotStack(screen);
  screen->model().tick(2, true);
  screen->model().tick(3, true);
  screen->refreshAddDeviceButton();
  screen->tableView->reloadData();
  return nav;
}

QWidget *accountShot() {
  auto *screen = new ZQDeviceAccountViewController;
  screen->deviceInfoList = {shotDevice("192.168.1.9", "IPC", false)};
  QWidget *nav = shotStack(screen);
  screen->accountTextField->setText("admin");
  return nav;
}

}  // namespace

void registerDevicesAddBatchShots() {
  using platform::ui::ShotRegistry;
  ShotRegistry::add({"devices.add.auto-search", autoSearchShot});
  ShotRegistry::add({"devices.add.new-device", newDeviceShot});
  ShotRegistry::add({"devices.add.account", accountShot});
}
