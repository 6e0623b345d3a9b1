/*
 * Puts four set-up pages in the screen registry under fixed identifiers, each with a factory that
 * makes a new page on every call. No page is built while registering.
 */
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_choose_add_mode_view_controller.h"
#include "app/wifi/screens/zq_wifi_choose_add_type_view_controller.h"
#include "app/wifi/screens/zq_wifi_question_view_controller.h"
#include "app/wifi/screens/zq_wifi_setting_view_controller.h"
#include "platform/ui/registry.h"

void registerWifiPagesScreens() {
  using platform::ui::ScreenRegistry;
  // The older set-up's first page, reached from the newer one's prepare step.
  ScreenRegistry::add("ZQWiFiChooseAddModeViewController",
                      [] { return new ZQWiFiChooseAddModeViewController; });
  ScreenRegistry::add("ZQWiFiChooseAddTypeViewController",
                      [] { return new ZQWiFiChooseAddTypeViewController; });
  // The identifier follows the class name letter for letter: "Wifi" here, against "WiFi" in the
  // two above.
  ScreenRegistry::add("ZQWifiSettingViewController",
                      [] { return new ZQWifiSettingViewController; });
  ScreenRegistry::add("ZQWifiQuestionViewController",
                      [] { return new ZQWifiQuestionViewController; });
}
