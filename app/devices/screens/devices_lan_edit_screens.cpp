// The LAN-device edit screen under its identifier.
#include "app/devices/screens/devices_lan_edit_screens.h"
#include "app/devices/screens/zq_modify_local_device_view_controller.h"
#include "platform/ui/registry.h"

// Registers a single factory that builds a new edit controller on each call, under the string used
// to look it up.
void registerDevicesLanEditScreens() {
  platform::ui::ScreenRegistry::add("ZQModifyLocalDeviceViewController",
                                    [] { return new ZQModifyLocalDeviceViewController; });
}
