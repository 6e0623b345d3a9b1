// The live screen's play-time limit on the test clock: the warning at 570 s
// counting down, the pause at 600 s that stops the page, the three answers,
// a pending cloud notice out of the way meanwhile; and the advertisement's
// jump to a web page.
#include <gtest/gtest.h>

#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_notice_alert_view.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_shell.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_spine_test_support.h"
#include "app/panes/screens/zq_play_time_alert_controller.h"
#include "app/live/zq_live_model.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"

namespace {

using live_spine_test::Cell;
using live_spine_test::Channels;
using live_spine_test::LiveSpineTest;

// Runs the live screen against a clock the tests move by hand, then reads the results from three
// places: the alert the screen presents, the start and stop counts in paths_, and the state of
// tool(). playing() comes first in the timing tests, because the count they measure begins with
// its streams; pendingNotice() has to run before it. From there advance() moves time and tap()
// answers whichever alert is up. The advertisement test bypasses this path and builds its own
// screen on a navigation stack.
class LivePlayTime : public LiveSpineTest {
 protected:
  // The screen on show with its page of four channels playing, the count
  // started by the first stream that opened.
  ZQLiveViewController &playing() {
    const Channels channels = loggedInChannels(4, nextRowid_++);
    ZQLiveViewController &screen =
        openScreen({600, 800}, [&](ZQLiveViewController &s) { s.setInitialList(channels); });
    appear();
    screen.liveModel->startCurrentPageCell();
    settle();
    for (const Cell &cell : screen.liveModel->getCurrentPageCellList()) {
      // Set by hand so that the cells look like playing ones; with isPlayAudio true here, finding
      // it false after the pause shows that the pause cleared it.
      cell->hasStreamData = true;  // pictures came
      cell->isPlayAudio = true;
    }
    // EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and this method must
    // return a reference.
    EXPECT_TRUE(tool().isCounting());
    return screen;
  }
  // Null when nothing is presented and also when the presented screen is of another type, so a
  // null result means no play-time alert, not an empty screen.
  ZQPlayTimeAlertController *shownAlert() const {
    return dynamic_cast<ZQPlayTimeAlertController *>(screen_->presentedViewController());
  }
  // Gives an empty string when no alert is up, so a text comparison fails instead of dereferencing
  // null.
  std::string shownMessage() const {
    ZQPlayTimeAlertController *a = shownAlert();
    return a ? a->messageLabel()->text().toStdString() : std::string();
  }
  // A failed ASSERT leaves only this method; the calling test carries on with the alert
  // unanswered.
  void tap(const std::string &title) {
    ZQPlayTimeAlertController *a = shownAlert();
    ASSERT_TRUE(a) << title;
    ASSERT_TRUE(a->actionButton(title)) << title;
    a->actionButton(title)->click();
    settle();
  }
  // A cloud notice that is pending while the screen plays.
  void pendingNotice() {
    setZQNoticeAlertPresenter([](const std::string &) {
      auto *notice = new ZQNoticeAlertView("公告", "维护通知", "我知道了", "");
      notice->showAlertView();
      return notice;
    });
    ZQNoticeCheckUtil::sharedInstance()->setNoticeOccurring(true);
  }
  // Goes up with each playing() call, so a test that builds two screens passes 1 and then 2 to
  // loggedInChannels().
  int32_t nextRowid_ = 1;
};

TEST_F(LivePlayTime, WarningAt570CountingDownThenThePausedPageAt600) {
  ZQLiveViewController &screen = playing();
  advance(569);
  EXPECT_EQ(shownAlert(), nullptr);
  advance(1);
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownMessage(), "长时间未操作，播放将暂停（30s）");
  EXPECT_TRUE(shownAlert()->actionButton("我知道了"));
  EXPECT_EQ(shownAlert()->messageLabel()->font().pixelSize(), 14);
  // At 571 s the message shows 600 - 571 = 29, and no stream has been stopped yet.
  advance(1);
  EXPECT_EQ(shownMessage(), "长时间未操作，播放将暂停（29s）");
  EXPECT_EQ(paths_.count("stop"), 0);

  // 571 + 29 = 600: the alert left unanswered gives way to the paused message, with one stop for
  // each of the four channels.
  advance(29);
  settle();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownMessage(), "长时间未操作，播放已暂停");
  EXPECT_TRUE(shownAlert()->actionButton("取消"));
  EXPECT_TRUE(shownAlert()->actionButton("继续播放"));
  EXPECT_EQ(paths_.count("stop"), 4);
  EXPECT_EQ(screen.liveModel->startLiveCellList.count(), 0);
  for (const Cell &cell : screen.liveModel->getCurrentPageCellList()) {
    EXPECT_TRUE(cell->isLongTimeNoTouch.load());
    EXPECT_FALSE(cell->isPlayAudio.load());
  }
  EXPECT_TRUE(tool().isPlayPaused());
}

TEST_F(LivePlayTime, GotItGivesAFullAllowanceBeforeTheNextWarning) {
  playing();
  advance(570);
  tap("我知道了");
  EXPECT_EQ(shownAlert(), nullptr);
  EXPECT_EQ(tool().limitTime, 600);
  // The answer at 570 s starts a new 600 s allowance, so the next warning is due 570 s later, 1140
  // s after the start.
  advance(569);
  EXPECT_EQ(shownAlert(), nullptr);
  advance(1);
  EXPECT_EQ(shownMessage(), "长时间未操作，播放将暂停（30s）");
}

TEST_F(LivePlayTime, ContinueResumesWithAFullAllowanceAndCancelLeavesThePageStopped) {
  struct Case {
    const char *answer;
    bool paused;
  };
  for (const Case &c : {Case{"继续播放", false}, Case{"取消", true}}) {
    ZQLiveViewController &screen = playing();
    advance(600);
    settle();
    // Taken after the pause, so the starts of this round's playing() and of earlier rounds are
    // already in the baseline.
    const int starts = paths_.count("start");
    tap(c.answer);
    EXPECT_EQ(shownAlert(), nullptr) << c.answer;
    EXPECT_EQ(tool().isPlayPaused(), c.paused) << c.answer;
    EXPECT_EQ(tool().limitTime, c.paused ? 0 : 600) << c.answer;
    // Asking the page to start: only a resumed screen's panes start again.
    screen.liveModel->startCurrentPageCell();
    settle();
    EXPECT_EQ(paths_.count("start"), c.paused ? starts : starts + 4) << c.answer;
    if (c.paused) {
      // A cancelled screen stays quiet: another full allowance brings up neither a warning nor a
      // second pause.
      advance(600);
      EXPECT_EQ(shownAlert(), nullptr);
    }
    // Clears the state this answer left in tool() before the next round calls playing().
    tool().resetTime();
  }
}

TEST_F(LivePlayTime, APendingNoticeStepsAsideWhileAnAlertIsUp) {
  pendingNotice();
  ZQLiveViewController &screen = playing();
  ASSERT_TRUE(screen.launchPanel().isNoticeCheck);
  ASSERT_TRUE(screen.launchPanel().alert);
  EXPECT_FALSE(screen.launchPanel().alert->isHidden());
  advance(570);
  EXPECT_TRUE(screen.launchPanel().alert->isHidden());
  tap("我知道了");
  EXPECT_FALSE(screen.launchPanel().alert->isHidden());
  // Passes the new warning at 570 s without answering it, so the notice has to be hidden still
  // when the pause arrives.
  advance(600);
  settle();
  EXPECT_TRUE(screen.launchPanel().alert->isHidden());
  tap("继续播放");
  EXPECT_FALSE(screen.launchPanel().alert->isHidden());
}

TEST_F(LivePlayTime, AnAlertFromAnEarlierVisitGoesWhenTheScreenAppears) {
  playing();
  advance(570);
  ASSERT_TRUE(shownAlert());
  // The alert is left unanswered on purpose; only the disappear and appear pair can account for
  // its going.
  disappear();
  appear();
  settle();
  EXPECT_EQ(shownAlert(), nullptr);
}

TEST_F(LivePlayTime, TheAdvertisementOpensOnlyHttpsPagesOnTheStack) {
  platform::ui::ScreenRegistry::add("ZQWebViewController",
                                    [] { return new ZQStubViewController("ZQWebViewController"); });
  ZQADView advertisement;
  // Registered before advertisementJumpWebView(), which is expected to fill in this view's
  // clickImg.
  ZQADView::setLaunchADView(&advertisement);
  platform::ui::NavigationController nav;
  nav.resize(390, 844);
  zqkit::setKeyWindow(&nav);
  auto *screen = new ZQLiveViewController;
  nav.pushViewController(screen, false);
  screen->loadViewIfNeeded();
  screen->playTimePanel().advertisementJumpWebView();
  ASSERT_TRUE(advertisement.clickImg);

  for (const char *refused :
       {"", "http://ads.example.com/p", "javascript:alert(1)", "file:///etc/passwd"}) {
    advertisement.clickImg(refused, "广告");
    EXPECT_EQ(nav.topViewController(), screen) << refused;
  }
  // The upper-case scheme checks that the match ignores case, and that the address reaches the
  // page's input unchanged rather than in lower case.
  advertisement.clickImg("HTTPS://ads.example.com/p?id=3", "新品");
  platform::ui::ViewController *page = nav.topViewController();
  ASSERT_NE(page, screen);
  EXPECT_EQ(page->identifier(), "ZQWebViewController");
  const ZQWebViewInput *input = zqInputOf<ZQWebViewInput>(page);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->url, "HTTPS://ads.example.com/p?id=3");
  EXPECT_EQ(input->title, "新品");
}

}  // namespace
