// The cloud login and its section in the screen registry.
#include "app/account/screens/account_login_screens.h"
#include "app/account/screens/zq_cloud_login_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"

namespace {

ZQBaseNavigationController *makeLoginSection() {
  auto *nav = new ZQBaseNavigationController;
  auto *login = new ZQCloudLoginViewController;
  login->setIdentifier("CloudLoginViewController");
  nav->pushViewController(login, false);
  return nav;
}

}  // namespace

void registerLoginScreens() {
  platform::ui::ScreenRegistry::add("CloudLoginViewController",
                                    [] { return new ZQCloudLoginViewController; });
  platform::ui::ScreenRegistry::add("CloudLoginNavigationController",
                                    [] { return makeLoginSection(); });
}
