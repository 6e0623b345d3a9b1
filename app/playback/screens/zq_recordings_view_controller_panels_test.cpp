// The recordings screen's page playing and leaving: appearing asks the
// model to search and start the current page, each start the model reports
// starts the timers that follow playback, and leaving remembers the panes,
// stops their streams (but the one the segment screen takes over) and
// closes what the screen runs; the head bar's menu button opens the side
// menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "app/kit/ui/zq_base_navigation_controller.h"
#include "app/playback/screens/zq_recordings_view_test_support.h"
#include "platform/ui/side_menu_container.h"

namespace {

using recordings_view_test::RecordingsViewTest;

class RecordingsPagePlay : public RecordingsViewTest {
 protected:
  bool anyTimer() const {
    return screen_->timeLineTimer || screen_->playerTimer || screen_->proofreadTimer ||
           screen_->hideViewTimer || screen_->dragTimer;
  }
  // The model reports a start from one of its queues.
  void reportStart(const ZQRecordingsViewController::Pane &pane) {
    const auto block = model_->completion();
    ASSERT_TRUE(block);
    std::thread queue([&] { block(pane); });
    queue.join();
  }
};

TEST_F(RecordingsPagePlay, AppearingStartsThePageAndEachStartStartsTheTimers) {
  ZQRecordingsViewController &screen = makeScreen();
  const auto channels = lanChannels(2);
  for (size_t i = 0; i < 2; ++i) model_->bind(i, channels[i])->hasVideoData = true;
  model_->clearCalls();
  appear();
  EXPECT_EQ(model_->asked("startQuery"), std::vector<std::string>{"startQuery 0,1,2,3"});
  for (const auto &pane : model_->getRecordCellList()) {
    EXPECT_FALSE(pane->hasVideoData.load()) << "a page starts without pictures";
    EXPECT_FALSE(pane->delegate.expired());
  }
  EXPECT_TRUE(screen.playerTimer) << "a pane holds a channel: the render tick runs";
  EXPECT_FALSE(screen.proofreadTimer);
  EXPECT_FALSE(screen.timeLineTimer);

  const auto pane = model_->getRecordCellList()[1];
  pane->isPause = true;
  reportStart(pane);
  EXPECT_FALSE(screen.proofreadTimer) << "the start is taken up on the main queue";
  platform::mainQueue()->drain();
  EXPECT_TRUE(screen.proofreadTimer);
  EXPECT_TRUE(screen.timeLineTimer);
  EXPECT_FALSE(pane->isPause.load());

  // An empty page starts no render tick.
  disappear();
  makeScreen();
  appear();
  EXPECT_EQ(model_->asked("startQuery"), std::vector<std::string>{"startQuery 0,1,2,3"});
  EXPECT_FALSE(screen_->playerTimer);
}

TEST_F(RecordingsPagePlay, LeavingRemembersStopsAndClosesAllButTheSegmentScreensStream) {
  struct Case {
    bool toSegment;
    const char *stopped;
  } cases[] = {{false, "stopRecord 0,1,2,3"}, {true, "stopRecord 0,2,3"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.toSegment);
    makeScreen();
    const auto channels = lanChannels(2, c.toSegment ? 2 : 1);
    for (size_t i = 0; i < 2; ++i) model_->bind(i, channels[i]);
    ASSERT_TRUE(model_->selectRecordCellWithIndex(1));
    appear();
    reportStart(model_->getRecordCellList()[1]);
    platform::mainQueue()->drain();
    screen_->startHideViewTimer();
    ASSERT_TRUE(anyTimer());
    const auto panes = model_->getRecordCellList();
    panes[0]->isPlayAudio = true;
    panes[1]->channelInfo->setRecordStreamState(3);
    tool().startCountPlayTime();
    screen_->isEnterSectionVC = c.toSegment;
    model_->clearCalls();

    disappear();
    const auto calls = model_->calls();
    const auto favourites = std::find(calls.begin(), calls.end(), "favorites");
    const auto stop = std::find(calls.begin(), calls.end(), std::string(c.stopped));
    EXPECT_NE(favourites, calls.end());
    EXPECT_NE(stop, calls.end());
    EXPECT_LT(favourites, stop) << "remembered before the streams stop";
    EXPECT_FALSE(anyTimer());
    EXPECT_FALSE(tool().isCounting());
    EXPECT_FALSE(panes[0]->isPlayAudio.load());
    EXPECT_EQ(panes[1]->channelInfo->recordStreamState(), c.toSegment ? 0 : 3);

    // A start reported after the screen has left starts nothing.
    reportStart(panes[0]);
    platform::mainQueue()->drain();
    EXPECT_FALSE(anyTimer());
  }
}

TEST_F(RecordingsPagePlay, TheHeadBarsMenuButtonOpensTheSideMenu) {
  QWidget host;
  host.resize(390, 844);
  zqkit::setKeyWindow(&host);
  auto *container = new platform::ui::SideMenuContainer(&host);
  container->setMenuViewController(new platform::ui::ViewController);
  auto *section = new ZQBaseNavigationController;
  auto *screen = new ZQRecordingsViewController;
  section->pushViewController(screen, false);
  container->setContentViewController(section);
  screen->loadViewIfNeeded();
  ASSERT_FALSE(container->isMenuVisible());
  screen->onLeftNavButtonOnClick();
  EXPECT_TRUE(container->isMenuVisible());
  zqkit::setKeyWindow(nullptr);
}

}  // namespace
