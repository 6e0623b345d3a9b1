/*
 * Ends a set-up by moving the navigation stack: down past the add-device menu, or one page further
 * up for the new device; both do nothing on a null controller.
 */
#include "app/wifi/screens/zq_wifi_flow_end.h"

#include <QVariant>

#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/ui/navigation_controller.h"

void zqWiFiPopToBeforeAddMenu(platform::ui::NavigationController *nav) {
  if (!nav) return;
  const auto stack = nav->viewControllers();
  for (int i = 0; i < stack.size(); ++i) {
    if (stack[i]->identifier() != "ZQAddDeviceTypeChooseViewController") continue;
    // With the menu at index 2 this pops to index 1.
    nav->popToViewController(stack[i == 0 ? 0 : i - 1], true);
    return;
  }
  nav->popToRootViewControllerAnimated(true);
}

void zqWiFiPushDaylightSavingPage(platform::ui::NavigationController *nav,
                                  const std::shared_ptr<ZQDeviceInfoBean> &device) {
  if (!nav) return;
  platform::ui::ViewController *dst =
      ZQOpen(ZQDaylightSavingInput{ZQDaylightSavingOrigin::WiFiSetUp, device});
  // A null page leaves the stack as it was.
  if (dst) nav->pushViewController(dst, true);
}
