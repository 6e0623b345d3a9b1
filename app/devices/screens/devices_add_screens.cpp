// The add menu and the manual add under their identifiers.
#include "app/devices/screens/devices_add_screens.h"

#include "app/devices/screens/zq_add_device_type_choose_view_controller.h"
#include "app/devices/screens/zq_add_device_view_controller.h"
#include "platform/ui/registry.h"

// Ties two identifiers to factories. Each call of a factory makes a new controller, so no state is
// carried from one opening of the screen to the next.
void registerDevicesAddScreens() {
  platform::ui::ScreenRegistry::add("ZQAddDeviceTypeChooseViewController",
                                    [] { return new ZQAddDeviceTypeChooseViewController; });
  platform::ui::ScreenRegistry::add("ZQAddDeviceViewController",
                                    [] { return new ZQAddDeviceViewController; });
}
