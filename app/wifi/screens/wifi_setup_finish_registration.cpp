// The newer flow's finish step under its identifier.
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_add_dev_finished_view_controller.h"
#include "platform/ui/registry.h"

void registerWifiSetupFinishScreens() { registerWifiAddDevFinishedScreen(); }
