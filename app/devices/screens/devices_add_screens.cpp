// The add menu and the manual add under their identifiers, and how these
// screens make the screens they open.
#include "app/devices/screens/devices_add_screens.h"

#include "app/devices/screens/zq_add_device_type_choose_view_controller.h"
#include "app/devices/screens/zq_add_device_view_controller.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"

platform::ui::ViewController *zqAddFirstScreenOf(const char *identifier) {
  platform::ui::ViewController *screen = ZQStoryboard::instantiateOrStandIn(identifier);
  auto *stack = dynamic_cast<platform::ui::NavigationController *>(screen);
  if (!stack || stack->viewControllers().isEmpty()) return screen;
  platform::ui::ViewController *first = stack->viewControllers().first();
  first->setParent(nullptr);  // out of the stack, which goes
  delete stack;
  return first;
}

void registerDevicesAddScreens() {
  platform::ui::ScreenRegistry::add("ZQAddDeviceTypeChooseViewController",
                                    [] { return new ZQAddDeviceTypeChooseViewController; });
  platform::ui::ScreenRegistry::add("ZQAddDeviceViewController",
                                    [] { return new ZQAddDeviceViewController; });
}
