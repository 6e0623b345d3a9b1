// The quick-add screens' shots: the quick-add form
// opened after a scan, and the naming screen.
#include <QDir>
#include <QTemporaryDir>

#include "app/devices/screens/zq_quick_add_screens.h"
#include "app/devices/shots/devices_shots.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// The shots' own settings: a shot neither reads nor changes the machine's.
struct QuickAddShotStore {
  QTemporaryDir folder;
  platform::Defaults defaults{QDir(folder.path()).filePath("settings.json").toStdString()};
  // Declared last because it is built on `defaults`, which in turn needs the path of `folder`.
  ZQAppStorage store{defaults};
};

QuickAddShotStore &quickAddShotStore() {
  static QuickAddShotStore shots;  // ends with the program
  return shots;
}

// The private store is current only while the view loads, so the screen has to pick up its
// settings there. What quickAddShot() does to the password field happens after the storage has
// been set back to null.
QWidget *quickAddInStack(platform::ui::ViewController *screen) {
  auto *nav = new ZQBaseNavigationController;
  nav->resize(platform::ui::kDefaultWindowSize);
  nav->pushViewController(screen, false);
  ZQPublicUtil::useStorage(&quickAddShotStore().store);
  screen->loadViewIfNeeded();
  ZQPublicUtil::useStorage(nullptr);
  return nav;
}

QWidget *quickAddShot() {
  // The scanned code must be in the store before quickAddInStack() loads the form.
  quickAddShotStore().store.defaults().set(ZQQuickAddDeviceViewController::kQrCodeDataKey,
                                           platform::Value("ABCDEFGHJKLMNPQRSTUVWXYZ2"));
  auto *screen = new ZQQuickAddDeviceViewController;
  QWidget *nav = quickAddInStack(screen);
  screen->passwdTextField->setText("Secret99");
  // setText() on a Qt line edit does not emit textEdited, so the signal is sent by hand with the
  // same text.
  emit screen->passwdTextField->textEdited("Secret99");  // as typed: the add button wakes
  return nav;
}

// Shows the naming screen for a quick-added device whose record has a type but no name set.
QWidget *nameInputShot() {
  auto *screen = new ZQDeviceNameInputViewController;
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto record = std::make_shared<ZQCloudDeviceInfoBean>();
  record->isFastAddDevice = true;
  record->deviceType = "IPC";
  device->setCloudDeviceInfo(record);
  // Given before the view loads, so the screen has its device from the start.
  screen->setFastAddDeviceInfo(device);
  return quickAddInStack(screen);
}

}  // namespace

void registerQuickAddShots() {
  using platform::ui::ShotRegistry;
  // Both builders take no arguments, so they are registered directly without a lambda; the store
  // they use is created only when one of them runs.
  ShotRegistry::add({"devices.quick-add.form", quickAddShot});
  ShotRegistry::add({"devices.quick-add.name", nameInputShot});
}
