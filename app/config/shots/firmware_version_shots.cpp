// The firmware version page's and the channel version list's shots:
// "config.version-<state>" (a camera with a new version,
// one already the newest, downloading 30 %, transferring 60 %, upgrading
// 90 %, restarting, succeeded, failed; portrait on 750×1334, "-notch" on
// 1125×2436, "-landscape" on the notched phone turned) and
// "config.channel-versions-<state>" (a recorder's channels, an empty list).
#include <QDir>
#include <QTemporaryDir>

#include "app/config/shots/config_shots.h"
#include "app/config/screens/zq_upgrade_channel_version_view_controller.h"
#include "app/config/screens/zq_upgrade_version_view_controller.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_upgrade_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;
using platform::ui::Shot;
using platform::ui::ShotRegistry;

// The shots' manager: no device is asked and nothing is started.
ZQUpGardeManager &versionShotManager() {
  // One manager serves every shot here. Pages receive its plain address, so it has to outlive
  // them, which a function static does.
  static ZQUpGardeManager manager{ZQUpgradeServices{}};  // ends with the program
  return manager;
}

// A state fixes two things in versionShotCamera(): whether the new-version flag is set, and which
// status and percent, if any, are written.
enum class VersionShotState {
  NewVersion,
  Newest,
  Downloading,
  Transferring,
  Upgrading,
  Restarting,
  Succeeded,
  Failed
};

// The name becomes the tail of the shot's id, the state picks the data behind it.
struct VersionShotCase {
  const char *name;
  VersionShotState state;
};

// Each row yields three shots, one per screen shape, so these eight rows make 24. A new row needs
// a matching case in versionShotCamera().
constexpr VersionShotCase kVersionShots[] = {
    {"new-version", VersionShotState::NewVersion},
    {"newest", VersionShotState::Newest},
    {"downloading", VersionShotState::Downloading},
    {"transferring", VersionShotState::Transferring},
    {"upgrading", VersionShotState::Upgrading},
    {"restarting", VersionShotState::Restarting},
    {"succeeded", VersionShotState::Succeeded},
    {"failed", VersionShotState::Failed},
};

// Builds a fresh device per call, so one shot's upgrade state cannot carry over into another. The
// versions are the same in all states; the flag, status and percent make the difference.
std::shared_ptr<ZQDeviceInfoBean> versionShotCamera(VersionShotState state) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->deviceName = "前门摄像机";
  cloud->serialNumber = "TVX2026C0007788";
  cloud->DVRType = 0;
  device->setCloudDeviceInfo(cloud);
  device->setSdkKind(ZQDeviceKind::SDK3);
  auto r = device->upgradeInfo();
  r->setFirmwareVersion("V5.2.1.20250611");
  r->setUpgradeNewFirmwareVersion("V5.3.0.20260905");
  // This flag alone separates "newest" from "new-version", since neither of them calls running().
  r->setIsNewFirmwareVersion(state != VersionShotState::Newest);
  auto running = [&](int64_t status, int64_t percent) {
    r->setIsUpgrading(true);
    r->setUpgradeStatus(status, percent);
  };
  // There is no default branch, so a compiler with switch warnings on can point out an enumerator
  // that was added without a case.
  switch (state) {
    case VersionShotState::NewVersion:
    case VersionShotState::Newest: break;
    case VersionShotState::Downloading: running(2, 30); break;
    case VersionShotState::Transferring: running(3, 60); break;
    case VersionShotState::Upgrading: running(4, 90); break;
    case VersionShotState::Restarting: running(1212, 0); break;
    // The two end states also go through running(), so the upgrading flag stays set and the status
    // tells them apart: 8 at 100 % succeeded, 5 at 40 % failed.
    case VersionShotState::Succeeded: running(8, 100); break;
    case VersionShotState::Failed: running(5, 40); break;
  }
  return device;
}

// Sets the display for one shot and puts it back when the shot is closed.
void versionShotDisplay(QWidget *top, QSize mode, bool landscape) {
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? platform::ui::Orientation::LandscapeRight
                                                   : platform::ui::Orientation::Portrait);
  // The metrics are shared by the whole process, so their reset hangs on the top widget's
  // destruction. Close one shot before making the next, or the late reset wipes the next one's
  // values.
  QObject::connect(top, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
}

// The display is set before the page exists, so whatever reads the metrics while building sees
// this shot's values. The returned controller has no parent; the caller owns it.
QWidget *versionShot(VersionShotState state, QSize window, QSize mode, bool landscape) {
  auto *nav = new ZQBaseNavigationController;
  versionShotDisplay(nav, mode, landscape);
  nav->resize(window);
  auto *page = new ZQUpgradeVersionViewController;
  page->setUpgradeManager(&versionShotManager());
  page->setDeviceInfo(versionShotCamera(state));
  page->setUpgradeDeviceType(ZQUpgradeOpening::Camera);
  nav->pushViewController(page, false);
  // The controller is returned without being shown, so the view is loaded here, after manager,
  // device and opening have been set.
  page->loadViewIfNeeded();
  return nav;
}

// The rows cover a version with and without an update, and a blank version with and without one.
std::vector<ZQUpgradeChannelVersionViewController::Channel> versionShotChannels() {
  struct Row {
    const char *name;
    const char *version;
    bool isNew;
  } rows[] = {{"前门", "V2.8.1", true},
              {"车库", "V2.9.0", false},
              {"仓库入口", "", true},
              {"后院", "", false},
              {"大堂", "V3.0.2", false}};
  std::vector<ZQUpgradeChannelVersionViewController::Channel> list;
  int index = 0;
  for (const auto &row : rows) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    auto detail = std::make_shared<ZQChannelDetailInfoBean>();
    // Indices run from 0 to 4 in table order.
    detail->setChannelIndex(index++);
    detail->setChannelName(row.name);
    detail->upgradeInfo()->setFirmwareVersion(row.version);
    detail->upgradeInfo()->setIsNewFirmwareVersion(row.isNew);
    c->setChannelDetailInfo(detail);
    list.push_back(c);
  }
  return list;
}

QWidget *channelVersionsShot(bool empty, QSize window, QSize mode, bool landscape) {
  auto *nav = new ZQBaseNavigationController;
  versionShotDisplay(nav, mode, landscape);
  nav->resize(window);
  auto *list = new ZQUpgradeChannelVersionViewController;
  list->setUpgradeManager(&versionShotManager());
  // For the empty shot the array is left unset instead of being set to an empty list.
  if (!empty) list->setChannelArray(versionShotChannels());
  nav->pushViewController(list, false);
  list->loadViewIfNeeded();
  return nav;
}

}  // namespace

// Adds 30 shots: eight page states and two list variants, each in three shapes.
void registerFirmwareVersionShots() {
  // Windows are in points and modes in pixels: 750 / 375 is a scale of 2, 1125 / 375 a scale of 3.
  const QSize phone(375, 667), phoneMode(750, 1334);
  const QSize notch(375, 812), wide(812, 375), notchMode(1125, 2436);
  for (const auto &c : kVersionShots) {
    const std::string base = std::string("config.version-") + c.name;
    // The makers run after this loop has ended, so they capture copies of the state and sizes.
    const VersionShotState state = c.state;
    ShotRegistry::add(
        Shot{base, [=] { return versionShot(state, phone, phoneMode, false); }, phone});
    ShotRegistry::add(
        Shot{base + "-notch", [=] { return versionShot(state, notch, notchMode, false); }, notch});
    // Only the window is turned to 812×375; the mode keeps its portrait 1125×2436 and the flag
    // carries the rotation.
    ShotRegistry::add(
        Shot{base + "-landscape", [=] { return versionShot(state, wide, notchMode, true); }, wide});
  }
  for (bool empty : {false, true}) {
    const std::string base = std::string("config.channel-versions-") + (empty ? "empty" : "list");
    ShotRegistry::add(
        Shot{base, [=] { return channelVersionsShot(empty, phone, phoneMode, false); }, phone});
    ShotRegistry::add(Shot{base + "-notch",
                           [=] { return channelVersionsShot(empty, notch, notchMode, false); },
                           notch});
    ShotRegistry::add(Shot{base + "-landscape",
                           [=] { return channelVersionsShot(empty, wide, notchMode, true); },
                           wide});
  }
}
