/*
 * Sets up the kit's screen texts, then registers a factory that makes a new base select controller
 * on each call.
 */
#include "app/kit/screens/kit_screens.h"

#include "app/kit/screens/zq_base_select_view_controller.h"
#include "platform/ui/registry.h"

void registerKitScreens() {
  installScreenTextLocalisation();
  registerBaseScreens();
}

void registerBaseScreens() {
  platform::ui::ScreenRegistry::add("BaseSelectViewController",
                                    [] { return new ZQBaseSelectViewController; });
}
