/*
 * Builds the cloud-device edit screen for an own recorder, a quick-added camera and a shared
 * camera, and registers a shot for each. cloudEditShot() starts from the recorder's values,
 * overrides them by kind, and hands the device to the screen before the push. The private settings
 * store is current from before the beans are made until the window has been shown. Registration
 * also brings in the result-page shots, which registerDevicesShots() does not call itself.
 */
#include "app/devices/shots/devices_shots.h"

#include <QDir>
#include <QTemporaryDir>

#include "app/devices/screens/zq_modify_cloud_device_view_controller.h"
#include "app/devices/screens/zq_show_result_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// The shots' own settings: a shot neither reads nor changes the machine's.
struct CloudEditShotStore {
  QTemporaryDir folder;
  platform::Defaults defaults{QDir(folder.path()).filePath("settings.json").toStdString()};
  ZQAppStorage store{defaults};
};

CloudEditShotStore &cloudEditShotStore() {
  // Built on the first shot, not at registration, so registering alone creates no temporary
  // directory.
  static CloudEditShotStore shots;  // ends with the program
  return shots;
}

enum class CloudShotKind { OwnRecorder, QuickAdd, SharedCamera };

QWidget *cloudEditShot(CloudShotKind kind) {
  ZQPublicUtil::useStorage(&cloudEditShotStore().store);
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->uid = "ann";
  cloud->serialNumber = "TVX2026A0001234567";
  cloud->deviceJqName = "jq-TVX2026A0001234567";
  cloud->deviceName = "Warehouse recorder";
  cloud->DVRType = 1;
  cloud->setProtocolKind(ZQDeviceKind::SDK3);
  // Replaces the recorder's name and type and adds the quick-add details; the uid, serial number
  // and protocol kind set above stay as they are.
  if (kind == CloudShotKind::QuickAdd) {
    cloud->deviceName = "Porch camera";
    cloud->DVRType = 0;
    cloud->isFastAddDevice = true;
    cloud->regCode = "QA7H2KD9";
    cloud->deviceUserName = "admin";
    cloud->dynamicPassword = "Porch2026x";
  }
  device->setCloudDeviceInfo(cloud);
  // The cloud record keeps the name "Warehouse recorder" here, while "Lobby camera" exists only in
  // the share record, so the shot tells which of the two names the screen shows.
  if (kind == CloudShotKind::SharedCamera) {
    cloud->DVRType = 0;
    auto share = std::make_shared<ZQShareDeviceInfoBean>();
    share->shareSourceShowName = "Lobby camera";
    device->setShareDeviceInfo(share);
  }
  device->setSdkKind(ZQDeviceKind::SDK3);
  // The own recorder gets live stream type 1 and both cameras get 4; the recording type is 3 for
  // all three.
  device->setLiveStreamType(kind == CloudShotKind::OwnRecorder ? 1 : 4);
  device->setRecordingStreamType(3);
  auto *nav = new ZQBaseNavigationController;
  auto *screen = new ZQModifyCloudDeviceViewController;
  screen->setDeviceInfo(device);
  nav->pushViewController(screen, false);
  nav->resize(platform::ui::kDefaultWindowSize);
  zqkit::setKeyWindow(nav);
  nav->show();
  zqkit::setKeyWindow(nullptr);
  // Reset only after show(), so that whatever the screen reads while appearing comes from the
  // private store.
  ZQPublicUtil::useStorage(nullptr);
  return nav;
}

}  // namespace

void registerDevicesCloudEditShots() {
  ShotRegistry::add(Shot{"devices.cloud-edit.recorder",
                         [] { return cloudEditShot(CloudShotKind::OwnRecorder); }});
  ShotRegistry::add(
      Shot{"devices.cloud-edit.quick-add", [] { return cloudEditShot(CloudShotKind::QuickAdd); }});
  ShotRegistry::add(
      Shot{"devices.cloud-edit.shared", [] { return cloudEditShot(CloudShotKind::SharedCamera); }});
  registerShowResultShots();
}
