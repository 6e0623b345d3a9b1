// The channel picker of live view and playback under its routing
// identifier.
#include "app/pickers/screens/devices_pickers_screens.h"
#include "app/pickers/screens/zq_live_camera_list_view_controller.h"
#include "platform/ui/registry.h"

void registerDevicesPickerScreens() {
  platform::ui::ScreenRegistry::add("ZQLiveCameraListViewController",
                                    [] { return new ZQLiveCameraListViewController; });
}
