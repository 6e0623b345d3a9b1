// The recordings screen's stream button (one change at a time), the live
// button's jump with the pane's channel, and the segment button: who is
// refused, the device set to 1X while the pane keeps its speed, the
// overview handed its inputs, leaving it all streams but the pane's, and
// the way back.
#include <gtest/gtest.h>

#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_view_panels_test_support.h"
#include "app/playback/segments/zq_section_recording_view_controller.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/system/zq_in_vms_managers.h"

namespace {

using recordings_grid_test::kNotched;
using recordings_grid_test::kPlain;
using recordings_panels_test::Pane;
using recordings_panels_test::RecordingsPanelsTest;

// Fixture for the ways out of the recordings screen and back. It installs its own channel manager
// as the shared instance, so a test decides which channels the live jump can find.
class RecordingsNavigation : public RecordingsPanelsTest {
 protected:
  void SetUp() override {
    RecordingsPanelsTest::SetUp();
    ZQChannelInfoManger::setShareInstance(&channels_);
  }
  void TearDown() override {
    // The base is torn down while the manager is still installed. The shared pointer is then
    // cleared before the member it points to is destroyed.
    RecordingsPanelsTest::TearDown();
    ZQChannelInfoManger::setShareInstance(nullptr);
  }
  // The global queue's work and the main-queue steps it queued.
  static void finish() {
    // The order matters: draining first would miss the steps that the background work has yet to
    // queue.
    settle();
    platform::mainQueue()->drain();
  }
  // Leaves out toasts of other kinds; toastTexts is used where the kind does not matter.
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const auto &call : toasts_->calls())
      if (call.what == "toast" && call.kind == static_cast<int>(QMTKToastKind::Warning))
        out.push_back(call.text);
    return out;
  }
  // Null when another screen is on top, so it also answers whether the overview has opened.
  ZQSectionRecordingViewController *overview() const {
    return dynamic_cast<ZQSectionRecordingViewController *>(nav_->topViewController());
  }

  // Owned by the fixture and lent to the shared instance as a raw pointer from SetUp to TearDown.
  ZQChannelInfoManger channels_;
};

TEST_F(RecordingsNavigation, AStreamChangeRunsAloneUntilThePaneHasRestarted) {
  ZQRecordingsViewController &screen = stackedScreen(kPlain);
  const Pane pane = playingPane();
  auto preview = pane->channelInfo->previewInfoBean();
  // The button switches between stream types 3 and 1. Starting at 3, an accepted tap gives 1, and
  // a second accepted one would give 3 again.
  preview->setRecordingStreamType(3);
  // Set to true beforehand so that the tap's clearing of it can be seen.
  pane->channelInfo->setIsSetProgressSucceed(true);

  screen.toolButtons.onStreamButtonClick();
  // The flag is up as soon as the tap returns, before any background work has run, and this is
  // what turns the next tap away.
  EXPECT_TRUE(screen.isChangingStream);
  EXPECT_EQ(preview->recordingStreamType(), 1);
  EXPECT_FALSE(pane->channelInfo->isSetProgressSucceed());
  // The second tap comes while the restart still runs: nothing changes.
  screen.toolButtons.onStreamButtonClick();
  EXPECT_EQ(preview->recordingStreamType(), 1);
  // Runs the background part but not the main queue, which leaves the change halfway: the restart
  // is done and the flag still up.
  settle();
  EXPECT_EQ(model_->count("queryVideo"), 1) << "one restart";
  EXPECT_TRUE(screen.isChangingStream) << "until its main-queue step";
  screen.toolButtons.onStreamButtonClick();
  EXPECT_EQ(preview->recordingStreamType(), 1);

  platform::mainQueue()->drain();
  EXPECT_FALSE(screen.isChangingStream);
  screen.toolButtons.onStreamButtonClick();
  EXPECT_EQ(preview->recordingStreamType(), 3) << "smooth again once the restart ended";
  finish();
  // Four taps, two restarts. The refused taps neither queued work nor showed a warning.
  EXPECT_EQ(model_->count("queryVideo"), 2);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(RecordingsNavigation, TheStreamButtonRefusesEmptyAndPausedPanes) {
  // paused has no effect when bound is false, since there is no playing pane to set it on. The
  // texts ask the user to add a device and to wait while loading.
  struct Case {
    const char *name;
    bool bound, paused;
    const char *warning;
  } cases[] = {{"empty", false, false, "请添加设备！"},
               {"paused", true, true, "正在加载中，请稍后"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The toast record is shared by the cases, so each one starts it empty.
    toasts_->clear();
    ZQRecordingsViewController &screen = stackedScreen(kPlain);
    if (c.bound) playingPane()->isPause = c.paused;
    screen.toolButtons.onStreamButtonClick();
    EXPECT_EQ(warnings(), std::vector<std::string>{c.warning});
    EXPECT_FALSE(screen.isChangingStream);
    // Pending work is run before counting, so a restart queued by mistake would show up.
    finish();
    EXPECT_EQ(model_->count("queryVideo"), 0);
  }
}

TEST_F(RecordingsNavigation, TheLiveButtonOpensLiveViewOnThePanesChannel) {
  struct Case {
    const char *name;
    bool bound;
  } cases[] = {{"a channel", true}, {"an empty pane", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQRecordingsViewController &screen = stackedScreen(kPlain);
    Pane pane;
    if (c.bound) {
      pane = playingPane();
      // The pane's channel is listed with the shared manager before the jump.
      channels_.setChannelInfoList({pane->channelInfo});
    }
    screen.toolButtons.onLiveButtonClick();
    // The jump replaces the content of the side-menu container instead of pushing onto the
    // recordings stack.
    auto *live =
        dynamic_cast<platform::ui::NavigationController *>(container_->contentViewController());
    ASSERT_TRUE(live);
    EXPECT_EQ(live->identifier(), "LiveNavigationController");
    EXPECT_EQ(ZQPublicUtil::storage().currentIdentifier, "LiveNavigationController");
    // value(0) gives null for an empty list, so the check below fails cleanly instead of reading
    // past the end.
    auto *first = dynamic_cast<ZQStubViewController *>(live->viewControllers().value(0));
    ASSERT_TRUE(first);
    // Passing no input and passing an input without a channel both count as nothing handed over.
    const auto *input = zqInputOf<ZQLiveSectionInput>(live);
    const auto handed = input ? input->playBackChannel : ZQRecordingsViewController::Channel();
    if (!c.bound) {
      EXPECT_FALSE(handed) << "no channel to pass";
      continue;
    }
    ASSERT_TRUE(handed);
    // A separate object for the same camera, recognised by its device id and channel index.
    EXPECT_NE(handed, pane->channelInfo) << "a record of its own";
    EXPECT_EQ(handed->deviceId(), pane->channelInfo->deviceId());
    EXPECT_EQ(handed->channelDetailInfo()->channelIndex(), 1);
    EXPECT_EQ(first->size(), QSize(375, 667)) << "the main screen's bounds";
  }
}

TEST_F(RecordingsNavigation, TheLiveButtonNeedsTheLiveRight) {
  ZQRecordingsViewController &screen = stackedScreen(kPlain);
  const Pane pane = playingPane();
  // A recorder's share with playback but no live view.
  pane->channelInfo->channelDetailInfo()->setDVRType(1);
  pane->channelInfo->setPermission(4);
  channels_.setChannelInfoList({pane->channelInfo});
  screen.toolButtons.onLiveButtonClick();
  // The single toast says that the user may not watch this camera live. After it the container and
  // the stored identifier must be as before.
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"您没有权限查看该摄像机的实况。"});
  EXPECT_EQ(container_->contentViewController(), nav_);
  EXPECT_NE(ZQPublicUtil::storage().currentIdentifier, "LiveNavigationController");
}

TEST_F(RecordingsNavigation, TheSegmentButtonServesRecordersAndProtocolTwoPlatforms) {
  // The rule behind the table: type 1 opens, type 0 does not, and type 2 opens only when its
  // device record has protocol 2. A protocol of -1 adds no record.
  struct Case {
    const char *name;
    int32_t dvrType;
    int32_t protocol;  // of the platform's device record; -1 none
    bool opens;
  } cases[] = {{"camera", 0, -1, false},
               {"recorder", 1, -1, true},
               {"platform, 2", 2, 2, true},
               {"platform, 1", 2, 1, false},
               {"platform, no record", 2, -1, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    toasts_->clear();
    ZQRecordingsViewController &screen = stackedScreen(kPlain);
    const Pane pane = playingPane();
    // The pane may not carry its device, in which case it is looked up by the channel's device id.
    const auto device = pane->deviceInfo()
                            ? pane->deviceInfo()
                            : ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(
                                  pane->channelInfo->deviceId());
    ASSERT_TRUE(device);
    device->setDVRType(c.dvrType);
    // The 12 has to match the record's setDevId below: the record is tied to the channel by this
    // number and the platform's device id.
    pane->channelInfo->channelDetailInfo()->setVmsDevId(12);
    // The manager is shared between cases, so old records are removed first; otherwise the case
    // without a record could find an earlier one.
    ZQInVmsDeviceInfoManager::sharedInstance().deleteInVmsDeviceInfoBeanListByVmsDeviceId(
        device->deviceId());
    if (c.protocol >= 0) {
      auto record = std::make_shared<ZQInVmsDeviceInfoBean>();
      record->setVmsDeviceId(device->deviceId());
      record->setDevId(12);
      record->setAccessProtocol(c.protocol);
      ZQInVmsDeviceInfoManager::sharedInstance().addInVmsDevice(record);
    }
    // Not the normal speed, which is 9, so the "speed 0 9" expected below is a real change for
    // pane 0.
    pane->currentSpeed = 10;
    screen.toolButtons.onSectionRecordButtonClick();
    finish();
    EXPECT_EQ(overview() != nullptr, c.opens);
    EXPECT_EQ(screen.segment.isEnterSectionVC, c.opens);
    EXPECT_EQ(toastTexts(),
              c.opens ? std::vector<std::string>{} : std::vector<std::string>{"设备不支持"});
    EXPECT_EQ(model_->asked("speed"),
              c.opens ? std::vector<std::string>{"speed 0 9"} : std::vector<std::string>{});
    ZQInVmsDeviceInfoManager::sharedInstance().deleteInVmsDeviceInfoBeanListByVmsDeviceId(
        device->deviceId());
  }
}

TEST_F(RecordingsNavigation, TheSegmentButtonWaitsForAPlayingPane) {
  ZQRecordingsViewController &screen = stackedScreen(kPlain);
  const Pane pane = playingPane();
  pane->isPause = true;
  // A paused pane gets the same loading warning as from the stream button, and neither the
  // overview nor the flag follows.
  screen.toolButtons.onSectionRecordButtonClick();
  EXPECT_EQ(warnings(), std::vector<std::string>{"正在加载中，请稍后"});
  EXPECT_FALSE(overview());
  EXPECT_FALSE(screen.segment.isEnterSectionVC);
}

// The whole round: the overview gets the pane at its play time, the
// other panes stop while the pane's stream goes on for the overview at
// 1X, and coming back puts the pane at that time and its own speed.
TEST_F(RecordingsNavigation, TheSegmentOverviewAndTheWayBack) {
  ZQRecordingsViewController &screen = stackedScreen(kNotched);
  const Pane pane = playingPane(1.7e9);
  const auto others = lanChannels(2, 2);
  // Panes 1 and 3 get channels while pane 2 stays empty, so the calls below show how an empty pane
  // is treated.
  model_->bind(1, others[0]);
  model_->bind(3, others[1]);
  pane->currentSpeed = 10;
  // The state, the fisheye mode and the bowl setting all start at values that the way in has to
  // change or the way back restore.
  pane->channelInfo->setRecordStreamState(3);
  zqSetVideoFishEyeMode(true);
  model_->player()->setIsFishEyeBowlModel("true");
  // Forgets the calls made during setup, so that only the button's own are compared.
  model_->clearCalls();

  screen.toolButtons.onSectionRecordButtonClick();
  ZQSectionRecordingViewController *segments = overview();
  ASSERT_TRUE(segments);
  EXPECT_EQ(segments->entries().recordModel, screen.playbackModel);
  // The overview works on the same model and pane objects, not on copies, so what it changes is
  // changed here as well.
  EXPECT_EQ(segments->entries().recordCellBean, pane);
  // Both times are compared as formatted text, after the same conversion.
  EXPECT_EQ(ZQPublicUtil::getDateStringWithTimeStruct(segments->entries().playbackTime),
            ZQPublicUtil::getDateStringWithTimeStruct(
                ZQPublicUtil::getGregorianTimeStructWithDate(1.7e9)));
  // Pane 2 is named although it is empty, and pane 0 is absent, so its stream goes on. The stop is
  // recorded before any queue has run.
  EXPECT_EQ(model_->asked("stopRecord"), std::vector<std::string>{"stopRecord 1,2,3"});
  EXPECT_EQ(pane->channelInfo->recordStreamState(), 0) << "left to the overview";
  finish();
  EXPECT_EQ(model_->asked("speed"), std::vector<std::string>{"speed 0 9"});
  EXPECT_EQ(pane->currentSpeed.load(), 10) << "the pane keeps its speed";
  EXPECT_EQ(model_->player()->isFishEyeBowlModel(), "false");

  // The overview moved the pane; its way back goes to the time it was
  // opened at.
  pane->selectDate = 1.7e9 + 600;
  model_->clearCalls();
  ASSERT_TRUE(nav_->popViewControllerAnimated(false));
  EXPECT_EQ(nav_->topViewController(), &screen);
  EXPECT_EQ(pane->selectDate, std::optional<double>(1.7e9));
  EXPECT_FALSE(screen.segment.isEnterSectionVC);
  // All four panes are queried on return, the one that had kept its stream included.
  EXPECT_EQ(model_->asked("startQuery"), std::vector<std::string>{"startQuery 0,1,2,3"});
  finish();
  EXPECT_EQ(model_->player()->isFishEyeBowlModel(), "true") << "the bowl of display mode 0";
  // The mode is global and would carry over into later tests.
  zqSetVideoFishEyeMode(false);
}

TEST_F(RecordingsNavigation, TheWayBackPutsThePanesSpeedBackOnTheDevice) {
  ZQRecordingsViewController &screen = stackedScreen(kPlain);
  const Pane pane = playingPane();
  // On return the device is at 1X from the way in. Speeds 10 and 7 have to be sent again, while 9
  // is what it has already, so nothing is sent.
  struct Case {
    int32_t speed;
    std::vector<std::string> sent;
  } cases[] = {{10, {"speed 0 10"}}, {7, {"speed 0 7"}}, {9, {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.speed);
    pane->currentSpeed = c.speed;
    // One screen serves all three rounds, so each case after the first also shows that the button
    // works again after a return.
    screen.toolButtons.onSectionRecordButtonClick();
    ASSERT_TRUE(overview());
    // Lets the way in send its own 1X command before the record is cleared; otherwise it could be
    // counted with the way back.
    finish();
    model_->clearCalls();
    ASSERT_TRUE(nav_->popViewControllerAnimated(false));
    finish();
    EXPECT_EQ(model_->asked("speed"), c.sent);
    // Back on the screen the grid is loaded afresh: the pane's picture
    // comes again.
    ZQLiveCollectionViewCell *cell = screen.views.collectionView()->cellForItem(0);
    cell->coverView->hide();
    cell->coverView3->hide();
  }
}

}  // namespace
