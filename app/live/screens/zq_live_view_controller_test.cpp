#include "app/panes/zq_video_screen_modes.h"
#include "app/live/screens/zq_live_view_controller.h"

#include <gtest/gtest.h>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/live/screens/live_screens.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

using live_view_test::Channels;
using live_view_test::LiveViewTest;

TEST_F(LiveViewTest, TheShellsStubGivesWayToTheScreen) {
  // The real screens for this test only: other sections' tests open the
  // live section's stand-in.
  const platform::ui::ScreenRegistry::Scoped registrations;
  registerKitScreens();
  registerLiveScreens();
  std::unique_ptr<platform::ui::ViewController> screen(
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQLiveViewController"));
  ASSERT_TRUE(screen);
  EXPECT_FALSE(ZQStoryboard::isStub(screen.get()));
  EXPECT_TRUE(dynamic_cast<ZQLiveViewController *>(screen.get()));
  // The side menu's live section: a stack with the screen at its root.
  std::unique_ptr<platform::ui::ViewController> section(
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("LiveNavigationController"));
  auto *nav = dynamic_cast<ZQBaseNavigationController *>(section.get());
  ASSERT_TRUE(nav);
  ASSERT_EQ(nav->viewControllers().size(), 1);
  EXPECT_TRUE(dynamic_cast<ZQLiveViewController *>(nav->topViewController()));
}

TEST_F(LiveViewTest, ATallWindowOpensOnSixPanesOfTheInitialChannels) {
  const Channels channels = lanChannels(4);
  ZQLiveViewController &screen =
      makeScreen({390, 844}, [&](ZQLiveViewController &s) { s.setInitialList(channels); });
  EXPECT_EQ(screen.screenState().paneCount(), 6u);
  ASSERT_TRUE(screen.liveModel);
  EXPECT_EQ(screen.liveModel->getStuffCellNum(), 4);
  EXPECT_EQ(screen.layoutPanel().collectionView->visibleCells().size(), 6u);
}

// A window that is wider than high from the start: the screen opens in
// landscape with the six panes of a long screen, three by two.
TEST_F(LiveViewTest, AWideWindowOpensInLandscapeOnThreeByTwo) {
  const Channels channels = lanChannels(4);
  ZQLiveViewController &screen =
      makeScreen({844, 390}, [&](ZQLiveViewController &s) { s.setInitialList(channels); });
  window_->show();
  platform::ui::pumpFor(0.1);
  EXPECT_TRUE(zqVideoLandScreen());
  EXPECT_EQ(screen.screenState().paneCount(), 6u);
  const auto cells = screen.layoutPanel().collectionView->visibleCells();
  ASSERT_EQ(cells.size(), 6u);
  for (ZQLiveCollectionViewCell *cell : cells) {
    EXPECT_EQ(cell->width(), 844 / 3) << cell->geometry().x();
    EXPECT_EQ(cell->height(), 390 / 2);
  }
}

}  // namespace
