#include "app/playback/recordings/zq_recordings_view_controller.h"

#include <gtest/gtest.h>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/playback/recordings/recordings_screens.h"
#include "app/playback/recordings/zq_recordings_view_test_support.h"
#include "platform/ui/registry.h"

namespace {

using recordings_view_test::RecordingsViewTest;

TEST_F(RecordingsViewTest, TheShellsStubsGiveWayToTheScreen) {
  // The real screens for this test only: other tests open the stand-ins.
  const platform::ui::ScreenRegistry::Scoped registrations;
  registerKitScreens();
  registerRecordingsScreens();
  std::unique_ptr<platform::ui::ViewController> screen(
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQRecordingsViewController"));
  ASSERT_TRUE(screen);
  EXPECT_FALSE(ZQStoryboard::isStub(screen.get()));
  EXPECT_TRUE(dynamic_cast<ZQRecordingsViewController *>(screen.get()));
  // The side menu's recordings section: a stack with the screen at its root.
  std::unique_ptr<platform::ui::ViewController> section(
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("RecordingsNavigationController"));
  auto *nav = dynamic_cast<ZQBaseNavigationController *>(section.get());
  ASSERT_TRUE(nav);
  ASSERT_EQ(nav->viewControllers().size(), 1);
  EXPECT_TRUE(dynamic_cast<ZQRecordingsViewController *>(nav->topViewController()));
}

// The screen loads in either shape of window and lays itself out for it.
TEST_F(RecordingsViewTest, TheScreenLoadsInPortraitAndLandscape) {
  struct Case {
    QSize size;
    bool land;
  };
  for (const Case &c : {Case{{390, 844}, false}, Case{{844, 390}, true}}) {
    ZQRecordingsViewController &screen = makeScreen(c.size);
    EXPECT_TRUE(screen.isViewLoaded());
    EXPECT_EQ(zqVideoLandScreen(), c.land) << c.size.width();
    EXPECT_EQ(screen.screenState.paneCount(), 4u);
    EXPECT_EQ(screen.timeLinePanel.halfScreenWidthOfTime, 7200);
    ASSERT_TRUE(screen.tools());
    EXPECT_EQ(screen.tools()->delegate, &screen.toolButtons);
    EXPECT_EQ(screen.bars.middleView()->isHidden(), c.land);
    EXPECT_EQ(screen.bars.leftToolView()->isHidden(), !c.land);
  }
}

}  // namespace
