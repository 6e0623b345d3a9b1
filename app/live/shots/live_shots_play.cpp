// The render loop's shots: the no-device prompt over the live screen
// ("live.no_device").
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "platform/ui/registry.h"

namespace {

QWidget *playNoDeviceShot() {
  auto *screen = new ZQLiveViewController;
  screen->resize(platform::ui::kDefaultWindowSize);
  zqkit::setKeyWindow(screen);
  screen->loadViewIfNeeded();
  screen->launchPanel().showDeviceAlertView();
  // Put up at once: no notice or policy page holds it back here.
  if (ZQCustomAlertView *alert = screen->launchPanel().deviceAlertView) {
    alert->setGeometry(screen->rect());
    alert->show();
    alert->raise();
  }
  zqkit::setKeyWindow(nullptr);
  return screen;
}

}  // namespace

void registerLivePlayShots() {
  platform::ui::ShotRegistry::add(platform::ui::Shot{"live.no_device", playNoDeviceShot});
}
