// The root container and the side menu in the screen registry.
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_menu_view_controller.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "platform/ui/registry.h"

void registerRootScreens() {
  platform::ui::ScreenRegistry::add("MenuViewController", [] { return new ZQMenuViewController; });
  // The main storyboard's first screen: made, then awake.
  platform::ui::ScreenRegistry::add("ZQRootViewController", [] {
    auto *root = new ZQRootViewController;
    root->awakeFromNib();
    return root;
  });
}
