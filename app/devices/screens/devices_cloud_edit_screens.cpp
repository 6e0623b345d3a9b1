// The cloud-device edit and the password recovery's result page under
// their identifiers.
#include "app/devices/screens/devices_cloud_edit_screens.h"
#include "app/devices/screens/zq_modify_cloud_device_view_controller.h"
#include "app/devices/screens/zq_show_result_view_controller.h"
#include "platform/ui/registry.h"

void registerDevicesCloudEditScreens() {
  platform::ui::ScreenRegistry::add("ZQModifyCloudDeviceViewController",
                                    [] { return new ZQModifyCloudDeviceViewController; });
  registerShowResultScreen();
}
