// The devices manager under its identifiers: the screen, and the side
// menu's section with the screen at its root.
#include "app/devices/screens/devices_manager_screens.h"
#include "app/devices/screens/zq_devices_manager_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"

void registerDevicesManagerScreens() {
  platform::ui::ScreenRegistry::add("ZQDevicesManagerViewController",
                                    [] { return new ZQDevicesManagerViewController; });
  platform::ui::ScreenRegistry::add("DevicesManagerNavigationController", [] {
    auto *nav = new ZQBaseNavigationController;
    auto *manager = new ZQDevicesManagerViewController;
    manager->setIdentifier("ZQDevicesManagerViewController");
    nav->pushViewController(manager, false);
    return nav;
  });
}
