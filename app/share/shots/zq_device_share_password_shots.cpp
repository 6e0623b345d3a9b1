// The share password screen as the user meets it: empty, typed and hidden,
// shown as text, and waiting for the cloud with OK off, on a phone, a
// notched phone and a large tablet, upright and turned.

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/share/shots/share_shots.h"
#include "app/share/screens/zq_device_share_password_view_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// Each state after Empty has the password typed in; Shown and Requesting then add one click, on
// the show button or on OK.
enum class SharePasswordShotState { Empty, Hidden, Shown, Requesting };

// Builds one password screen of the given size and returns its navigation controller, still alive,
// to the caller. The metrics and the send replacement are shared by all screens, so they are set
// before the screen is built and put back before returning.
QWidget *sharePasswordShot(QSize points, QSize mode, SharePasswordShotState state) {
  const bool land = points.width() > points.height();
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(land ? Orientation::LandscapeRight
                                              : Orientation::Portrait);
  if (state == SharePasswordShotState::Requesting)
    ZQDeviceSharePasswordViewController::setSendForTests(
        [](const std::string &, const std::string &, auto, auto) {});
  auto *nav = new ZQBaseNavigationController;
  nav->resize(points);
  auto *root = new ZQBaseViewController;
  nav->pushViewController(root, false);
  auto *screen = new ZQDeviceSharePasswordViewController;
  screen->setSendQrid("Ab3dE5gH");
  nav->pushViewController(screen, false);
  // The field and buttons are used below, before nav is shown, so the view has to be loaded here.
  screen->loadViewIfNeeded();
  if (state != SharePasswordShotState::Empty) screen->passwordField->setText("share-Pass-7");
  if (state == SharePasswordShotState::Shown) screen->showButton->click();
  if (state == SharePasswordShotState::Requesting) screen->okButton->click();
  nav->show();
  // Lets layout and painting run while the metrics still describe this device; they are cleared
  // right after.
  platform::ui::pumpFor(0.1);
  ZQDeviceSharePasswordViewController::setSendForTests(nullptr);
  ScreenMetrics::setStatusBarOrientation(std::nullopt);
  ScreenMetrics::clearModePixelSize();
  return nav;
}

void addSharePasswordShot(const char *name, QSize points, QSize mode,
                          SharePasswordShotState state) {
  // Only stores the recipe: the screen is built when the lambda runs, from its own copies of the
  // size, mode and state.
  platform::ui::ShotRegistry::add(
      {name, [=] { return sharePasswordShot(points, mode, state); }, points});
}

}  // namespace

void registerSharePasswordShots() {
  using S = SharePasswordShotState;
  // The mode size stays upright even for a turned shot: {667, 375} also goes with {750, 1334}, and
  // the orientation comes from the points alone.
  addSharePasswordShot("share.password-empty", {375, 667}, {750, 1334}, S::Empty);
  addSharePasswordShot("share.password-empty-landscape", {667, 375}, {750, 1334}, S::Empty);
  addSharePasswordShot("share.password-hidden-notched", {390, 844}, {1170, 2532}, S::Hidden);
  addSharePasswordShot("share.password-shown-notched-landscape", {844, 390}, {1170, 2532},
                       S::Shown);
  addSharePasswordShot("share.password-requesting-tablet", {1024, 1366}, {2048, 2732},
                       S::Requesting);
  addSharePasswordShot("share.password-hidden-tablet-landscape", {1366, 1024}, {2048, 2732},
                       S::Hidden);
}
