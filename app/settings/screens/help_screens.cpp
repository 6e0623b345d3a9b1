/*
 * Ties each help-related screen name to a function that builds a fresh instance, so code that
 * opens one needs the name alone.
 */
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/settings/screens/settings_screens.h"
#include "app/settings/screens/zq_help_view_controller.h"
#include "app/settings/screens/zq_play_video_view_controller.h"
#include "app/settings/screens/zq_service_view_controller.h"
#include "platform/ui/registry.h"

void registerHelpScreens() {
  using platform::ui::ScreenRegistry;
  ScreenRegistry::add("HelpNavigationController", [] {
    auto *nav = new ZQBaseNavigationController;
    auto *help = new ZQHelpViewController;
    // This help page is made directly and not looked up by its name, so its identifier is set by
    // hand. The page goes in unanimated as the first of the stack, which gives the pages it pushes
    // later a controller to land on.
    help->setIdentifier("ZQHelpViewController");
    nav->pushViewController(help, false);
    return nav;
  });
  ScreenRegistry::add("ZQHelpViewController", [] { return new ZQHelpViewController; });
  ScreenRegistry::add("ZQFunctionIntroduceViewController",
                      [] { return new ZQFunctionIntroduceViewController; });
  ScreenRegistry::add("ZQServiceViewController", [] { return new ZQServiceViewController; });
  ScreenRegistry::add("ZQPlayVideoViewController", [] {
    return ZQPlayVideoViewController::initWithPresentationStyle(
        ZQPlayVideoPresentation::FullScreen);
  });
}
