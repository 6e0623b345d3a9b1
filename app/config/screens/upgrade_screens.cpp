// The upgrade screen under its identifier, and the prompts installed into
// the upgrade manager and the devices manager's upgrade hooks.
#include "app/config/screens/config_screens.h"
#include "app/config/screens/zq_upgrade_auto_search_prompts.h"
#include "app/config/screens/zq_upgrade_view_controller.h"
#include "app/devices/screens/zq_devices_manager_view_controller.h"
#include "platform/ui/registry.h"

void registerUpgradeScreens() {
  platform::ui::ScreenRegistry::add("ZQUpgradeViewController",
                                    [] { return new ZQUpgradeViewController; });
  ZQUpGardeManager::sharedInstance().setPrompts(ZQUpgradeAutoSearchPrompts::sharedInstance());
  ZQDevicesManagerViewController::setUpgradeHooks(
      {[] { ZQUpGardeManager::sharedInstance().checkUpgradingDevice(); },
       [] { ZQUpgradeAutoSearchPrompts::sharedInstance()->removeSuspendView(); }});
}
