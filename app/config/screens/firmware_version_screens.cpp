// The firmware version page and the channel version list under their
// identifiers.
#include "app/config/screens/config_screens.h"
#include "app/config/screens/zq_upgrade_channel_version_view_controller.h"
#include "app/config/screens/zq_upgrade_version_view_controller.h"
#include "platform/ui/registry.h"

void registerFirmwareVersionScreens() {
  platform::ui::ScreenRegistry::add("ZQUpgradeVersionViewController",
                                    [] { return new ZQUpgradeVersionViewController; });
  platform::ui::ScreenRegistry::add("ZQUpgradeChannelVersionViewController",
                                    [] { return new ZQUpgradeChannelVersionViewController; });
}
