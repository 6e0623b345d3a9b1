// The newer flow's prepare, QR, help and question steps under their
// identifiers.
#include <memory>

#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_add_dev_prepare_view_controller.h"
#include "app/wifi/screens/zq_wifi_add_dev_step_view_controllers.h"
#include "app/wifi/zq_wifi_add_dev_model.h"
#include "platform/ui/registry.h"

void registerWifiSetupStepsScreens() {
  using platform::ui::ScreenRegistry;
  // The add-device menu opens the flow by this name: each opening starts a
  // fresh set-up record.
  ScreenRegistry::add("ZQWiFiAddDevPrepareViewController", [] {
    return new ZQWiFiAddDevPrepareViewController(std::make_shared<ZQWiFiAddDevModel>());
  });
  ScreenRegistry::add("ZQWiFiAddDevQRCodeViewController",
                      [] { return new ZQWiFiAddDevQRCodeViewController; });
  ScreenRegistry::add("ZQWiFiAddDevRecoverViewController",
                      [] { return new ZQWiFiAddDevRecoverViewController; });
  ScreenRegistry::add("ZQWiFiAddDevFindActcodeViewController",
                      [] { return new ZQWiFiAddDevFindActcodeViewController; });
  ScreenRegistry::add("ZQWiFiAddDevQuestionViewController",
                      [] { return new ZQWiFiAddDevQuestionViewController; });
}
