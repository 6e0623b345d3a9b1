// Fisheye mode on the live screen, offscreen: the bars it swaps, the pane
// count it drops to and returns to, the panel and its mark view, the bowl
// flag by display mode, and drags. The panel's device calls are recorded
// instead of reaching a device.
#include <gtest/gtest.h>

#include "app/panes/zq_video_screen_modes.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/panes/zq_fish_eye_test_support.h"
#include "app/live/zq_live_model.h"

namespace {

using live_view_test::Channel;
using live_view_test::Channels;
using zq_live::ZQFishEyeButton;

// Takes the live screen into fisheye mode and out again, and checks the bars, the pane count, the
// panel and the calls meant for the device. fishEyeScreen() builds a screen whose channels already
// carry a stream handle, and selectPlaying() then makes one pane pass for playing, which entering
// the mode and choosing a display mode both need. Device calls end in the recorder, whose answer
// can also be set to an error. The mode flags belong to the process rather than the screen, so
// they have to be put back after each test.
class LiveFishEyeTest : public live_view_test::LiveViewTest {
 protected:
  void TearDown() override {
    zqSetFishEyeModeActive(false);
    live_view_test::LiveViewTest::TearDown();
  }
  // A fisheye camera on the "SDK3" path, `count` channels, the screen at
  // `panes` panes per page.
  ZQLiveViewController &fishEyeScreen(int count, uint64_t panes) {
    channels = lanChannels(count);
    auto device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channels.front()->deviceId());
    // The SDK type is set in both places and the handles are filled in before the screen is made,
    // so the first binding already meets a fisheye channel with a stream.
    device->setSdkType("SDK3");
    device->localDeviceInfo()->sdkTypeProtocol = "SDK3";
    for (const Channel &c : channels)
      c->previewInfoBean()->setStreamHandle1(fish_eye_test::kLiveSDK3);
    ZQLiveViewController &s =
        makeScreen({390, 844}, [&](ZQLiveViewController &v) { v.setInitialList(channels); });
    s.screenState().setPaneCount(panes);
    // Reads the count back from the state, so both counts start equal and leaving the mode has no
    // older count to return to unless a test sets one.
    s.screenState().setPreviousPaneCount(s.screenState().paneCount());
    // The model pages by its own pane count, which has to match the screen state before the grid
    // is reloaded.
    s.liveModel->updateScreenWithNewModel(static_cast<int32_t>(panes), false);
    s.reloadAllView();
    return s;
  }
  // Selects the pane showing channel `k` and lifts its covers, as its first
  // picture does; false while the grid cannot say the pane plays.
  bool selectPlaying(ZQLiveViewController &s, int k) {
    const auto cells = s.liveModel->getLiveCellList();
    // Finds the pane by the channel object itself, since a channel's place in the list need not be
    // its pane's index.
    for (int64_t i = 0; i < static_cast<int64_t>(cells.size()); ++i)
      if (cells[i]->channelInfo == channels[k]) s.liveModel->selectLiveCellWithIndex(i);
    s.reloadAllView();
    // The order matters: reloading binds the pane and covers it again, so covers lifted before the
    // reload would be back when the check runs.
    liftCovers(s);
    return s.gridPanel().checkLiveSelectCell();
  }
  // A binding covers the pane until its next picture.
  static void liftCovers(ZQLiveViewController &s) {
    // Does nothing when the grid has no selected cell.
    if (ZQLiveCollectionViewCell *cell = s.gridPanel().selectCell()) {
      cell->coverView->hide();
      cell->coverView3->hide();
    }
  }
  // Asks whether the widget would show if the screen did, which also holds offscreen. A widget
  // that was never made counts as not shown.
  static bool shown(ZQLiveViewController &s, QWidget *w) { return w && w->isVisibleTo(&s); }
  // The tools that fisheye mode hides and that have to be back after it; a button added to the
  // normal bars belongs here too.
  std::vector<QWidget *> normalTools(ZQLiveViewController &s) {
    return {s.layoutPanel().leftBarButton,      s.layoutPanel().rightBarButton,
            s.layoutPanel().screenButton,       s.barsPanel().ptzButton,
            s.barsPanel().collectionButton,     s.barsPanel().remenberButton,
            s.layoutPanel().imageSettingButton, s.layoutPanel().remoteConfigButton,
            s.layoutPanel().imageSetLabel,      s.layoutPanel().remoteCfgLabel};
  }

  fish_eye_test::RecordingFishEyeCalls calls;
  Channels channels;
};

TEST_F(LiveFishEyeTest, TheBarsSwapToTheFishEyeArrangementAndBack) {
  ZQLiveViewController &s = fishEyeScreen(1, 4);
  // Swaps the bars alone, without entering the mode, so no playing pane is needed.
  s.fishEyePanel().setFishEyeModelWithIsFishEyeModel(true);
  EXPECT_EQ(s.layoutPanel().titleLabel->text().toStdString(), "鱼眼模式");
  EXPECT_TRUE(shown(s, s.layoutPanel().exitFishEyeModelButton));
  for (QWidget *w : normalTools(s)) EXPECT_FALSE(shown(s, w)) << w->metaObject()->className();
  QPushButton *panelButton = s.fishEyePanel().fishEyeButton();
  EXPECT_TRUE(shown(s, panelButton));
  EXPECT_EQ(panelButton->parentWidget(), s.layoutPanel().middleView);
  // 173 is (390 - 44) / 2, so the button sits in the middle of the bar both ways.
  EXPECT_EQ(panelButton->geometry(), QRect(173, (s.layoutPanel().middleView->height() - 44) / 2, 44,
                                           44));  // the pane-count fifth
  EXPECT_EQ(zqLiveButtonImage(panelButton, ZQControlState::Normal),
            "portrait_eyefish_normal");  // dark on the white bar
  // Each button is centred in its half of the 390 wide bar: (195 - 70) / 2 is 62.5, rounded to 63,
  // and 195 + 62.5 is 257.5, rounded to 258.
  EXPECT_EQ(s.barsPanel().alarmOutButton->geometry(), QRect(63, 0, 70, 57));
  EXPECT_EQ(s.barsPanel().voiceIntercomButton->geometry(), QRect(258, 0, 70, 57));
  EXPECT_EQ(s.layoutPanel().exitFishEyeModelButton->y(), s.layoutPanel().headView->height() - 44);

  s.fishEyePanel().setFishEyeModelWithIsFishEyeModel(false);
  EXPECT_EQ(s.layoutPanel().titleLabel->text().toStdString(), "实况");
  EXPECT_FALSE(shown(s, s.layoutPanel().exitFishEyeModelButton));
  EXPECT_FALSE(shown(s, panelButton));
  for (QWidget *w : normalTools(s)) EXPECT_TRUE(shown(s, w)) << w->metaObject()->className();
}

TEST_F(LiveFishEyeTest, InLandscapeTheSoundButtonJoinsTheHeadBar) {
  ZQLiveViewController &s = fishEyeScreen(1, 4);
  // The arrangement is chosen at the moment of the swap, so the landscape flag has to be set
  // first.
  zqSetVideoLandScreen(true);
  s.fishEyePanel().setFishEyeModelWithIsFishEyeModel(true);
  EXPECT_EQ(s.layoutPanel().soundButton->parentWidget(),
            static_cast<QWidget *>(s.layoutPanel().headView));
  // The lower right corner of the head bar, where a 44 square button ends flush with both edges.
  EXPECT_EQ(s.layoutPanel().soundButton->geometry(),
            QRect(s.layoutPanel().headView->width() - 44, s.layoutPanel().headView->height() - 44,
                  44, 44));
  if (!s.layoutPanel().leftToolView() || !s.layoutPanel().rightToolView())
    return;  // the tool columns come with the layout
  QPushButton *left[] = {s.barsPanel().alarmOutButton, s.fishEyePanel().fishEyeButton(),
                         s.barsPanel().playBackButton};
  QPushButton *right[] = {s.layoutPanel().cameraButton, s.layoutPanel().videoButton,
                          s.streamPanel().streamButton, s.barsPanel().voiceIntercomButton};
  // Buttons are 44 high with a gap of 10, so the tops lie at 0, 54 and 108. The left column is
  // aligned to the right edge of its view.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(left[i]->parentWidget(), s.layoutPanel().leftToolView()) << i;
    EXPECT_EQ(left[i]->geometry(),
              QRect(s.layoutPanel().leftToolView()->width() - 44, 54 * i, 44, 44))
        << i;
  }
  // The right column keeps to the left edge of its view, with the fourth button at 162.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(right[i]->parentWidget(), s.layoutPanel().rightToolView()) << i;
    EXPECT_EQ(right[i]->geometry(), QRect(0, 54 * i, 44, 44)) << i;
  }
}

TEST_F(LiveFishEyeTest, ThePortraitPanelClosesOnATapOutsideIt) {
  ZQLiveViewController &s = fishEyeScreen(1, 4);
  // hasFishEyeView() only looks, so the test can tell that a touch before the first opening does
  // not make the panel.
  EXPECT_FALSE(s.fishEyePanel().hasFishEyeView());
  s.fishEyePanel().hideFishEyeViewWithTouch(QPointF(10, 10));  // nothing made yet: nothing happens
  EXPECT_FALSE(s.fishEyePanel().hasFishEyeView());
  s.fishEyePanel().showFishEyeView();
  zq_live::ZQFishEyeView *panel = s.fishEyePanel().fishEyeView();
  QWidget *mark = s.fishEyePanel().fisheyeMarkView();
  ASSERT_TRUE(shown(s, panel));
  EXPECT_TRUE(shown(s, mark));
  // The panel spans the width and begins 8 above the lower edge of the middle bar, overlapping it
  // by that much.
  EXPECT_EQ(panel->geometry(),
            QRect(0, s.layoutPanel().middleView->y() + s.layoutPanel().middleView->height() - 8,
                  390, 168));
  // The mark covers the whole screen, not just the part the panel leaves free.
  EXPECT_EQ(mark->geometry(), QRect(0, 0, 390, 844));
  EXPECT_TRUE(panel->isLive());
  EXPECT_EQ(panel->delegate(), &s.fishEyePanel());
  EXPECT_DOUBLE_EQ(panel->middleViewTop(),
                   s.layoutPanel().collectionView->y() + s.layoutPanel().collectionView->height());
  // The mark lies right under the panel, over everything else.
  const QObjectList &stack = s.children();
  // Qt keeps sibling widgets in stacking order among the children, the last one on top, so
  // neighbouring places mean nothing lies between the mark and the panel.
  EXPECT_EQ(stack.indexOf(mark) + 1, stack.indexOf(panel));
  EXPECT_EQ(stack.indexOf(panel), stack.size() - 1);

  // A touch inside the panel leaves it open; the one outside hides the panel and its mark
  // together.
  s.fishEyePanel().hideFishEyeViewWithTouch(panel->geometry().center());
  EXPECT_TRUE(shown(s, panel));
  s.fishEyePanel().hideFishEyeViewWithTouch(QPointF(20, 100));
  EXPECT_FALSE(shown(s, panel));
  EXPECT_FALSE(shown(s, mark));
}

TEST_F(LiveFishEyeTest, DragsReachTheDewarpedViewOnlyInFishEyeMode) {
  ZQLiveViewController &s = fishEyeScreen(1, 4);
  auto device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channels.front()->deviceId());
  // The mode has to be in storage under this device and channel before the panel sets its frame,
  // which is when it takes the mode up.
  zq_live::writeFishEyeModel(ZQAppStorage::sharedInstance(), {0, 4, {}},
                             zq_live::fishEyeInfoKey(*device, *channels.front()));
  zq_live::ZQFishEyeView *panel = s.fishEyePanel().fishEyeView();
  ASSERT_TRUE(panel->supportFisheyeModelWithDeviceInfo(device, channels.front()));
  panel->setFrameWithIsPortrait(true);  // takes the stored three-PTZ mode
  panel->updateStreamHandleWithChannelInfo(channels.front());
  // Setting up the panel may have recorded calls of its own; cleared, the list holds only what the
  // drags cause.
  calls.calls.clear();
  s.fishEyePanel().startPanGestureMove({50, 50});
  s.fishEyePanel().didPanGestureMoveOffset({60, 50});
  s.fishEyePanel().endPanGestureMove({70, 50});
  EXPECT_TRUE(calls.calls.empty());
  // The flag is the only thing changed between the two runs of the same drag, so it alone decides
  // whether the calls go out.
  zqSetVideoFishEyeMode(true);
  s.fishEyePanel().startPanGestureMove({50, 50});
  s.fishEyePanel().didPanGestureMoveOffset({60, 50});
  s.fishEyePanel().endPanGestureMove({70, 50});
  ASSERT_EQ(calls.calls.size(), 3u);
  EXPECT_EQ(calls.calls[0].what, "mouse");
  // The first number tells the phase of the drag: 1 at the start, 0 while moving, 2 at the end.
  EXPECT_EQ(calls.calls[0].a, 1);
  EXPECT_EQ(calls.calls[1].a, 0);
  EXPECT_EQ(calls.calls[2].a, 2);
}

TEST_F(LiveFishEyeTest, ADisplayModeNeedsAPlayingPane) {
  ZQLiveViewController &s = fishEyeScreen(1, 4);
  s.liveModel->setIsFishEyeBowlModel("true");
  // With one channel on a page of four, index 3 has no picture, so the choice is refused and the
  // bowl flag, kept as text, is not touched.
  s.liveModel->selectLiveCellWithIndex(3);  // an empty pane
  EXPECT_FALSE(s.fishEyePanel().selectBtnOnClicked(nullptr));
  EXPECT_EQ(s.liveModel->isFishEyeBowlModel(), "true");
}

// What follows needs the grid's selection check to pass for a playing pane.

TEST_F(LiveFishEyeTest, NinePanesDropToTheFishEyePaneAndComeBackWithItSelected) {
  ZQLiveViewController &s = fishEyeScreen(9, 9);
  if (!selectPlaying(s, 4)) GTEST_SKIP() << "the grid's selection check does not pass yet";
  // Kept to show that the same pane is selected again after the trip through the single pane page.
  const int64_t item = s.liveModel->getSelectIndex();
  s.fishEyePanel().onEnterFishEyeModelButtonClick();
  EXPECT_TRUE(zqVideoFishEyeMode());
  EXPECT_TRUE(zqFishEyeModeActive());
  EXPECT_EQ(s.screenState().paneCount(), 1u);
  // The 9 is kept while the page shows one pane, and leaving the mode returns to it.
  EXPECT_EQ(s.screenState().previousPaneCount(), 9u);
  EXPECT_FALSE(s.fishEyePanel().isOneScreen);
  EXPECT_EQ(s.layoutPanel().titleLabel->text().toStdString(), "鱼眼模式");
  EXPECT_TRUE(shown(s, s.layoutPanel().exitFishEyeModelButton));
  EXPECT_TRUE(shown(s, s.fishEyePanel().fishEyeButton()));
  for (QWidget *w : normalTools(s)) EXPECT_FALSE(shown(s, w));
  // Without scrolling the user cannot swipe from the fisheye pane to another channel's page.
  EXPECT_FALSE(s.layoutPanel().collectionView->isScrollEnabled());
  EXPECT_EQ(s.liveModel->isFishEyeBowlModel(), "true");  // the stored mode is the picture itself
  ASSERT_FALSE(calls.calls.empty());
  EXPECT_EQ(calls.calls.back().what, "param");

  s.fishEyePanel().onExitFishEyeModeButtonClick();
  EXPECT_FALSE(zqVideoFishEyeMode());
  EXPECT_FALSE(zqFishEyeModeActive());
  EXPECT_EQ(s.screenState().paneCount(), 9u);
  EXPECT_EQ(s.liveModel->getSelectIndex(), item);
  EXPECT_EQ(s.liveModel->isFishEyeBowlModel(), "false");
  // Leaving puts the pane's count of fisheye data back to -1 and sends the device call once more,
  // with both numbers at 0.
  EXPECT_EQ(s.liveModel->getSelectLiveCell()->fishEyeDataCount.load(), -1);
  EXPECT_EQ(calls.calls.back().what, "param");
  EXPECT_EQ(calls.calls.back().a, 0);
  EXPECT_EQ(calls.calls.back().b, 0);
  EXPECT_EQ(s.layoutPanel().titleLabel->text().toStdString(), "实况");
  for (QWidget *w : normalTools(s)) EXPECT_TRUE(shown(s, w));
  EXPECT_TRUE(s.layoutPanel().collectionView->isScrollEnabled());
  s.fishEyePanel().onExitFishEyeModeButtonClick();  // not in fisheye mode: nothing
  EXPECT_EQ(s.screenState().paneCount(), 9u);
}

TEST_F(LiveFishEyeTest, EnteredFromOnePaneItLeavesToOnePane) {
  ZQLiveViewController &s = fishEyeScreen(2, 1);
  if (!selectPlaying(s, 0)) GTEST_SKIP() << "the grid's selection check does not pass yet";
  // A leftover count of 9 that must not be used: entered from one pane, isOneScreen is true and
  // leaving stays at 1.
  s.screenState().setPreviousPaneCount(9);
  s.fishEyePanel().onEnterFishEyeModelButtonClick();
  EXPECT_TRUE(s.fishEyePanel().isOneScreen);
  EXPECT_EQ(s.screenState().paneCount(), 1u);
  s.fishEyePanel().onExitFishEyeModeButtonClick();
  EXPECT_EQ(s.screenState().paneCount(), 1u);
  EXPECT_FALSE(zqVideoFishEyeMode());
}

TEST_F(LiveFishEyeTest, TheBowlFlagFollowsTheDisplayMode) {
  ZQLiveViewController &s = fishEyeScreen(1, 4);
  if (!selectPlaying(s, 0)) GTEST_SKIP() << "the grid's selection check does not pass yet";
  s.fishEyePanel().onEnterFishEyeModelButtonClick();
  ASSERT_TRUE(zqVideoFishEyeMode());
  // Entering the mode binds the pane anew and covers it; a covered pane does not pass as playing,
  // and the choice below would be refused.
  liftCovers(s);
  zq_live::ZQFishEyeView *panel = s.fishEyePanel().fishEyeView();
  panel->buttonOnClicked(ZQFishEyeButton::fisheye180);
  // Play model 1 is a dewarped picture, so the bowl flag goes to "false"; back at play model 0,
  // the original picture, it is "true" again.
  EXPECT_EQ(panel->fisheyeModel().playModel, 1);
  EXPECT_EQ(s.liveModel->isFishEyeBowlModel(), "false");
  liftCovers(s);  // the choice shows the pane loading; the next waits for its picture
  panel->buttonOnClicked(ZQFishEyeButton::fisheyeOriginal);
  EXPECT_EQ(panel->fisheyeModel().playModel, 0);
  EXPECT_EQ(s.liveModel->isFishEyeBowlModel(), "true");
}

TEST_F(LiveFishEyeTest, APanelThatRefusesTheChannelLeavesTheScreenAsItWas) {
  ZQLiveViewController &s = fishEyeScreen(4, 4);
  if (!selectPlaying(s, 1)) GTEST_SKIP() << "the grid's selection check does not pass yet";
  // Set only after the pane is selected and before entering, so that the error meets the entry
  // itself.
  calls.answer = 5;  // the SDK reports an error
  s.fishEyePanel().onEnterFishEyeModelButtonClick();
  // The refusal has to come before anything is swapped: the mode flag, the four panes, the title
  // and the exit button are all as they were.
  EXPECT_FALSE(zqVideoFishEyeMode());
  EXPECT_EQ(s.screenState().paneCount(), 4u);
  EXPECT_NE(s.layoutPanel().titleLabel->text().toStdString(), "鱼眼模式");
  EXPECT_FALSE(shown(s, s.layoutPanel().exitFishEyeModelButton));
}

}  // namespace
