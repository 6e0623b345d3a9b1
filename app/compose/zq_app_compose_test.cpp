// The composed program's screens: once every screens library has
// registered its own, each identifier of the storyboard table opens its
// screen, none the stand-in that names an identifier no library built,
// but for the table's few scenes that nothing in the app opens: a list
// that may only shrink.
#include "app/compose/zq_app_compose.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_storyboard_routes.h"
#include "platform/ui/registry.h"

TEST(AppCompose, EveryIdentifierOfTheStoryboardTableOpensItsScreen) {
  zqRegisterAppScreens(ZQAppOptions{});
  std::vector<std::string> standIns;
  const std::vector<std::string> identifiers = ZQStoryboardRoutes::identifiers();
  ASSERT_FALSE(identifiers.empty());
  for (const std::string &identifier : identifiers) {
    if (!platform::ui::ScreenRegistry::contains(identifier)) {
      standIns.push_back(identifier);
      continue;
    }
    std::unique_ptr<platform::ui::ViewController> screen(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier));
    if (!screen || ZQStoryboard::isStub(screen.get())) standIns.push_back(identifier);
  }
  // Scenes of the table no code of the app opens (no screen, menu or
  // hand-off names them): nothing reaches their stand-ins.
  const std::vector<std::string> neverOpened = {
      "LoginNavigationController",    "VideoCameraListViewController",
      "ZQAlarmSettingViewController", "ZQFaceScreenshotViewController",
      "ZQalarmImageViewController",   "FindNewDeviceNavigationController",
  };
  EXPECT_EQ(standIns, neverOpened) << "of " << identifiers.size() << " identifiers";
}
