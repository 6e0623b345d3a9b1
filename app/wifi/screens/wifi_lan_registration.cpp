// The LAN search page and the finished page of the older flow under their
// identifiers.
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_add_device_view_controller.h"
#include "app/wifi/screens/zq_wifi_auto_search_dev_view_controller.h"
#include "platform/ui/registry.h"

void registerWifiLanScreens() {
  using platform::ui::ScreenRegistry;
  ScreenRegistry::add("ZQWiFiAutoSearchDevViewController",
                      [] { return new ZQWiFiAutoSearchDevViewController; });
  ScreenRegistry::add("ZQWifiAddDeviceViewController",
                      [] { return new ZQWifiAddDeviceViewController; });
}
