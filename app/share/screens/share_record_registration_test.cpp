// The records area's screens come real from the registry, the chooser also
// through its storyboard route.

#include <gtest/gtest.h>

#include <memory>

#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/share/screens/share_screens.h"
#include "platform/ui/registry.h"

namespace {

using ShareRecordRegistration = BaseScreensTest;

// Checks registry and storyboard separately: a screen created by the storyboard may still be a
// stub, so isStub() must deny it as well. The object name has to equal the identifier, which ties
// the created screen to its route.
TEST_F(ShareRecordRegistration, TheAreasScreensAreRealUnderTheirIdentifiers) {
  registerShareScreens();
  for (const char *identifier :
       {"ZQDeviceSharePasswordViewController", "ZQDeviceShareRecordViewController",
        "ZQShareChannelsChooseViewController"}) {
    EXPECT_TRUE(platform::ui::ScreenRegistry::contains(identifier)) << identifier;
    std::unique_ptr<platform::ui::ViewController> screen(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier));
    // Fatal, because the lines below dereference the screen.
    ASSERT_TRUE(screen) << identifier;
    EXPECT_FALSE(ZQStoryboard::isStub(screen.get())) << identifier;
    EXPECT_EQ(screen->objectName().toStdString(), identifier);
  }
}

}  // namespace
