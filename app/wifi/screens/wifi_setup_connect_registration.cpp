// The newer flow's connect-to-access-point step under its identifier.
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_add_dev_connect_ap_view_controller.h"
#include "platform/ui/registry.h"

void registerWifiSetupConnectScreens() {
  platform::ui::ScreenRegistry::add(ZQWiFiAddDevConnectAPViewController::kIdentifier,
                                    [] { return new ZQWiFiAddDevConnectAPViewController; });
}
