// The settings screen as the side menu's "OptionNavigationController" and
// the temperature unit screen.
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/settings/screens/settings_screens.h"
#include "app/settings/screens/zq_option_view_controller.h"
#include "app/settings/screens/zq_temperature_unit_view_controller.h"
#include "platform/ui/registry.h"

void registerOptionScreens() {
  using platform::ui::ScreenRegistry;
  // The menu's entry wraps the settings screen in a navigation controller, so it arrives with a
  // stack of its own.
  ScreenRegistry::add("OptionNavigationController", [] {
    auto *nav = new ZQBaseNavigationController;
    nav->setIdentifier("OptionNavigationController");
    // Pushed before the controller is returned: the caller gets a stack that already holds its
    // first page, with no animation.
    nav->pushViewController(new ZQOptionViewController, false);
    return nav;
  });
  // The bare screen, without a stack around it.
  ScreenRegistry::add("ZQOptionViewController", [] { return new ZQOptionViewController; });
  ScreenRegistry::add("ZQTemperatureUnitViewController",
                      [] { return new ZQTemperatureUnitViewController; });
}
