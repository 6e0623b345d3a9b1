// The about page under its storyboard identifier.
#include "app/settings/screens/settings_screens.h"
#include "app/settings/screens/zq_about_view_controller.h"
#include "platform/ui/registry.h"

void registerAboutScreens() {
  platform::ui::ScreenRegistry::add("ZQAboutViewController",
                                    [] { return new ZQAboutViewController; });
}
