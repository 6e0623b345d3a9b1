// The web page screens in the screen registry.
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_base_web_view_controller.h"
#include "app/shell/screens/zq_web_view_controller.h"
#include "platform/ui/registry.h"

void registerWebScreens() {
  // Registering builds no screen: the lambda captures nothing, and a controller exists only once
  // the factory is called, which hands back a raw pointer.
  platform::ui::ScreenRegistry::add("ZQBaseWebViewController",
                                    [] { return new ZQBaseWebViewController; });
  platform::ui::ScreenRegistry::add("ZQWebViewController", [] { return new ZQWebViewController; });
}
