// The daylight-saving page under its identifier.
#include "app/config/screens/config_screens.h"
#include "app/config/screens/zq_daylight_saving_time_view_controller.h"
#include "platform/ui/registry.h"

void registerDaylightSavingScreens() {
  platform::ui::ScreenRegistry::add("ZQDaylightSavingTimeViewController",
                                    [] { return new ZQDaylightSavingTimeViewController; });
}
