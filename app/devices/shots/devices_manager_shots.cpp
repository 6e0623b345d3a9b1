// The devices manager's shots: the list with
// every kind of device, a search, the empty list, and a device's action
// list open in portrait and in landscape.
#include "app/devices/shots/devices_shots.h"

#include <QCoreApplication>

#include "app/devices/screens/zq_devices_manager_view_controller.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;
using Device = ZQDevicesManagerViewController::Device;

// The default wifi of -2 lies below the -1 limit and leaves the signal unset. A value of -1 or
// more is passed on, so "Front Camera" gets a signal of 80 and "Demo" gets none.
Device lan(const std::string &name, int type, bool online, int wifi = -2) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->deviceName = name;
  l->DVRType = type;
  d->setLocalDeviceInfo(l);
  // Being online is expressed by a user id of 1; an offline device keeps the bean's default id.
  if (online) d->setUserId(1);
  if (wifi >= -1) d->setWiFiSignal(wifi, "home");
  return d;
}

Device cloud(const std::string &name, int type, bool online, bool quick = false) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->deviceName = name;
  c->DVRType = type;
  // The cloud state is a string, not a bool, and an online cloud device carries both this "true"
  // and the user id set below.
  c->keepLivingState = online ? "true" : "false";
  c->isFastAddDevice = quick;
  d->setCloudDeviceInfo(c);
  if (online) d->setUserId(1);
  return d;
}

// Extends a cloud device that is always online with a share record, and puts the same name in both
// records.
Device shared(const std::string &name, int type, uint64_t shareType) {
  Device d = cloud(name, type, true);
  auto s = std::make_shared<ZQShareDeviceInfoBean>();
  s->deviceShareType = shareType;
  s->shareSourceShowName = name;
  d->setShareDeviceInfo(s);
  return d;
}

// The order matters: the action shots open row 3, which is "Càmera 2". An entry inserted above it
// would make them open another device. The accented name also gives the "cam" search something to
// compare besides "Front Camera" and "Quick add cam".
std::vector<Device> everyKind() {
  auto demo = lan("Demo", 0, false);
  demo->localDeviceInfo()->isDemo = true;
  auto front = lan("Front Camera", 0, true, 80);
  front->upgradeInfo()->setIsNewFirmwareVersion(true);
  auto door = lan("Door access", 1, true);
  door->localDeviceInfo()->isACSDevice = true;
  return {demo,
          front,
          lan("Garage recorder", 1, false),
          cloud("Càmera 2", 0, true),
          cloud("Office NVR", 1, false),
          cloud("Quick add cam", 0, true, true),
          shared("Shared yard", 1, 1),
          shared("Shared channel", 1, 3),
          cloud("Site platform", 2, true),
          door};
}

// Builds the manager around a given list, then optionally types a search or opens a row's action
// list. An empty `typed` skips the search and a negative `openRow` skips the actions.
QWidget *managerShot(std::vector<Device> list, const QString &typed, int openRow, QSize size) {
  // The services are shared state reached by reference, so they are filled before the screen is
  // created, and each call replaces what the previous shot left there.
  ZQDevicesManagerViewController::Services &s = ZQDevicesManagerViewController::services();
  // The lambda holds its own copy of the list because the parameter is gone once this function
  // returns, while the screen may ask again later.
  s.deviceList = [list] { return list; };
  s.isPlentifulModel = [] { return false; };
  // The list view has a services table of its own, so the flag has to be given in both places.
  ZQDeviceManagerListView::services().isPlentifulModel = [] { return false; };
  auto *nav = new ZQBaseNavigationController;
  auto *screen = new ZQDevicesManagerViewController;
  nav->pushViewController(screen, false);
  nav->resize(size);
  nav->show();
  // Lets pending layout and queued events finish before the screen is driven further.
  QCoreApplication::processEvents();
  if (!typed.isEmpty()) {
    // Follows the steps of a user's typing: editing begins, the text appears, then the change
    // handler is called with it.
    screen->search().textFieldDidBeginEditing();
    screen->search().searchTextField->setText(typed);
    screen->search().searchTextEditingChange(typed);
  }
  if (openRow >= 0) screen->showListClickAction(openRow);
  QCoreApplication::processEvents();
  return nav;
}

}  // namespace

void registerDevicesManagerShots() {
  const QSize portrait = platform::ui::kDefaultWindowSize;
  // The landscape size is the portrait one with its sides swapped, so both follow the default
  // window size.
  const QSize landscape(portrait.height(), portrait.width());
  ShotRegistry::add(Shot{"devices.manager.list",
                         [portrait] { return managerShot(everyKind(), {}, -1, portrait); },
                         portrait});
  ShotRegistry::add(Shot{"devices.manager.search",
                         [portrait] { return managerShot(everyKind(), "cam", -1, portrait); },
                         portrait});
  ShotRegistry::add(Shot{"devices.manager.search-none",
                         [portrait] { return managerShot(everyKind(), "zzz", -1, portrait); },
                         portrait});
  ShotRegistry::add(Shot{"devices.manager.empty",
                         [portrait] { return managerShot({}, {}, -1, portrait); }, portrait});
  ShotRegistry::add(Shot{"devices.manager.actions-portrait",
                         [portrait] {
                           // Done inside the factory, not at registration, so the mode size
                           // changes only when this shot is built, and before the screen that may
                           // depend on it exists.
                           platform::ui::ScreenMetrics::setModePixelSize(QSize(1170, 2532));
                           return managerShot(everyKind(), {}, 3, portrait);
                         },
                         portrait});
  ShotRegistry::add(Shot{"devices.manager.actions-landscape",
                         [landscape] {
                           // The pixel size is turned together with the window size, so the two
                           // agree on the orientation.
                           platform::ui::ScreenMetrics::setModePixelSize(QSize(2532, 1170));
                           return managerShot(everyKind(), {}, 3, landscape);
                         },
                         landscape});
}
