// The screens that add found LAN devices, by identifier, and the section
// with the new-device screen at its root.
#include "app/devices/screens/devices_add_batch_screens.h"
#include "app/devices/screens/zq_auto_search_device_view_controller.h"
#include "app/devices/screens/zq_device_account_view_controller.h"
#include "app/devices/screens/zq_find_new_device_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"

// Maps each identifier to a factory, a lambda without captures that makes a new controller on
// every call.
void registerDevicesAddBatchScreens() {
  using platform::ui::ScreenRegistry;
  ScreenRegistry::add("ZQAutoSearchDeviceViewController",
                      [] { return new ZQAutoSearchDeviceViewController; });
  ScreenRegistry::add("ZQFindNewDeviceViewController",
                      [] { return new ZQFindNewDeviceViewController; });
  // Offers the new-device screen as a section of its own. The root is pushed before the navigation
  // controller is returned, so the caller receives a section that already has its first screen.
  // That screen is created directly and does not depend on the entry above.
  ScreenRegistry::add("FindNewDeviceNavigationController", [] {
    auto *nav = new ZQBaseNavigationController;
    nav->pushViewController(new ZQFindNewDeviceViewController, false);
    return nav;
  });
  ScreenRegistry::add("ZQDeviceAccountViewController",
                      [] { return new ZQDeviceAccountViewController; });
}
