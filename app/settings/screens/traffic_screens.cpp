#include "app/settings/screens/settings_screens.h"
#include "app/settings/screens/zq_traffic_statistics_view_controller.h"
#include "platform/ui/registry.h"

// The settings screen's traffic row opens it by its class name.
void registerTrafficScreens() {
  platform::ui::ScreenRegistry::add("ZQTrafficStatisticsViewController",
                                    [] { return new ZQTrafficStatisticsViewController; });
}
