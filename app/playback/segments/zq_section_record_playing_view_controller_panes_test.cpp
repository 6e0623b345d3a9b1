// The segment playing screen's pane and fisheye mode offscreen: the pane
// cell's look, the readiness test, fisheye mode in and out with the
// engine's bowl flag and the mode's tool places, the retry, the stop before
// an SDK switch, and the restart after a device edit posted from another
// thread. The fisheye panel's device calls are recorded, never sent.
#include <gtest/gtest.h>

#include <thread>

#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_fish_eye_choice.h"
#include "app/panes/zq_fish_eye_test_support.h"
#include "app/playback/segments/zq_section_playing_test_support.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_section_playing_panes.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"

namespace {

using section_playing_test::at;
using section_playing_test::Device;
using section_playing_test::kSectionTestScreens;
using section_playing_test::SectionPlayingTest;
using Strings = std::vector<std::string>;

// Drives the screen's single pane through its states without a real device: a model records starts
// and stops, and a recorder stands in for the fisheye panel's device calls. Tests set flags on the
// pane, channel and device first, then make the cell or press a control, and read the widgets
// back. Work that hops between the background queue and the main queue has to be run to its end
// with settle before results are read. Fisheye mode and landscape are flags shared by the whole
// program, so tests that raise them must lower them again.
class SectionPanesTest : public SectionPlayingTest {
 protected:
  // The mode flag outlives the screen. A test that ends early while in the mode would hand it to
  // the next one, so it is lowered here whatever happened.
  void TearDown() override {
    zqSetFishEyeModeActive(false);
    SectionPlayingTest::TearDown();
  }
  // Runs queued work to its end. A background task may queue main work, as the restart after a
  // device edit does, and that may in turn start background work; each round covers one such pair
  // of hops. A chain longer than three rounds would need a higher count.
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  // The grid at the portrait pane's place, its one cell made.
  ZQLiveCollectionViewCell *cell() {
    if (screen_->views().collectionView->size().isEmpty()) {
      const int w = screen_->width();
      // With a width of 390 the height is 351. Only a grid still without a size is placed, so one
      // that a layout has already put in place stays there.
      screen_->views().collectionView->setGeometry(0, 88, w, static_cast<int>(0.9 * w));
    }
    // The reload makes the cell follow the flags as they stand now, so state is set before calling
    // this, while changes made to the cell's own widgets come after it.
    screen_->views().collectionView->reloadData();
    return screen_->views().collectionView->cellForItem(0);
  }
  // The pane's picture up, as its first frame leaves it.
  void showPicture() {
    ZQLiveCollectionViewCell *c = cell();
    // ASSERT in a void helper ends only the helper; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(c, nullptr);
    c->coverView->hide();
    c->coverView3->hide();
  }
  // The channel a fisheye camera's on the "SDK3" path with `playModel`
  // stored as its display mode; the screen of `size` showing its picture.
  Screen &fishEyeScreen(QSize size = {390, 844}, int64_t playModel = 0) {
    // Device, channel and stored display mode are all prepared before makeScreen, so the screen
    // never sees a half-prepared channel.
    device_->setSdkType("SDK3");
    device_->localDeviceInfo()->sdkTypeProtocol = "SDK3";
    channel_->previewInfoBean()->setRecordStreamHandleSDK3(fish_eye_test::kRecordSDK3);
    channel_->setIsSupportFishEye(true);
    zq_live::writeFishEyeModel(ZQPublicUtil::storage(), {0, playModel, {}},
                               zq_live::fishEyeInfoKey(*device_, *channel_));
    Screen &s = makeScreen(size);
    // Puts the tool bar directly under the grid: for a width of 390 it starts at 88 + 351 = 439,
    // with a height of 50 that the tool places in portrait are reckoned from.
    s.views().middleView->setGeometry(0, 88 + static_cast<int>(0.9 * size.width()), size.width(),
                                      50);
    showPicture();
    return s;
  }
  // The engine keeps this flag as text, so tests compare it with "true" and "false" and not with a
  // bool.
  std::string bowl() { return model_->player()->isFishEyeBowlModel(); }
  // A null widget counts as not shown, so parts that are made only on demand can be asked about
  // before they exist.
  static bool shown(const QWidget *w) { return w && !w->isHidden(); }

  // Being a member, it stays in place through the whole test, TearDown included.
  fish_eye_test::RecordingFishEyeCalls fishEyeCalls_;
};

TEST_F(SectionPanesTest, ThePaneCellShowsItsBindingAndItsChannelsState) {
  struct Case {
    const char *what;
    uint64_t cellStatus;
    bool inStore, online, demo;
    bool add, offline;
  };
  // A channel missing from the store counts as offline even though its own status says online, and
  // a demo channel is never marked offline. The last row holds no channel, so the add button takes
  // the place of the error background.
  const Case cases[] = {
      {"online channel", 1, true, true, false, false, false},
      {"offline channel", 1, true, false, false, false, true},
      {"offline demo channel", 1, true, false, true, false, false},
      {"channel not in the store", 1, false, false, false, false, true},
      {"not holding a channel", 0, true, true, false, true, false},
  };
  Screen &s = makeScreen();
  ZQPublicUtil::storage().networkStatus = 2;
  for (const Case &c : cases) {
    // Store, status and pane flags are all written before cell(), whose reload is what brings them
    // onto the widgets.
    ZQChannelInfoManger::shareInstance()->setChannelInfoList(
        c.inStore ? ZQChannelInfoManger::List{channel_} : ZQChannelInfoManger::List{});
    channel_->channelDetailInfo()->setStatusCode(c.online ? 1 : 0);
    channel_->channelDetailInfo()->setIsDemo(c.demo);
    pane_->cellStatus = c.cellStatus;
    pane_->isRecording = c.cellStatus == 1;
    ZQLiveCollectionViewCell *view = cell();
    ASSERT_NE(view, nullptr) << c.what;
    const ZQLivePaneGrid::CellPictures pictures = ZQLivePaneGrid::cellPictures(view);
    EXPECT_EQ(shown(view->addButton), c.add) << c.what;
    EXPECT_EQ(shown(pictures.errorBackgrandView), !c.add) << c.what;
    EXPECT_FALSE(shown(pictures.backgrandView)) << c.what;
    EXPECT_EQ(shown(view->deviceOffLineLabel), c.offline) << c.what;
    EXPECT_EQ(view->videoButton->isChecked(), c.cellStatus == 1) << c.what;
    EXPECT_FALSE(shown(view->coverView3)) << c.what;
    EXPECT_EQ(view->containView->property("backgroundColor").toString(), "#282b2f") << c.what;
    EXPECT_TRUE(view->isSelected) << c.what;
  }
  EXPECT_EQ(s.grid().numberOfSectionsInCollectionView(), 1);
  EXPECT_EQ(s.grid().numberOfItemsInSection(), 1);
  // The cell is one smaller than the grid each way, which matches the insets of 0.5 on each side:
  // a grid of 390 by 351 gives a cell of 389 by 350.
  EXPECT_EQ(s.grid().sizeForItemAtIndexPath(0), s.views().collectionView->size() - QSize(1, 1));
  EXPECT_EQ(s.grid().insetForSectionAtIndex(), QMarginsF(0.5, 0.5, 0.5, 0.5));
}

TEST_F(SectionPanesTest, ThePaneIsReadyOnlyWithItsPictureUpAndPlaying) {
  struct Case {
    const char *what;
    bool loading, error, paused, ready;
  };
  // Each of the three hindrances is set alone, to show that any one of them is enough to refuse.
  const Case cases[] = {
      {"picture up", false, false, false, true},
      {"loading", true, false, false, false},
      {"error cover", false, true, false, false},
      {"paused", false, false, true, false},
  };
  Screen &s = makeScreen();
  for (const Case &c : cases) {
    // The toasts are recorded across cases; without clearing them, an earlier refusal's text would
    // show up in a later case.
    toasts_->clear();
    ZQLiveCollectionViewCell *view = cell();
    // Set after cell(), because its reload has its own say over the covers.
    view->coverView->setVisible(c.loading);
    view->coverView3->setVisible(c.error);
    pane_->isPause = c.paused;
    EXPECT_EQ(s.hosts().checkRecordSelectCell(), c.ready) << c.what;
    EXPECT_EQ(toastTexts(), c.ready ? Strings{} : Strings{"正在加载中，请稍后"}) << c.what;
  }
}

TEST_F(SectionPanesTest, FishEyeModeInAndOutFollowsTheDisplayMode) {
  struct Case {
    int64_t playModel;
    const char *bowlIn;
  };
  // The stored display mode decides the bowl flag on entry: 0 must turn it to "true", 9 must leave
  // it at "false".
  for (const Case &c : {Case{0, "true"}, Case{9, "false"}}) {
    Screen &s = fishEyeScreen({390, 844}, c.playModel);
    model_->player()->setIsFishEyeBowlModel("false");
    s.grid().onEnterFishEyeModelButtonClick(nullptr);
    EXPECT_TRUE(zqVideoFishEyeMode()) << c.playModel;
    EXPECT_TRUE(zqFishEyeModeActive()) << c.playModel;
    EXPECT_EQ(s.views().titleLabel->text(), "鱼眼模式") << c.playModel;
    EXPECT_EQ(bowl(), c.bowlIn) << c.playModel;
    // Portrait: five tools in the tool bar, the fisheye one in the middle.
    QPushButton *tools[] = {s.views().cameraButton, s.views().videoButton,
                            s.fishEye().fishEyeButton(), s.views().streamButton,
                            s.views().soundButton};
    // Five tools share a width of 390, so each slot is 78 wide, and a 44 wide button is centred by
    // (78 - 44) / 2 = 17. That puts them at 17, 95, 173, 251 and 329; the 3 above comes likewise
    // from (50 - 44) / 2.
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(tools[i]->parentWidget(), s.views().middleView) << i;
      EXPECT_EQ(tools[i]->geometry(), QRect(78 * i + 17, 3, 44, 44)) << i;
      EXPECT_TRUE(shown(tools[i])) << i;
    }

    // The panel's display buttons move the bowl flag with them.
    s.fishEye().fishEyeView()->setIsUpdate(true);
    EXPECT_TRUE(s.fishEye().selectBtnOnClicked(nullptr));
    EXPECT_EQ(bowl(), c.bowlIn) << c.playModel;
    // Raised so the check after the refusal means something: a refused press must leave the pane's
    // picture state as it was.
    pane_->hasVideoData = true;
    pane_->isPause = true;
    EXPECT_FALSE(s.fishEye().selectBtnOnClicked(nullptr)) << "a paused pane refuses";
    EXPECT_TRUE(pane_->hasVideoData);
    pane_->isPause = false;

    s.fishEye().onExitFishEyeModeButtonClick(nullptr);
    EXPECT_FALSE(zqVideoFishEyeMode()) << c.playModel;
    EXPECT_FALSE(zqFishEyeModeActive()) << c.playModel;
    EXPECT_EQ(s.views().titleLabel->text(), "CH 1") << c.playModel;
    EXPECT_EQ(bowl(), "false") << c.playModel;
    EXPECT_FALSE(shown(s.fishEye().fishEyeButton())) << c.playModel;
    // Out of the mode, leaving it again does nothing.
    model_->player()->setIsFishEyeBowlModel("true");
    // A real exit sets the flag to "false", as checked just above, so a "true" that survives shows
    // that this second exit stopped before touching the player.
    s.fishEye().onExitFishEyeModeButtonClick(nullptr);
    EXPECT_EQ(bowl(), "true");
  }
}

TEST_F(SectionPanesTest, AFishEyeEntryNeedsTheReadyPaneOfAFishEyeChannel) {
  Screen &s = fishEyeScreen();
  // The channel does support fisheye here, so the loading cover is the only thing that can refuse
  // the entry.
  cell()->coverView->show();
  s.grid().onEnterFishEyeModelButtonClick(nullptr);
  EXPECT_FALSE(zqVideoFishEyeMode());
  EXPECT_EQ(toastTexts(), Strings{"正在加载中，请稍后"});
  // A channel on the "SDK2" path: the panel asks to switch and refuses.
  showPicture();
  device_->localDeviceInfo()->sdkTypeProtocol = "SDK2";
  device_->setSdkType("SDK2");
  s.grid().onEnterFishEyeModelButtonClick(nullptr);
  EXPECT_FALSE(zqVideoFishEyeMode());
  EXPECT_EQ(s.views().titleLabel->text(), "CH 1");
}

TEST_F(SectionPanesTest, FishEyeToolsInLandscapeKeepClearOfTheNotch) {
  for (const auto &shape : {kSectionTestScreens[0], kSectionTestScreens[2]}) {
    // Set before the screen is built, since the notch's margins follow from the screen's mode
    // size. One of the two shapes has a notch and the other has none, so both outcomes are
    // checked.
    platform::ui::ScreenMetrics::setModePixelSize(shape.mode);
    const QSize size = shape.portrait.transposed();
    Screen &s = fishEyeScreen(size);
    zqSetVideoLandScreen(true);
    s.grid().onEnterFishEyeModelButtonClick(nullptr);
    ASSERT_TRUE(zqVideoFishEyeMode()) << shape.name;
    const bool notched = std::string(shape.name) == "1170x2532";
    // QRect::right() is one less than the true edge, hence the extra 1: on a width of 844, a bar
    // whose right() is 799 leaves 844 - 799 - 1 = 44 free.
    EXPECT_EQ(size.width() - s.views().rightToolView()->geometry().right() - 1, notched ? 44 : 0)
        << shape.name;
    EXPECT_EQ(s.views().leftToolView()->geometry().left(), notched ? 44 : 0) << shape.name;
    EXPECT_EQ(s.fishEye().fishEyeButton()->parentWidget(), s.views().leftToolView()) << shape.name;
    EXPECT_EQ(s.views().liveButton->geometry(), QRect(16, 54, 44, 44)) << shape.name;
    QPushButton *right[] = {s.views().cameraButton, s.views().videoButton, s.views().streamButton};
    // The buttons stack at 0, 54 and 108, each 44 high with 10 between them.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(right[i]->parentWidget(), s.views().rightToolView()) << shape.name;
      EXPECT_EQ(right[i]->geometry(), QRect(0, 54 * i, 44, 44)) << shape.name;
    }
    EXPECT_EQ(s.views().soundButton->geometry().right() + 1, size.width() - (notched ? 44 : 0))
        << shape.name;
    // Mode and landscape flag are taken back in each round, or the next shape would start already
    // turned and in the mode.
    s.fishEye().onExitFishEyeModeButtonClick(nullptr);
    zqSetVideoLandScreen(false);
  }
}

TEST_F(SectionPanesTest, ThePortraitPanelClosesOnAPressBesideIt) {
  Screen &s = fishEyeScreen();
  s.grid().onEnterFishEyeModelButtonClick(nullptr);
  s.fishEye().showFishEyeView();
  ASSERT_TRUE(shown(s.fishEye().fishEyeView()));
  EXPECT_TRUE(shown(s.fishEye().fisheyeMarkView()));
  const QPoint inside = s.fishEye().fishEyeView()->mapToGlobal(QPoint(5, 5));
  // The press inside comes first: the panel has to survive it, so that its closing afterwards is
  // owed to the place of the second press.
  s.fishEye().hideFishEyeViewWithTouch(inside);
  EXPECT_TRUE(shown(s.fishEye().fishEyeView()));
  s.fishEye().hideFishEyeViewWithTouch(s.mapToGlobal(QPoint(5, 5)));
  EXPECT_FALSE(shown(s.fishEye().fishEyeView()));
  EXPECT_FALSE(shown(s.fishEye().fisheyeMarkView()));
}

TEST_F(SectionPanesTest, TheRetryRestartsThePaneAtTheRedLine) {
  Screen &s = makeScreen();
  s.drive().redLineDate = at("11:20:00");
  // Raised so that the retry can be seen to lower it.
  pane_->hasVideoData = true;
  s.grid().refreshCellWithIndexPath({0, 0});
  settle();
  EXPECT_FALSE(pane_->hasVideoData);
  EXPECT_EQ(pane_->selectDate, at("11:20:00"));
  // The pane keeps the chosen moment both as a date and as a split time; the retry has to move
  // both to the red line, or they would disagree.
  EXPECT_EQ(ZQPublicUtil::getDateWithTime(pane_->selectTime), at("11:20:00"));
  // The whole list is compared, so a second start or a stray stop would fail as well.
  EXPECT_EQ(model_->calls(), Strings{"start 0"});
  EXPECT_TRUE(model_->completion());
}

// The retry's start answered after the screen went reaches nothing.
TEST_F(SectionPanesTest, TheRetrysLateStartReachesNothingOnceTheScreenIsGone) {
  Screen &s = makeScreen();
  s.grid().refreshCellWithIndexPath({0, 0});
  settle();
  // Copied out while the screen lives, to be called after it is gone. There is no expectation at
  // the end: the test passes if neither the late call nor what it queues touches the destroyed
  // screen.
  const auto started = model_->completion();
  ASSERT_TRUE(started);
  screen_.reset();
  started(pane_);
  settle();
}

TEST_F(SectionPanesTest, AnSdkSwitchStopsThePaneBeforeTheEditorGoesOn) {
  Screen &s = makeScreen();
  // A running timer is put in, so that finding nullptr at the end proves the stop took it away.
  s.drive().timeLineTimer = platform::Timer::scheduled(1, true, [](platform::Timer &) {});
  std::vector<std::string> seen;
  // The calls are copied inside the callback, which proves that the stop was already made when the
  // editor goes on, not merely that it was made at some time.
  s.hosts().switchSDKToStopPlayDevice(device_, [&] {
    seen = model_->calls();
    EXPECT_TRUE(platform::mainQueue()->isMainThread());
  });
  settle();
  EXPECT_EQ(seen, Strings{"stop 0"});
  // The stop has to run off the thread the test runs on, while the callback above must be back on
  // the main one.
  EXPECT_NE(model_->stopThread, std::this_thread::get_id());
  EXPECT_EQ(s.drive().timeLineTimer, nullptr);
  EXPECT_FALSE(pane_->isHasVideoFile);
  EXPECT_TRUE(pane_->offsetRecordList.empty());
}

TEST_F(SectionPanesTest, ADeviceEditRestartsOnlyThePanesOwnDevice) {
  // A device the manager knows, so its case gets past the lookup and is turned down only by
  // comparing ids with the pane's. The empty id and the unknown one are dropped earlier, each at
  // its own check.
  const Device other = addLanDevice(2);
  struct Case {
    const char *what;
    std::string deviceId;
    bool restarts;
  };
  const Case cases[] = {
      {"the pane's device", device_->deviceId(), true},
      {"another device", other->deviceId(), false},
      {"no id", "", false},
      {"an unknown device", "99", false},
  };
  Screen &s = makeScreen();
  for (const Case &c : cases) {
    model_->clearCalls();
    pane_->selectTime = section_playing_test::timeAt("11:00:00");
    // Zeroed so that a year of 0 afterwards shows that the search window was not recomputed; the
    // restart fills it in before it starts playback.
    pane_->recordStartTime = {};
    // The editing screens post from their own threads.
    std::thread poster([&c] {
      platform::NotificationCenter::defaultCenter().post(zqnotice::kEventModifyDevice, nullptr,
                                                         {{"DeviceId", c.deviceId}});
    });
    // Joined before settle, so the notification has surely been posted by the time the queues are
    // emptied.
    poster.join();
    settle();
    EXPECT_EQ(model_->calls(), c.restarts ? Strings{"start 0"} : Strings{}) << c.what;
    EXPECT_EQ(pane_->recordStartTime.dwYear != 0, c.restarts) << c.what;
    // The window around the pane's time is the search's half width each way.
    if (c.restarts) {
      // The window opens half its width before the pane's time: with a half width of one hour,
      // 11:00:00 would give 10:00:00.
      EXPECT_EQ(ZQPublicUtil::getDateWithTime(pane_->recordStartTime),
                at("11:00:00") - s.records().halfScreenWidthOfTime)
          << c.what;
    }
  }
}

}  // namespace
