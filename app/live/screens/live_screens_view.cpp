// The live view screen and the side menu's live section (its navigation
// stack, the screen at its root) under their routing identifiers.
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/live/screens/live_screens.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "platform/ui/registry.h"

void registerLiveViewScreens() {
  platform::ui::ScreenRegistry::add("ZQLiveViewController",
                                    [] { return new ZQLiveViewController; });
  platform::ui::ScreenRegistry::add("LiveNavigationController", [] {
    auto *nav = new ZQBaseNavigationController;
    auto *live = new ZQLiveViewController;
    live->setIdentifier("ZQLiveViewController");
    nav->pushViewController(live, false);
    return nav;
  });
}
