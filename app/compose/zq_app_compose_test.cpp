// The composed program's screens: once every screens library has
// registered its own, each identifier of the storyboard table opens its
// screen, none the stand-in that names an identifier no library built.
#include "app/compose/zq_app_compose.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_storyboard_routes.h"
#include "platform/ui/navigation_controller.h"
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
    if (!screen || ZQStoryboard::isStub(screen.get())) {
      standIns.push_back(identifier);
      continue;
    }
    // A section's stack opens on its section's own first screen.
    if (identifier.ends_with("NavigationController")) {
      auto *nav = dynamic_cast<platform::ui::NavigationController *>(screen.get());
      if (!nav || !nav->topViewController() || ZQStoryboard::isStub(nav->topViewController()))
        standIns.push_back(identifier);
    }
  }
  EXPECT_EQ(standIns, std::vector<std::string>{}) << "of " << identifiers.size() << " identifiers";
}

// The scenes the table names apart from the screens they are: each opens
// that screen (a section's stack, on it).
TEST(AppCompose, ScenesOfAnotherNameOpenTheScreenTheyAre) {
  zqRegisterAppScreens(ZQAppOptions{});
  const struct {
    const char *identifier;
    const char *screen;
  } cases[] = {
      {"LoginNavigationController", "ZQCloudLoginViewController"},
      {"FindNewDeviceNavigationController", "ZQFindNewDeviceViewController"},
      {"VideoCameraListViewController", "ZQCameraListViewController"},
      {"ZQFaceScreenshotViewController", "ZQCameraViewController"},
      {"ZQalarmImageViewController", "ZQalarmImageController"},
  };
  for (const auto &c : cases) {
    std::unique_ptr<platform::ui::ViewController> made(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier(c.identifier));
    ASSERT_NE(made, nullptr) << c.identifier;
    const platform::ui::ViewController *screen = made.get();
    if (auto *nav = dynamic_cast<platform::ui::NavigationController *>(made.get()))
      screen = nav->topViewController();
    ASSERT_NE(screen, nullptr) << c.identifier;
    EXPECT_STREQ(screen->metaObject()->className(), c.screen) << c.identifier;
  }
}
