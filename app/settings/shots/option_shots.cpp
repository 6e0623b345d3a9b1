// The settings screen as the side menu's "OptionNavigationController" and
// the temperature unit screen in shots: the settings screen on a
// phone (750×1334), on a notched phone (1125×2436) in portrait and in
// landscape, and the temperature unit with Fahrenheit marked.
#include <QApplication>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/settings/shots/settings_shots.h"
#include "app/settings/screens/zq_option_view_controller.h"
#include "app/settings/screens/zq_temperature_unit_view_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

struct OptionShotSize {
  QSize window;
  QSize mode;
  platform::ui::Orientation orientation;
};

// The screen in its own stack, on a screen of that mode; the metrics go
// back when the shot is gone.
QWidget *optionShot(const OptionShotSize &size, platform::ui::ViewController *screen) {
  platform::ui::ScreenMetrics::setModePixelSize(size.mode);
  platform::ui::ScreenMetrics::setStatusBarOrientation(size.orientation);
  auto *nav = new ZQBaseNavigationController;
  nav->resize(size.window);
  QObject::connect(nav, &QObject::destroyed, [] {
    platform::ui::ScreenMetrics::clearModePixelSize();
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

}  // namespace

void registerOptionShots() {
  using platform::ui::Orientation;
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const struct {
    const char *name;
    OptionShotSize size;
  } sizes[] = {
      {"", {{375, 667}, {750, 1334}, Orientation::Portrait}},
      {"-notched", {{375, 812}, {1125, 2436}, Orientation::Portrait}},
      {"-landscape", {{812, 375}, {1125, 2436}, Orientation::LandscapeRight}},
  };
  for (const auto &s : sizes) {
    const OptionShotSize size = s.size;
    ShotRegistry::add(Shot{std::string("settings.settings") + s.name,
                           [size] { return optionShot(size, new ZQOptionViewController); },
                           size.window});
    ShotRegistry::add(Shot{std::string("settings.temperature") + s.name,
                           [size] {
                             auto *unit = new ZQTemperatureUnitViewController;
                             QWidget *shot = optionShot(size, unit);
                             unit->currentSelectIndexPath = unit->lastSelectIndexPath = {0, 1};
                             unit->tableView->reloadData();
                             return shot;
                           },
                           size.window});
  }
}
