/*
 * Registers two shots of the local-device edit screen, one for a camera reached by IP address and
 * one for a recorder reached by domain name. A single flag picks every value that differs between
 * them. The device goes to the screen before the push, and the private settings store stays in
 * place until the window has been shown.
 */
#include "app/devices/shots/devices_shots.h"

#include <QDir>
#include <QTemporaryDir>

#include "app/devices/screens/zq_modify_local_device_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// The shots' own settings: a shot neither reads nor changes the machine's.
struct LanEditShotStore {
  QTemporaryDir folder;
  platform::Defaults defaults{QDir(folder.path()).filePath("settings.json").toStdString()};
  ZQAppStorage store{defaults};
};

LanEditShotStore &shotStore() {
  static LanEditShotStore shots;  // ends with the program
  return shots;
}

QWidget *lanEditShot(bool ddns) {
  ZQPublicUtil::useStorage(&shotStore().store);
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = 1;
  row->deviceName = ddns ? "Garage recorder" : "Front door";
  // One field serves both forms: the DDNS record joins the device's domain name and the server
  // with a slash and has port 0, while the address record holds a plain IP with port 8000.
  row->ip = ddns ? "garage_cam/ddns.talvex.example" : "192.168.1.64";
  row->port = ddns ? 0 : 8000;
  row->deviceUserName = "admin";
  row->password = "secret1";
  row->DVRType = ddns ? 1 : 0;
  device->setLocalDeviceInfo(row);
  device->setSdkKind(ZQDeviceKind::SDK3);
  // With ddns true the record has DVRType 1, live stream 2 and recording stream 1; with false the
  // values are 0, 4 and 3.
  device->setLiveStreamType(ddns ? 2 : 4);
  device->setRecordingStreamType(ddns ? 1 : 3);
  auto *nav = new ZQBaseNavigationController;
  auto *screen = new ZQModifyLocalDeviceViewController;
  screen->setDeviceInfo(device);
  nav->pushViewController(screen, false);
  nav->resize(platform::ui::kDefaultWindowSize);
  zqkit::setKeyWindow(nav);
  nav->show();
  zqkit::setKeyWindow(nullptr);
  ZQPublicUtil::useStorage(nullptr);
  return nav;
}

}  // namespace

void registerDevicesLanEditShots() {
  ShotRegistry::add(Shot{"devices.lan-edit.address", [] { return lanEditShot(false); }});
  ShotRegistry::add(Shot{"devices.lan-edit.domain", [] { return lanEditShot(true); }});
}
