/*
 * Registers shots of the add-device screens: the type menu signed out and signed in, and the
 * manual form in its address, DDNS and registration-code variants. A factory points ZQPublicUtil
 * at a private settings store, writes a user there, shows the screen inside a navigation
 * controller and then sets the storage back to null. The store is one object shared by these
 * shots, so a value written for one is still there for the next; the user is therefore rewritten
 * before the screen is built.
 */
#include "app/devices/screens/devices_add_screens.h"
#include "app/devices/shots/devices_shots.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "app/devices/screens/zq_add_device_type_choose_view_controller.h"
#include "app/devices/screens/zq_add_device_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_storyboard_routes.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// The shots' own settings: a shot neither reads nor changes the machine's.
struct AddShotStore {
  QTemporaryDir folder;
  // Members are built in this order and destroyed in reverse: the defaults need the folder's path,
  // the store needs the defaults, and the directory is removed last.
  platform::Defaults defaults{QDir(folder.path()).filePath("settings.json").toStdString()};
  ZQAppStorage store{defaults};
};

AddShotStore &addShotStore() {
  static AddShotStore shots;  // ends with the program
  return shots;
}

void signShotsIn(bool signedIn) {
  auto user = std::make_shared<ZQUserInfoBean>();
  user->username = "owner@talvex.example";
  // The signed-out user still has a name; only the password stays at its default.
  if (signedIn) user->password = "digest";
  addShotStore().store.writeUserInfo(user);
}

QWidget *showShot(platform::ui::ViewController *screen) {
  auto *nav = new ZQBaseNavigationController;
  nav->pushViewController(screen, false);
  nav->resize(platform::ui::kDefaultWindowSize);
  // The key window is set just around show(), so code running while the screen comes up can find
  // this controller.
  zqkit::setKeyWindow(nav);
  nav->show();
  zqkit::setKeyWindow(nullptr);
  return nav;
}

QWidget *menuShot(bool signedIn) {
  ZQPublicUtil::useStorage(&addShotStore().store);
  signShotsIn(signedIn);
  QWidget *shot = showShot(new ZQAddDeviceTypeChooseViewController);
  ZQPublicUtil::useStorage(nullptr);
  return shot;
}

QWidget *formShot(ZQAddDeviceView viewType) {
  ZQPublicUtil::useStorage(&addShotStore().store);
  signShotsIn(true);
  // Written before the screen exists, so the code is already under its key when the form loads.
  if (viewType == ZQAddDeviceView::RegistrationCode)
    addShotStore().store.defaults().set(ZQAddDeviceViewController::kQrCodeDataKey,
                                        platform::Value("TVX8K2M4Q7R9P3W6Z1A5C0E2H"));
  auto *screen = new ZQAddDeviceViewController;
  screen->viewType = viewType;
  QWidget *shot = showShot(screen);
  // The fields are filled after showShot(), once the form is up; the registration-code variant
  // gets no text here because its value went in through the store.
  if (viewType == ZQAddDeviceView::Ddns)
    screen->ddnsForm().jqDDNSDeviceDomainNameTextField->setText("garage_cam");
  if (viewType == ZQAddDeviceView::Address)
    screen->addressForm().localDeviceAddressTextField->setText("192.168.1.64");
  ZQPublicUtil::useStorage(nullptr);
  return shot;
}

}  // namespace

void registerDevicesAddShots() {
  ShotRegistry::add(Shot{"devices.add.menu-signed-out", [] { return menuShot(false); }});
  ShotRegistry::add(Shot{"devices.add.menu-signed-in", [] { return menuShot(true); }});
  ShotRegistry::add(Shot{"devices.add.address", [] { return formShot(ZQAddDeviceView::Address); }});
  ShotRegistry::add(Shot{"devices.add.ddns", [] { return formShot(ZQAddDeviceView::Ddns); }});
  ShotRegistry::add(
      Shot{"devices.add.p2p", [] { return formShot(ZQAddDeviceView::RegistrationCode); }});
}
