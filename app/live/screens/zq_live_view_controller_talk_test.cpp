// Voice intercom from the live screen, offscreen, the talk's device calls
// scripted: the conflict codes and what each leads to, the chooser's list,
// the talk bar and the floating button, the microphone's refusal, and the
// closes the rest of the app asks for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/panes/zq_video_screen_modes.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_hang_up_view.h"
#include "app/live/screens/zq_live_talk_delegates.h"
#include "app/live/screens/zq_live_view_talk_test_support.h"
#include "app/live/screens/zq_record_permission.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"

namespace {

using live_talk_test::Channel;
using live_talk_test::Device;

// Drives the talk panel with two recorders and compares what reached the scripted device calls,
// the toasts and the pane marks. A test builds the screen with twoRecorders(), acts on it, lets
// the queued work finish with settle() and then reads the records. startCode and stopCode decide
// how the scripted start and stop end, 0 being success. A loop that builds the screen again first
// empties channels_ and the shared device list, since both outlive one case.
class LiveTalkScreenTest : public live_talk_test::LiveTalkTest {
 protected:
  // Two recorders, A with two channels in the first two panes, B without.
  ZQLiveViewController &twoRecorders() {
    // The first number shows up as the device id in the records: "start 1/2" is channel 2 of
    // recorder A, "start 2" a talk with recorder B as a whole.
    a_ = onlineRecorder(1, 2, &channels_);
    b_ = onlineRecorder(2, 0, nullptr);
    return screenWith(channels_);
  }
  // The pointers are borrowed from the model's cells and serve for comparing identity while the
  // screen lives.
  std::vector<ZQLiveCellBean *> micPanes(ZQLiveViewController &s) {
    std::vector<ZQLiveCellBean *> out;
    for (const auto &c : s.liveModel->getAllStuffCell())
      if (c->isMicro.load()) out.push_back(c.get());
    return out;
  }
  // The channel is asked for first, so a talk that has both a channel and a device reads as a
  // channel talk.
  std::string party() {
    if (auto c = manager_->intercomingChannelInfo())
      return "channel " + std::to_string(c->channelDetailInfo()->channelIndex());
    if (auto d = manager_->intercomingDeviceInfo()) return "device " + d->deviceId();
    return "none";
  }
  Device a_, b_;
  std::vector<Channel> channels_;
};

// Each classification, and what the request then does; the don't-ask flag
// is set so that conflicts switch at once.
TEST_F(LiveTalkScreenTest, EachConflictCodeLeadsToItsOperation) {
  struct Case {
    const char *name;
    int running;  // 0 none, 1 channel talk on pane 0, 2 device talk on A
    int selectedPane;
    int source;  // 0 the talk button, 1 the chooser row of `row`
    // Has a meaning for source 1 alone; the button cases leave it at 0.
    int row;     // 0 recorder A, 1 recorder B
    // 0 means no talk is running. While a channel talk runs, its own pane gives 3 and another
    // target 2; while a device talk runs, that device's row gives 6 and another target 5. Codes 3
    // and 6 close the talk, 2 and 5 close it and open the new one.
    int code;
    // In order: the stop has to come before the start, since one talk runs at a time. "button,
    // another pane" goes from channel 1 to channel 2 of the same recorder and still gives "stop
    // 1", then "start 1/2".
    std::vector<std::string> calls;
    std::string partyAfter;
  } cases[] = {
      {"button, no talk", 0, 0, 0, 0, 0, {"start 1/1"}, "channel 1"},
      {"button, its own pane", 1, 0, 0, 0, 3, {"stop 1"}, "none"},
      {"button, another pane", 1, 1, 0, 0, 2, {"stop 1", "start 1/2"}, "channel 2"},
      {"button, device talk", 2, 1, 0, 0, 5, {"stop 1", "start 1/2"}, "channel 2"},
      {"row, no talk", 0, 0, 1, 1, 0, {"start 2"}, "device 2"},
      {"row of the talking device", 2, 0, 1, 0, 6, {"stop 1"}, "none"},
      {"row, channel talk", 1, 0, 1, 1, 2, {"stop 1", "start 2"}, "device 2"},
      {"row of another device", 2, 0, 1, 1, 5, {"stop 1", "start 2"}, "device 2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    channels_.clear();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQLiveViewController &s = twoRecorders();
    ZQPublicUtil::storage().writeVoiceIntercomToVoiceIntercomFlag(true);
    const auto panes = s.liveModel->getAllStuffCell();
    // The running talk is opened on the manager directly, without the button's own checks; the
    // mark a channel talk puts on its pane is set by hand.
    if (c.running == 1) {
      ASSERT_TRUE(manager_->startVoiceIntercomWithDeviceInfo(a_, panes[0]));
    }
    if (c.running == 1) panes[0]->isMicro = true;
    if (c.running == 2) {
      ASSERT_TRUE(manager_->startVoiceIntercomWithDeviceInfo(a_, nullptr));
    }
    s.liveModel->setSelectLiveCell(panes[c.selectedPane]);
    settle();
    // Drops the start made by the setup, so that calls() holds just what the request does.
    clearRecords();
    // hasAnotherDeviceInVoiceIntercom() takes no arguments: the source, the device list and the
    // row must be in the panel before it is asked.
    s.talkPanel().isCollectionCellOrTableviewCell = c.source;
    s.talkPanel().voiceIntercomDevListDeviceNum();
    s.talkPanel().voiceTableviewIndex = c.row;
    // Read before the request runs, because the request changes the talk that is being classified.
    EXPECT_EQ(s.talkPanel().hasAnotherDeviceInVoiceIntercom(), c.code);
    if (c.source == 0)
      s.talkPanel().onIntercomButtonClickWithSelected(false);
    else
      s.talkPanel().selectButtonChangeWithIndexPath({0, c.row});
    settle();
    EXPECT_EQ(calls(), c.calls);
    EXPECT_EQ(party(), c.partyAfter);
    // The manager outlives the case, and a talk left open would turn the next "no talk" case into
    // a conflict.
    manager_->closeCurrentVoiceIntercom();
    settle();
  }
}

// Without the flag a conflict asks first; "否" changes nothing, "是" switches.
TEST_F(LiveTalkScreenTest, AConflictAsksBeforeItSwitches) {
  ZQLiveViewController &s = twoRecorders();
  const auto panes = s.liveModel->getAllStuffCell();
  // Channel 1 talks while the second pane is selected, the situation of code 2 above, this time
  // without the flag.
  ASSERT_TRUE(manager_->startVoiceIntercomWithDeviceInfo(a_, panes[0]));
  s.liveModel->setSelectLiveCell(panes[1]);
  settle();
  clearRecords();
  s.talkPanel().onIntercomButtonClickWithSelected(false);
  settle();
  auto *question = qobject_cast<ZQCustomAlertView *>(s.talkPanel().voiceIntercomAlertView.data());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->subtitleLabel->text(),
            QString::fromUtf8("只支持一路语音对讲。关闭正在进行的语音对讲？"));
  // While the question is open the old talk has not been stopped and the new one not started.
  EXPECT_TRUE(calls().empty());
  // The right button is the "是" that switches.
  question->onRightButtonClick();
  settle();
  EXPECT_EQ(calls(), (std::vector<std::string>{"stop 1", "start 1/2"}));
  EXPECT_EQ(party(), "channel 2");
  // The mark has moved: the second pane carries it and the first has lost it.
  EXPECT_EQ(micPanes(s), std::vector<ZQLiveCellBean *>{panes[1].get()});
}

TEST_F(LiveTalkScreenTest, OpeningATalkTurnsEveryPaneSoundOffAndReportsTheStart) {
  struct Case {
    // The result scripted for the start. 114 has a message of its own, while 3 stands for the
    // failures that share the general one.
    int32_t code;
    const char *toast;
  } cases[] = {{0, "开启语音对讲成功"}, {114, "网络连接超时"}, {3, "开启语音对讲失败"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    channels_.clear();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQLiveViewController &s = twoRecorders();
    const auto panes = s.liveModel->getAllStuffCell();
    // Sound is on in the pane that is not going to talk, which shows that the talk silences other
    // panes besides its own.
    panes[1]->isPlayAudio = true;
    clearRecords();
    startCode = c.code;
    s.talkPanel().onIntercomButtonClickWithSelected(false);
    settle();
    // Holds for the failing codes as well: the sound goes off whether or not the talk opens, and
    // the microphone mark below appears on success alone.
    EXPECT_FALSE(panes[1]->isPlayAudio.load());
    EXPECT_EQ(panes[0]->isMicro.load(), c.code == 0);
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    // Back to success before the next case builds its screen and opens a talk.
    startCode = 0;
    manager_->closeCurrentVoiceIntercom();
    settle();
  }
}

// Who may talk from the chooser, and who not.
TEST_F(LiveTalkScreenTest, TheChooserListsOnlineCamerasAndRecordersThatMayTalk) {
  struct Case {
    const char *name;
    int32_t kind;
    bool online, demo;
    int shareType;  // -1 not shared
    // The third field is the talk right: "0;0;1;0" is listed as a function share and "1;1;0;1" is
    // not. The other two kinds of share stay out even with that field set.
    const char *permissions;
    bool listed;
  } cases[] = {
      {"camera", 0, true, false, -1, "", true},
      {"recorder", 1, true, false, -1, "", true},
      {"platform", 2, true, false, -1, "", false},
      {"other kind", 3, true, false, -1, "", false},
      {"offline", 1, false, false, -1, "", false},
      {"demo", 0, true, true, -1, "", false},
      {"function share with talk", 0, true, false, 2, "0;0;1;0", true},
      {"function share without talk", 0, true, false, 2, "1;1;0;1", false},
      {"channel share with talk", 0, true, false, 3, "0;0;1;0", false},
      {"whole-device share", 0, true, false, 0, "1;1;1;1", false},
  };
  // One screen serves the whole table; the count follows the shared device list, which is why that
  // list is emptied for each case.
  ZQLiveViewController &s = makeScreen();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    Device d;
    if (c.shareType < 0) {
      d = addLanDevice(5, c.demo);
    } else {
      d = addDevice("SN" + std::string(c.name), 0, "SDK2");
      auto share = std::make_shared<ZQShareDeviceInfoBean>();
      // The field is unsigned; the -1 for "not shared" went the other way above and is not
      // converted here.
      share->deviceShareType = static_cast<uint64_t>(c.shareType);
      share->permissionStr = c.permissions;
      d->setShareDeviceInfo(share);
    }
    d->setDVRType(c.kind);
    // A user id is what makes the device count as online; the offline case differs from the listed
    // recorder in this alone.
    if (c.online) d->setUserId(3);
    EXPECT_EQ(s.talkPanel().voiceIntercomDevListDeviceNum(), c.listed ? 1 : 0);
  }
}

TEST_F(LiveTalkScreenTest, TheChooserSlidesUpAndItsSwitchShowsTheTalkingDevice) {
  ZQLiveViewController &s = twoRecorders();
  s.talkPanel().onIntercomButtonLongPressed();
  settle();
  ASSERT_TRUE(s.talkPanel().voiceIntercomBgView);
  ASSERT_NE(s.talkPanel().voiceIntercomTableView, nullptr);
  // 270 is the 180 of the table plus 90 for the rest of the panel, which sits on the bottom edge
  // with no margin here.
  EXPECT_EQ(s.talkPanel().voiceIntercomView->geometry(),
            QRect(0, s.height() - 270, s.width(), 270));
  // Recorder B is listed although it has no channels, since a row opens a talk with the device and
  // not with a channel.
  EXPECT_EQ(s.talkPanel().voiceIntercomTableView->numberOfRowsInSection(0), 2);
  // The row's switch asks the screen, which opens B's talk and redraws.
  auto row = [&](int r) {
    // Looked up anew at each use, because a redraw may put another cell in the row. The cast gives
    // null for a missing cell or one of another type.
    return dynamic_cast<ZQVoiceIntercomDeviceTableViewCell *>(
        s.talkPanel().voiceIntercomTableView->cellForRowAtIndexPath({0, r}));
  };
  ASSERT_NE(row(1), nullptr);
  QTest::mouseClick(row(1)->voiceIntercomSwitch, Qt::LeftButton);
  settle();
  EXPECT_EQ(party(), "device 2");
  // The switches show the one running talk: B's is on, so A's must be off.
  EXPECT_FALSE(row(0)->voiceIntercomSwitch->isChecked());
  EXPECT_TRUE(row(1)->voiceIntercomSwitch->isChecked());
  // A tap on the panel stays there; one on the background closes it.
  QTest::mouseClick(s.talkPanel().voiceIntercomView, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(s.talkPanel().voiceIntercomBgView);
  QTest::mouseClick(s.talkPanel().voiceIntercomBgView, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(s.talkPanel().voiceIntercomBgView);
  // Closing the chooser does not end the talk that was opened from it.
  EXPECT_EQ(party(), "device 2");
}

// The panel's bottom margin and side insets by screen and orientation, laid
// out again in place when the screen turns.
TEST_F(LiveTalkScreenTest, TheChooserIsLaidOutAgainForTheNewOrientation) {
  // Added to the 270 of the plain panel: 34 below for 828x1792 in portrait, giving 304 from y 540;
  // 21 below and 44 on both sides in landscape, giving 291 high and 756 wide; nothing for
  // 750x1334; 20 for 2048x2732, giving 290.
  struct Case {
    QSize mode;
    bool landscape;
    QSize window;
    QRect panel;
  } cases[] = {
      {{828, 1792}, false, {390, 844}, {0, 844 - 304, 390, 304}},
      {{828, 1792}, true, {844, 390}, {44, 390 - 291, 844 - 88, 291}},
      {{750, 1334}, true, {667, 375}, {0, 375 - 270, 667, 270}},
      {{2048, 2732}, false, {390, 844}, {0, 844 - 290, 390, 290}},
  };
  ZQLiveViewController &s = twoRecorders();
  s.talkPanel().onIntercomButtonLongPressed();
  settle();
  ASSERT_TRUE(s.talkPanel().voiceIntercomView);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.panel.width());
    // Pixel size, orientation and window size are all in place before the panel is laid out again
    // from them.
    platform::ui::ScreenMetrics::setModePixelSize(c.mode);
    zqSetVideoLandScreen(c.landscape);
    s.resize(c.window);
    s.talkPanel().reloadRotationVoiceIntercomView();
    EXPECT_EQ(s.talkPanel().voiceIntercomView->geometry(), c.panel);
    // The table keeps its height in all four cases; the margin makes the panel taller and not the
    // list.
    EXPECT_EQ(s.talkPanel().voiceIntercomTableView->height(), 180);
  }
  // The orientation is not part of the screen object, so it is put back to portrait for the tests
  // that follow.
  zqSetVideoLandScreen(false);
}

TEST_F(LiveTalkScreenTest, ALongPressWithoutDevicesOnlySaysSo) {
  ZQLiveViewController &s = makeScreen();
  s.talkPanel().onIntercomButtonLongPressed();
  settle();
  EXPECT_FALSE(s.talkPanel().voiceIntercomBgView);
  // The empty list is noticed before the microphone is asked for, so the user meets no permission
  // question for a talk that cannot happen.
  EXPECT_EQ(mic_->asked.load(), 0);
  EXPECT_EQ(toasts(), std::vector<std::string>{"暂无设备支持语音对讲"});
}

// A desktop without a microphone says so; no permission box, no button to
// a settings page it does not have.
TEST_F(LiveTalkScreenTest, NoMicrophoneIsSaidAsSuchWithoutAPermissionBox) {
  ZQLiveViewController &s = twoRecorders();
  mic_->granted = false;
  clearRecords();
  s.talkPanel().onIntercomButtonClickWithSelected(false);
  settle();
  EXPECT_TRUE(alerts_->messages.empty());
  // The refusal comes before the device is called, so there is no start that would have to be
  // undone.
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(toasts(), std::vector<std::string>{"未检测到麦克风，无法语音对讲"});
  EXPECT_FALSE(manager_->hasOpenVoiceIntercome());
}

TEST_F(LiveTalkScreenTest, TheRecordCheckRunsOnlyWhenGranted) {
  struct Case {
    // Granted runs the work at once. Denied shows one hint and does not ask again. Undetermined
    // asks once and does not run the work in this call.
    int state;
    int ran, asked;
    size_t hints;
  } cases[] = {{ZQPermissionSystem::kRecordGranted, 1, 0, 0},
               {ZQPermissionSystem::kRecordDenied, 0, 0, 1},
               {ZQPermissionSystem::kRecordUndetermined, 0, 1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    mic_->state = c.state;
    mic_->asked = 0;
    alerts_->messages.clear();
    int ran = 0;
    // The work writes to a local of this pass, so settle() has to follow before the pass ends.
    ZQRecordPermission::sharedInstance().hasGetRecordPermissionButNoBlock(nullptr, [&] { ++ran; });
    settle();
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(mic_->asked.load(), c.asked);
    EXPECT_EQ(alerts_->messages.size(), c.hints);
  }
}

// The talk bar over the window: a hang-up that closes takes down the bar
// and the floating button; one that fails says so and keeps both, with no
// close notice.
TEST_F(LiveTalkScreenTest, HangingUpRemovesTheBarAndTheFloatingButtonOnlyWhenClosed) {
  for (const int32_t stop : {0, 7}) {
    SCOPED_TRACE(stop);
    channels_.clear();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQLiveViewController &s = twoRecorders();
    s.talkPanel().onIntercomButtonClickWithSelected(false);
    settle();
    ASSERT_NE(host_->button(), nullptr);
    int notices = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventCloseVoiceIntercomCallBack,
        [&](const platform::Notification &) { ++notices; });
    QTest::mouseClick(host_->button(), Qt::LeftButton);
    auto *bar = window_->findChild<ZQHangUpView *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->infoLabel->text(), "CH 1");
    EXPECT_EQ(bar->contentView->geometry().center(), window_->rect().center());
    // Clears the toast of the successful start, leaving the hang-up's own to be compared.
    clearRecords();
    // Set after the talk is open, so that it bears on the hang-up alone.
    stopCode = stop;
    QTest::mouseClick(bar->hangUpButton, Qt::LeftButton);
    settle();
    // Widgets given to deleteLater() are freed when their DeferredDelete event is delivered;
    // without this call findChild() could still find the bar.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool closed = stop == 0;
    EXPECT_EQ(window_->findChild<ZQHangUpView *>() != nullptr, !closed);
    EXPECT_EQ(host_->button() != nullptr, !closed);
    // The count is exact: a hang-up that closes posts the notice twice, one that fails not at all.
    EXPECT_EQ(notices, closed ? 2 : 0);
    EXPECT_EQ(toasts(), closed ? std::vector<std::string>{} : std::vector<std::string>{"关闭失败"});
    EXPECT_EQ(s.liveModel->getAllStuffCell()[0]->isMicro.load(), !closed);
    // Success again, so that the close below can end the talk whose hang-up was made to fail.
    stopCode = 0;
    // After the failed hang-up the bar is still a child of the window and would be found by a
    // later findChild().
    if (auto *left = window_->findChild<ZQHangUpView *>()) delete left;
    manager_->closeCurrentVoiceIntercom();
    settle();
  }
}

TEST_F(LiveTalkScreenTest, ATapOnTheCoverClosesTheBarAndTheTalkGoesOn) {
  twoRecorders().talkPanel().onIntercomButtonClickWithSelected(false);
  settle();
  ZQHangUpView *bar = ZQHangUpView::showHangUpView();
  ASSERT_NE(bar, nullptr);
  // Turned, it still covers the window with its card in the middle.
  window_->resize(844, 390);
  EXPECT_EQ(bar->geometry(), window_->rect());
  EXPECT_EQ(bar->contentView->geometry().center(), window_->rect().center());
  // A point in the corner, away from the card in the middle, so that the cover takes the click.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(3, 3));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window_->findChild<ZQHangUpView *>(), nullptr);
  EXPECT_TRUE(manager_->hasOpenVoiceIntercome());
  EXPECT_NE(host_->button(), nullptr);
}

// The close notice's handler leaves the marks of a talk it could not close.
TEST_F(LiveTalkScreenTest, TheCloseNoticeClearsThePaneMarkOnlyAfterAClose) {
  for (const int32_t stop : {0, 7}) {
    SCOPED_TRACE(stop);
    channels_.clear();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQLiveViewController &s = twoRecorders();
    s.talkPanel().onIntercomButtonClickWithSelected(false);
    settle();
    // The talk has opened by now; the code applies to the close that the notice's handler
    // attempts.
    stopCode = stop;
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventCloseVoiceIntercomCallBack);
    settle();
    EXPECT_EQ(s.liveModel->getAllStuffCell()[0]->isMicro.load(), stop != 0);
    stopCode = 0;
    manager_->closeCurrentVoiceIntercom();
    settle();
  }
}

// The device SDK reports a dropped device on its own thread: the talk is
// closed on the worker queue, and the pane's mark goes.
TEST_F(LiveTalkScreenTest, ADroppedDeviceClosesTheTalkOffTheReportingThread) {
  ZQLiveViewController &s = twoRecorders();
  s.talkPanel().onIntercomButtonClickWithSelected(false);
  settle();
  std::thread::id reporter;
  std::thread([&] {
    reporter = std::this_thread::get_id();
    ZQLiveTalkDelegates_::of(s.talkPanel())->closeVoiceIntercomStateByDeviceInfo(a_);
  }).join();
  // The join has ended the reporting thread, so what is left to wait for is the queued close, and
  // `reporter` can be read without a lock.
  settle();
  EXPECT_FALSE(manager_->hasOpenVoiceIntercome());
  // Together with the check above: the talk did close, and its stop ran on a thread other than the
  // reporter's.
  EXPECT_NE(stopThread, reporter);
  EXPECT_FALSE(s.liveModel->getAllStuffCell()[0]->isMicro.load());
}

TEST_F(LiveTalkScreenTest, TheStartLogNamesTheDeviceAndChannelOnly) {
  ZQLiveViewController &s = twoRecorders();
  // Planted in the device the talk uses, so that a log line printing its login data would be
  // caught below.
  a_->localDeviceInfo()->password = "secret-pw";
  std::vector<std::string> lines;
  std::mutex lock;
  platform::Logger::setSink([&](platform::LogLevel, const std::string &line) {
    // Lines can be logged from the worker queue while the main thread logs too.
    std::lock_guard<std::mutex> g(lock);
    lines.push_back(line);
  });
  s.talkPanel().onIntercomButtonClickWithSelected(false);
  settle();
  // Taken out before `lines` is read without the lock and before the locals it refers to are gone.
  platform::Logger::setSink({});
  bool named = false;
  for (const auto &line : lines) {
    EXPECT_EQ(line.find("secret-pw"), std::string::npos) << line;
    // Device 1, channel 1; one such line among the others is enough.
    named |= line.find("start startVoice:1 chlInfo:1") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

TEST_F(LiveTalkScreenTest, ClosingForTheAppCallsBackOnlyWhenATalkRan) {
  ZQLiveViewController &s = twoRecorders();
  int called = 0;
  s.talkPanel().closeCollectionCellVoiceIntercomState([&] { ++called; });
  settle();
  // With no talk to close the callback is dropped and not called late, so a caller must not wait
  // for it.
  EXPECT_EQ(called, 0);
  s.talkPanel().onIntercomButtonClickWithSelected(false);
  settle();
  s.talkPanel().closeCollectionCellVoiceIntercomState([&] { ++called; });
  settle();
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(manager_->hasOpenVoiceIntercome());
  EXPECT_FALSE(s.barsPanel().voiceIntercomButton->isChecked());
}

TEST_F(LiveTalkScreenTest, TurningSoundOnDuringATalkClosesIt) {
  ZQLiveViewController &s = twoRecorders();
  s.talkPanel().onIntercomButtonClickWithSelected(false);
  settle();
  clearRecords();
  s.talkPanel().dismissConflict();
  settle();
  EXPECT_FALSE(manager_->hasOpenVoiceIntercome());
  // The pane that was talking gets the sound: the microphone mark goes, the speaker comes on, and
  // the single toast speaks of the speaker and not of the close.
  EXPECT_TRUE(s.liveModel->getAllStuffCell()[0]->isPlayAudio.load());
  EXPECT_FALSE(s.liveModel->getAllStuffCell()[0]->isMicro.load());
  EXPECT_EQ(toasts(), std::vector<std::string>{"开始扬声器"});
}

TEST(ZQVoiceIntercomDeviceTableViewCell, TheIconFollowsTheDeviceKindInOrder) {
  struct Case {
    // The first that applies wins: local, then quick, then shared, then plain cloud. The second
    // row is both quick and shared and shows the quick picture; the first has cloud data as well
    // and still shows the local one.
    bool local, quick, shared;
    const char *picture;
  } cases[] = {{true, false, false, "本地设备"},
               {false, true, true, "免注册添加设备"},
               {false, false, true, "共享设备"},
               {false, false, false, "云设备"}};
  for (const Case &c : cases) {
    ZQDeviceInfoBean d;
    if (c.local) d.setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
    // Set in all four cases, since the next line writes through it.
    d.setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    d.cloudDeviceInfo()->isFastAddDevice = c.quick;
    if (c.shared) d.setShareDeviceInfo(std::make_shared<ZQShareDeviceInfoBean>());
    EXPECT_EQ(ZQVoiceIntercomDeviceTableViewCell::deviceKindImageName(d), c.picture);
  }
}

TEST(ZQVoiceIntercomDeviceTableViewCell, ARowWithoutItsDelegateIgnoresTheSwitch) {
  struct Counter : ZQVoiceIntercomDeviceTableViewCellDelegate {
    std::vector<int> rows;
    void selectButtonChangeWithIndexPath(platform::ui::IndexPath p) override {
      rows.push_back(p.row);
    }
  };
  auto delegate = std::make_shared<Counter>();
  ZQVoiceIntercomDeviceTableViewCell cell;
  cell.setCellWithDelegate(delegate, true, {0, 3}, std::make_shared<ZQDeviceInfoBean>());
  cell.selectButtonClicked();
  EXPECT_EQ(delegate->rows, std::vector<int>{3});
  std::weak_ptr<Counter> gone = delegate;
  // Drops the test's own reference. The cell must not keep the delegate alive, and a click after
  // that has to find it gone and do nothing.
  delegate.reset();
  cell.selectButtonClicked();
  // Shows that the cell held no owning reference.
  EXPECT_TRUE(gone.expired());
}

}  // namespace
