// The new-device prompt over the device list, as a launch search that found
// a recorder brings it up.
#include "app/devices/screens/zq_launch_search_prompt.h"
#include "app/devices/shots/devices_shots.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/ui/registry.h"

namespace {

QWidget *launchPromptShot() {
  // Static so that the prompt outlives this call: the window becomes parent of the alert view, not
  // of the prompt behind it. Building the shot again replaces the earlier prompt.
  static std::shared_ptr<ZQLaunchSearchPrompt> prompt;
  auto *nav = new ZQBaseNavigationController;
  nav->resize(platform::ui::kDefaultWindowSize);
  nav->pushViewController(
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQDevicesManagerViewController"),
      false);
  // The prompt gets a new search object, which nothing here starts.
  prompt = std::make_shared<ZQLaunchSearchPrompt>(std::make_shared<ZQLaunchDeviceSearch>());
  ZQCustomAlertView *alert = prompt->alertView();
  // setParent() hides a widget, so show() has to follow; raise() then puts the alert above the
  // pushed screen.
  alert->setParent(nav);
  alert->setGeometry(nav->rect());
  alert->show();
  alert->raise();
  return nav;
}

}  // namespace

void registerLaunchSearchPromptShots() {
  platform::ui::ShotRegistry::add(
      {"devices.launch-search.prompt", [] { return launchPromptShot(); }});
}
