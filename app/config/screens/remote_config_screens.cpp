// The remote configuration screens and their section under their
// identifiers, and the live screen's opener of a device's own configuration.
#include "app/config/screens/config_screens.h"
#include "app/config/screens/zq_device_or_channel_config_view_controller.h"
#include "app/config/screens/zq_record_plan_view_controller.h"
#include "app/config/screens/zq_remote_config_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "platform/ui/registry.h"

void registerRemoteConfigScreens() {
  using platform::ui::ScreenRegistry;
  ScreenRegistry::add("RemoteConfigNavigationController", [] {
    auto *nav = new ZQBaseNavigationController;
    auto *entry = new ZQRemoteConfigViewController;
    entry->setIdentifier("ZQRemoteConfigViewController");
    nav->pushViewController(entry, false);
    return nav;
  });
  ScreenRegistry::add("ZQRemoteConfigViewController",
                      [] { return new ZQRemoteConfigViewController; });
  ScreenRegistry::add("ZQDeviceOrChannelConfigViewController",
                      [] { return new ZQDeviceOrChannelConfigViewController; });
  ScreenRegistry::add("ZQRecordPlanViewController", [] { return new ZQRecordPlanViewController; });
  ZQLiveViewController::setNativeRemoteConfigOpener(
      [](platform::ui::ViewController *from, const ZQLiveViewController::Device &device,
         const ZQLiveViewController::Channel &channel, bool isNVRChannel) {
        ZQRemoteConfigViewController::pushNativeConfiguration(from, device, channel, isNVRChannel);
      });
}
