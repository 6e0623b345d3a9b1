// The daylight-saving page's shots ("config.dst-*"):
// first use from the Wi-Fi set-up, the LAN adding flow's page, DST off, the
// boundary picker and the offset picker, in portrait on a
// 750×1334 phone and a notched 1125×2436 one, and landscape where the
// pickers change their frame.
#include <QDir>

#include "app/config/shots/config_shots.h"
#include "app/config/screens/zq_daylight_saving_time_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// The shots' own settings file: the app's stays untouched.
ZQAppStorage &dstShotStorage() {
  // The storage is built on the defaults object, so that one comes first; as statics they are
  // destroyed in reverse order, which keeps it valid throughout.
  static platform::Defaults defaults((QDir::tempPath() + "/talvex-dst-shots.json").toStdString());
  static ZQAppStorage storage(defaults);
  return storage;
}

enum class DSTShot { WiFi, Lan, Off, Boundaries, Offset };

// Builds the page in one state and returns its navigation controller, which the caller must
// delete. The mode is given in portrait pixels for both orientations; the window is in points and
// already turned.
QWidget *dstShot(DSTShot what, bool landscape, QSize mode, QSize window) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? Orientation::LandscapeRight
                                                   : Orientation::Portrait);
  // The file outlives a run and is shared by all these shots, so a setting left by one would show
  // up in the next.
  dstShotStorage().defaults().remove(kZQDSTSettingKey);
  ZQDSTServices s;
  s.storage = &dstShotStorage();
  // A fixed zone gives each run the same starting values.
  s.zone = [] { return int64_t{21}; };
  // Nothing leaves the shots.
  s.background = [](std::function<void()>) {};
  ZQDaylightSavingTimeViewController::services() = s;

  auto *nav = new ZQBaseNavigationController;
  // Size and orientation are global and must hold until the picture has been taken, so they are
  // cleared only when nav goes.
  QObject::connect(nav, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
  nav->resize(window);
  auto *screen = new ZQDaylightSavingTimeViewController;
  // Only the Lan shot opens from the adding flow, with a user name and no device. The other four
  // come from the Wi-Fi set-up and carry a device.
  const bool wifi = what != DSTShot::Lan;
  ZQDaylightSavingInput input;
  input.origin = wifi ? ZQDaylightSavingOrigin::WiFiSetUp : ZQDaylightSavingOrigin::LanAdd;
  if (wifi) {
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->serialNumber = "SHOTDST01";
    row->deviceName = "前门摄像机";
    auto device = std::make_shared<ZQDeviceInfoBean>();
    device->setLocalDeviceInfo(row);
    input.device = device;
  } else {
    input.userName = "admin";
  }
  // The input goes in before the view loads, so the first load already has it.
  screen->openWith(input);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  nav->show();
  platform::ui::pumpFor(0.05);
  ZQDaylightSavingTimeViewController::services() = ZQDSTServices{};
  // The states are reached from a page that is already shown. The pickers open as they would on a
  // tap, through the row's selection: row 1 of section 1 and row 0 of section 2.
  switch (what) {
    case DSTShot::WiFi:
    case DSTShot::Lan: break;
    case DSTShot::Off: screen->changeEnableSwitch(false); break;
    case DSTShot::Boundaries: screen->didSelectRowAtIndexPath(screen->tableView, {1, 1}); break;
    case DSTShot::Offset: screen->didSelectRowAtIndexPath(screen->tableView, {2, 0}); break;
  }
  // Gives the change just made time to be laid out and drawn.
  platform::ui::pumpFor(0.05);
  return nav;
}

}  // namespace

void registerDaylightSavingShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  struct Kind {
    const char *name;
    QSize pixels, points;
  } kinds[] = {{"750", {750, 1334}, {375, 667}}, {"1125", {1125, 2436}, {375, 812}}};
  // The flag adds a landscape shot. Three of the five have it, so each phone gets 5 + 3 shots, 16
  // in all.
  const struct {
    const char *name;
    DSTShot what;
    bool landscapeToo;
  } shots[] = {{"wifi", DSTShot::WiFi, false},
               {"lan", DSTShot::Lan, true},
               {"off", DSTShot::Off, false},
               {"boundaries", DSTShot::Boundaries, true},
               {"offset", DSTShot::Offset, true}};
  for (const Kind &kind : kinds)
    for (const auto &shot : shots)
      for (bool land : {false, true}) {
        if (land && !shot.landscapeToo) continue;
        // Only the points are turned, for example 375×667 to 667×375; the pixels stay in portrait.
        const QSize size = land ? kind.points.transposed() : kind.points;
        const QSize pixels = kind.pixels;
        const DSTShot what = shot.what;
        // The name joins state, orientation and pixel width, as in "config.dst-lan-landscape-750".
        // The builder copies its values because it runs after the local tables are gone.
        ShotRegistry::add(Shot{std::string("config.dst-") + shot.name + "-" +
                                   (land ? "landscape" : "portrait") + "-" + kind.name,
                               [=] { return dstShot(what, land, pixels, size); }, size});
      }
}
