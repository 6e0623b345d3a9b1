// The cloud login and its sections in the screen registry: the account
// storyboard's login section and the cloud login's both open on it.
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
  for (const char *section : {"CloudLoginNavigationController", "LoginNavigationController"})
    platform::ui::ScreenRegistry::add(section, [] { return makeLoginSection(); });
}
