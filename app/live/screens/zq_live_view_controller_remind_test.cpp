// The stutter remind bar on a manual clock: when it shows and hides, the
// advice it gives per device kind and stream, where it sits; and alerts
// held back behind a cloud notice.
#include <gtest/gtest.h>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notice_check_util.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/zq_launch_checks.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_spine_test_support.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/application.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

using live_view_test::Cell;
using live_view_test::Cells;
using live_view_test::Channel;
using live_view_test::Channels;
using live_view_test::Device;

// Checks the stutter advice and the held-back alerts by moving time and closing notices by hand.
// The remind tests build a screen with playing(), step the manual clock with seconds(), and read
// the bar through shown() and its label. The alert tests set the notice flags, then run the stored
// callbacks that a closing notice would run. Clock, channel manager, notice state and storage are
// shared by the whole process, so SetUp puts them in a known state and TearDown undoes what would
// reach into the next test.
const char *const kFluent = "视频卡顿，建议切换为流畅模式。";
const char *const kNetwork = "视频卡顿，请检查网络。";

class LiveRemind : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    // From here time moves by seconds() alone, so the waits of minutes below take no real time and
    // come out the same on each run.
    platform::Clock::install(clock_);
    channels_.setChannelInfoList({});
    ZQChannelInfoManger::setShareInstance(&channels_);
    platform::Application::shared().reset();
    ZQNoticeCheckUtil::reset();
    ZQPublicUtil::storage().isShowPrivacyPolicy = false;
    ZQPublicUtil::storage().isShowPrivacyPolicyBlock = nullptr;
  }
  void TearDown() override {
    // The base goes first, while the manual clock and the channel manager are still in place for
    // whatever it ends.
    LiveViewTest::TearDown();
    ZQNoticeCheckUtil::reset();
    ZQPublicUtil::storage().isShowPrivacyPolicyBlock = nullptr;
    // channels_ is a member of this fixture; left installed, the shared instance would point to a
    // destroyed object.
    ZQChannelInfoManger::setShareInstance(nullptr);
    platform::Clock::install(nullptr);
    platform::Application::shared().reset();
  }

  // A screen of `panes` panes playing `count` online channels of `device`.
  ZQLiveViewController &playing(uint64_t panes, int count, Device device, int32_t firstIndex = 1,
                                QSize size = {600, 800}) {
    device->setUserId(5);
    Channels list;
    for (int i = 0; i < count; ++i) {
      auto c = channel(device->deviceId(), firstIndex + i);
      c->channelDetailInfo()->setStatusCode(1);
      list.push_back(c);
    }
    channels_.addChannelInfoList(list);
    ZQLiveViewController &screen = makeScreen(size);
    // Replaces the screen's model with one of the wanted number of panes. This has to precede
    // adding the channels, which would otherwise land in the model being dropped.
    screen.liveModel = zq_live::ZQLiveModel::initWithScreenModel(static_cast<int32_t>(panes));
    screen.liveModel->addLiveCellListWithChannelInfoList(list, false);
    screen.screenState().setPaneCount(panes);
    // Previous and current count are made equal, so the screen does not start out with a change of
    // layout between them.
    screen.screenState().setPreviousPaneCount(screen.screenState().paneCount());
    screen.reloadAllView();
    // Stubbed before playback starts, so no pane gets a diagnosis text from a real stream.
    screen.renderPanel().streamDiagnosisForTests = [](const Cell &) { return std::string(); };
    screen.pagePanel().playCurrentPage();
    // Runs what the start of playback queued, so a test gets the screen with that work done.
    platform::mainQueue()->drain();
    return screen;
  }
  Cells page() { return screen_->liveModel->getCachePageCellList(); }
  // Moves the clock and the main queue together, so delayed work that falls due within the step
  // runs during the call.
  void seconds(double s) { platform::mainQueue()->advanceClock(*clock_, s); }
  // The bar is not built until it is first shown, so a null view counts as not shown.
  bool shown() const {
    return screen_->remindPanel().remindView && !screen_->remindPanel().remindView->isHidden();
  }
  // The expected text goes through the localizer like the label's, so the comparison does not
  // depend on the language in use.
  static QString text(const char *key) {
    return QString::fromStdString(platform::Localizer::localizedString(key));
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  ZQChannelInfoManger channels_;
};

TEST_F(LiveRemind, AStalledPaneShowsTheBarAtMostOnceInThreeMinutes) {
  ZQLiveViewController &screen = playing(4, 2, addLanDevice(1));
  const Cells panes = page();
  panes[0]->isPlaying = true;
  EXPECT_FALSE(screen.remindPanel().remindView);
  // The score falls by two a second from 8: at 4 s the first stall.
  seconds(3.5);
  EXPECT_FALSE(shown());
  seconds(1);
  // 4.5 s in. The score of 8 reached 0 at 4 s, so the bar has been up for half a second and is due
  // to hide at 14 s.
  ASSERT_TRUE(shown());
  // Ten seconds on it hides.
  seconds(9);
  EXPECT_TRUE(shown());
  const int64_t asked = screen.renderPanel().stallRemindersAsked;
  EXPECT_GT(asked, 1);  // asked on, while it showed
  // From 13.5 s to 14.5 s, across the hide at 14 s.
  seconds(1);
  EXPECT_FALSE(shown());
  // The pane keeps stalling: asked again within seconds, shown not before
  // three minutes have passed since the hide.
  seconds(6);
  EXPECT_GT(screen.renderPanel().stallRemindersAsked, asked);
  EXPECT_FALSE(shown());
  // Now at 114.5 s, about 100 s after the hide. The direct call shows that the wait holds for
  // whoever asks, not just for the stalling pane.
  seconds(94);
  screen.remindPanel().showRemindView();
  EXPECT_FALSE(shown());
  // Now at 195.5 s, past the 194 s at which the three minutes since the hide are over.
  seconds(81);
  screen.remindPanel().showRemindView();
  EXPECT_TRUE(shown());
}

TEST_F(LiveRemind, AnEarlierHideRestartsTheWaitAndTheLateOneToo) {
  ZQLiveViewController &screen = playing(4, 2, addLanDevice(1));
  screen.remindPanel().showRemindView();
  ASSERT_TRUE(shown());
  seconds(5);
  // A page change hides it, and every pane of the page scores 8 again.
  for (const Cell &pane : page()) pane->frameCount = 0;
  screen.remindPanel().hideRemindView();
  for (const Cell &pane : page()) EXPECT_EQ(pane->frameCount.load(), 8);
  seconds(5);  // the delayed hide: the wait counts from here
  // Now at 189.5 s. Counted from the early hide at 5 s the wait would have ended at 185 s, so a
  // bar still refused here shows that the delayed hide at 10 s started it again. One second more
  // passes 190 s and the bar may show.
  seconds(179.5);
  screen.remindPanel().showRemindView();
  EXPECT_FALSE(shown());
  seconds(1);
  screen.remindPanel().showRemindView();
  EXPECT_TRUE(shown());
}

TEST_F(LiveRemind, TheAdviceFollowsTheDeviceKindAndTheRunningStream) {
  struct Case {
    const char *name;
    const char *sdk;
    bool demo, cdn;
    // running is handed to the preview info as it stands. The limit for the fluent advice differs
    // by kind: for SDK3 a 2 already gives the network advice, for the older kind 3 does. On
    // channel 4 of the content-network demo 1 still gives the fluent advice and 2 does not.
    int32_t channelIndex, running;
    bool isPlaying;
    const char *key;
  } cases[] = {
      {"SDK3 main", "SDK3", false, false, 1, 1, true, kFluent},
      {"SDK3 sub", "SDK3", false, false, 1, 2, true, kNetwork},
      {"SDK3 none yet", "SDK3", false, false, 1, 0, true, kFluent},
      {"older main", "SDK2", false, false, 1, 1, true, kFluent},
      {"older sub", "SDK2", false, false, 1, 2, true, kFluent},
      {"older third", "SDK2", false, false, 1, 3, true, kNetwork},
      {"not playing", "SDK2", false, false, 1, 1, false, kNetwork},
      {"content-network demo", "SDK2", true, true, 1, 1, true, kNetwork},
      {"content-network demo ch 4, sub", "SDK2", true, true, 4, 1, true, kFluent},
      {"content-network demo ch 4, third", "SDK2", true, true, 4, 2, true, kNetwork},
      {"plain demo", "SDK2", true, false, 1, 2, true, kFluent},
  };
  int32_t rowid = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new row id for each case, 1 to 11, keeps its channels apart from those that earlier cases
    // left in the shared manager.
    const Device device = addLanDevice(rowid++, c.demo, c.cdn);
    device->setSdkType(c.sdk);
    ZQLiveViewController &screen = playing(1, 1, device, c.channelIndex);
    const Cell pane = page()[0];
    // Set after playing() and before the bar is asked for, since the advice is picked from the
    // pane's state when the bar shows.
    pane->isPlaying = c.isPlaying;
    pane->channelInfo->previewInfoBean()->setLiveStreamTypePlaying(c.running);
    screen.remindPanel().showRemindView();
    ASSERT_TRUE(shown());
    EXPECT_EQ(screen.remindPanel().remindLabel->text(), text(c.key));
    // Ends this case's screen, so the next case has to bring up a bar of its own and cannot pass
    // on this one.
    screen_.reset();
  }
}

TEST_F(LiveRemind, AnyPaneThatCouldGoFluentGetsTheFluentAdvice) {
  const Device sdk3 = addLanDevice(1);
  sdk3->setSdkType("SDK3");
  ZQLiveViewController &screen = playing(4, 2, sdk3);
  Cells bound;
  for (const Cell &pane : page())
    if (pane->channelInfo) {
      pane->isPlaying = true;
      pane->channelInfo->previewInfoBean()->setLiveStreamTypePlaying(2);
      bound.push_back(pane);
    }
  ASSERT_EQ(bound.size(), 2u);
  // Both panes run stream 2 on SDK3, so neither could go lower and the advice is about the
  // network.
  screen.remindPanel().showRemindView();
  EXPECT_EQ(screen.remindPanel().remindLabel->text(), text(kNetwork));
  // The later pane switched to the main stream: the next layout advises.
  bound[1]->channelInfo->previewInfoBean()->setLiveStreamTypePlaying(1);
  // The bar is already up. Laying it out picks the advice again, and one pane on stream 1 is
  // enough to change it.
  screen.remindPanel().setRemindViewFrameWithIsPortrait(true);
  EXPECT_EQ(screen.remindPanel().remindLabel->text(), text(kFluent));
}

TEST_F(LiveRemind, TheBarCoversTheBottomOfThePaneAreaOrOfTheScreen) {
  struct Case {
    const char *name;
    QSize window;
    std::optional<QSize> mode;
    bool portrait;
    int x, widthLess;
  } cases[] = {
      {"portrait", {390, 844}, std::nullopt, true, 0, 0},
      {"landscape", {844, 390}, std::nullopt, false, 0, 0},
      {"landscape, notched", {844, 390}, QSize(1170, 2532), false, 44, 88},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // 1170 by 2532 is the 390 by 844 window at three pixels a point. It is set before the screen
    // is made, so the first layout already sees it.
    if (c.mode) platform::ui::ScreenMetrics::setModePixelSize(*c.mode);
    ZQLiveViewController &screen = playing(1, 1, addLanDevice(1), 1, c.window);
    screen.remindPanel().showRemindView();
    screen.remindPanel().setRemindViewFrameWithIsPortrait(c.portrait);
    const QRect bar = screen.remindPanel().remindView->geometry();
    const int t = screen.remindPanel().remindLabel->height();
    EXPECT_GT(t, 0);
    // The label has 5 above and 5 below it.
    EXPECT_EQ(bar.height(), t + 10);
    EXPECT_EQ(bar.x(), c.x);
    // On the notched row 44 is left free at both ends: 844 - 88 = 756, which makes the label 736
    // wide.
    EXPECT_EQ(bar.width(), c.window.width() - c.widthLess);
    // In portrait the bar ends where the pane grid ends, mapped into the screen's coordinates. In
    // landscape it ends at the window's lower edge, here 390.
    const int bottom = c.portrait
                           ? screen.layoutPanel().collectionView->mapTo(&screen, QPoint()).y() +
                                 screen.layoutPanel().collectionView->height()
                           : c.window.height();
    EXPECT_EQ(bar.y() + bar.height(), bottom);
    EXPECT_EQ(screen.remindPanel().remindLabel->geometry(), QRect(10, 5, bar.width() - 20, t));
    // Moving the bar by its top edge puts x at 0, also on the notched row where it stood at 44,
    // and keeps width and height.
    screen.remindPanel().updateRemindViewFrameWithOriginY(100);
    EXPECT_EQ(screen.remindPanel().remindView->geometry(),
              QRect(0, 100, bar.width(), bar.height()));
    screen_.reset();
    // The mode size is process-wide and would otherwise carry over to later tests.
    platform::ui::ScreenMetrics::clearModePixelSize();
  }
}

TEST_F(LiveRemind, AnAlertOfferedDuringANoticeWaitsForItsClose) {
  struct Case {
    const char *name;
    bool notice, privacy;
  } cases[] = {{"nothing up", false, false}, {"a notice", true, false}, {"privacy", false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQNoticeCheckUtil::reset();
    ZQNoticeCheckUtil::sharedInstance()->setNoticeOccurring(c.notice);
    ZQPublicUtil::storage().isShowPrivacyPolicy = c.privacy;
    ZQPublicUtil::storage().isShowPrivacyPolicyBlock = nullptr;
    ZQLiveViewController &screen = makeScreen({390, 844});
    // Made without a parent. Once it is shown the screen is its parent and deletes it along with
    // itself.
    auto *alert = new QWidget;
    screen.launchPanel().showAlertView(alert);
    const bool held = c.notice || c.privacy;
    EXPECT_EQ(alert->parentWidget() == &screen && !alert->isHidden(), !held);
    if (held) {
      // Both callbacks are set whichever notice is up. They are copied before either runs, so the
      // second can still be called if the first run clears the stored ones.
      auto noticeClosed = ZQNoticeCheckUtil::sharedInstance()->noticeAlertBlock;
      auto privacyClosed = ZQPublicUtil::storage().isShowPrivacyPolicyBlock;
      ASSERT_TRUE(noticeClosed && privacyClosed);
      (c.notice ? noticeClosed : privacyClosed)();
      EXPECT_EQ(alert->parentWidget(), &screen);
      EXPECT_FALSE(alert->isHidden());
      // The other runs later: the alert comes to the front, not again.
      auto *above = new QWidget(&screen);
      above->show();
      (c.notice ? privacyClosed : noticeClosed)();
      // Qt keeps children in stacking order, so the last child is the one in front. The second
      // callback has raised the alert above the widget added after it.
      EXPECT_EQ(screen.children().last(), alert);
    }
    // Holds for the held cases too: the alert fills the whole screen however late it came up.
    EXPECT_EQ(alert->geometry(), screen.rect());
    screen_.reset();
  }
}

// A launch search that is on and found no device.
class RemindLaunchSearch : public ZQLaunchSearchUtils {
 public:
  bool isOnLaunchSearch() const override { return true; }
};

// Takes the base that opens a screen and lets it appear, because this prompt comes out of the
// launch run and not from a direct call.
class LiveRemindLaunch : public live_spine_test::LiveSpineTest {};

TEST_F(LiveRemindLaunch, TheNoDevicePromptComesUpOnTheScreenAfterAnyNotice) {
  for (const bool notice : {false, true}) {
    SCOPED_TRACE(notice ? "behind a notice" : "at once");
    resetZQLaunchNeighbours();
    // Cleared each round, or the prompt of the first round could count as already shown for the
    // account in the second.
    ZQPublicUtil::storage().hasShowDeviceAlertViewForAccount = false;
    ZQLaunchSearchUtils::install(std::make_shared<RemindLaunchSearch>());
    ZQLiveViewController &screen = openScreen({390, 844});
    // Raised before the screen appears, so the notice is already up when the launch run reaches
    // the prompt.
    ZQNoticeCheckUtil::sharedInstance()->setNoticeOccurring(notice);
    appear();
    settle();
    // The prompt exists in both rounds; behind a notice it is just not yet on the screen.
    ASSERT_TRUE(screen.launchPanel().deviceAlertView);
    const auto onScreen = [&] {
      return screen.launchPanel().deviceAlertView->parentWidget() == &screen &&
             !screen.launchPanel().deviceAlertView->isHidden() &&
             screen.launchPanel().deviceAlertView->geometry() == screen.rect();
    };
    EXPECT_EQ(onScreen(), !notice);
    if (notice) {
      ZQNoticeCheckUtil::sharedInstance()->setNoticeOccurring(false);
      // The stored callback is run by hand after the flag is lowered; the test does not count on
      // the flag alone to bring the prompt up.
      ZQNoticeCheckUtil::sharedInstance()->noticeAlertBlock();
      EXPECT_TRUE(onScreen());
    }
  }
}

}  // namespace
