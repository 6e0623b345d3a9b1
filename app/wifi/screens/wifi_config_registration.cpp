// The multicast configuration screen under its identifier.
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_configuration_view_controller.h"
#include "platform/ui/registry.h"

void registerWifiConfigScreens() {
  // The factory allocates a new screen, without a parent, on each call; no instance is shared
  // between openings.
  platform::ui::ScreenRegistry::add("ZQWiFiConfigurationViewController",
                                    [] { return new ZQWiFiConfigurationViewController; });
}
