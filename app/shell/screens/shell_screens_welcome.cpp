// The welcome section's screens in the screen registry. Registration also
// hands the permission requests their alert and the consent's cancel the
// app's exit.
#include <QApplication>
#include <memory>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_permission_alert_presenter.h"
#include "app/shell/screens/zq_welcom_view_controller.h"
#include "app/shell/zq_permission_access.h"
#include "platform/ui/registry.h"

namespace {

// The welcome screen as the first one of its own navigation stack, so that later screens can be
// pushed over it.
ZQBaseNavigationController *makeWelcomeSection() {
  auto *nav = new ZQBaseNavigationController;
  auto *welcome = new ZQWelcomViewController;
  // Set by hand, since this instance is made directly and not through the registry entry of the
  // same name.
  welcome->setIdentifier("ZQWelcomViewController");
  nav->pushViewController(welcome, false);
  return nav;
}

}  // namespace

void registerWelcomeScreens() {
  platform::ui::ScreenRegistry::add("ZQWelcomViewController",
                                    [] { return new ZQWelcomViewController; });
  platform::ui::ScreenRegistry::add("welcomeLoginNavigationController",
                                    [] { return makeWelcomeSection(); });
  ZQPermissionAccess::setAlertPresenter(std::make_shared<ZQPermissionAlertWidgets>());
  // The key window is looked up when the exit runs, not here, where no window need exist yet. The
  // status reaches QApplication::exit(), which ends the running event loop with it.
  ZQVersionCheckUtil::setExitApplication([] {
    zqAnimatedExitApplication(zqkit::keyWindow(), [](int status) { QApplication::exit(status); });
  });
}
