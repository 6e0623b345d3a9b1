// The PTZ panel and the number picker offscreen: opening and closing, the
// modes, the held zoom and focus moves as handed to the facades (recorded),
// the share's permission and the platform's failure notice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/panes/screens/ptz_control_view.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/screens/zq_ptz_preset_view.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/main_queue.h"

namespace {

using live_view_test::Channel;
using live_view_test::Channels;

// Checks the PTZ panel with no camera behind it: screenWith() builds a shown screen and swaps the
// panel's sender for one that stores each move in sent_ as command, tag and speed. Tests press
// buttons or call handlers, then compare whole sequences, so a missing, doubled or misplaced stop
// fails. SetUp stores speed 4, which is why the expected moves end in 4 unless a test writes
// another. Toasts go to a recording presenter. The number picker is tested alone at the end,
// through a delegate that notes what it is told.
struct PtzSent {
  int32_t command, tag, speed;
  // Comparing vectors of moves with EXPECT_EQ needs this operator.
  bool operator==(const PtzSent &o) const {
    return command == o.command && tag == o.tag && speed == o.speed;
  }
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of PtzSent;
// without it a failure prints raw bytes. The stream goes back to decimal after the command, so a
// zoom start reads {0x302, 0, 4}.
void PrintTo(const PtzSent &s, std::ostream *os) {
  *os << "{0x" << std::hex << s.command << std::dec << ", " << s.tag << ", " << s.speed << "}";
}

class LivePtzPanelTest : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    setQMTKPresenter(toasts_);
    // The storage is shared by the whole process and the speed test leaves -3 in it, so a known
    // speed is written before each test.
    ZQAppStorage::sharedInstance().writePTZRevolutions(4);
  }
  void TearDown() override {
    setQMTKPresenter(nullptr);
    LiveViewTest::TearDown();
  }

  // A shown screen of `panes` panes, the first holding the channel and
  // selected and playing; moves are written down.
  ZQLiveViewController &screenWith(const Channels &channels, uint64_t panes = 4) {
    ZQLiveViewController &s =
        makeScreen({390, 844}, [&](ZQLiveViewController &v) { v.setInitialList(channels); });
    // Qt reports a widget as visible only when its ancestors are shown too, so the isVisible()
    // checks depend on this.
    window_->show();
    // Installed before a pane is selected or the panel opened, so moves handed out from those
    // steps on are recorded too.
    s.ptzPanel().ptzSender_ = [this](const zq_live::ZQPtzSend &send) {
      sent_.push_back({send.command, send.optionTag, send.speed});
    };
    s.screenState().setPaneCount(panes);
    s.screenState().setPreviousPaneCount(s.screenState().paneCount());
    s.liveModel->updateScreenWithNewModel(static_cast<int32_t>(panes), false);
    s.liveModel->selectLiveCellWithIndex(0);
    s.reloadAllView();
    s.barStatePanel().updateStreamAndBottomBarStatus();
    // There may be no selected cell, hence the check. Hiding the covers stands in for a picture
    // having arrived.
    if (ZQLiveCollectionViewCell *cell = s.gridPanel().selectCell()) {
      cell->coverView->hide();
      cell->coverView3->hide();
    }
    return s;
  }
  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    // Other presenter calls are left out and the order is kept, so a test can compare the complete
    // list of messages.
    for (const auto &c : toasts_->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }

  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  std::vector<PtzSent> sent_;
};

TEST_F(LivePtzPanelTest, OpeningFromFourPanesSteersTheSelectedPaneAlone) {
  ZQLiveViewController &s = screenWith(lanChannels(2));
  ASSERT_EQ(s.screenState().paneCount(), 4u);
  s.ptzModePanel().onPTZButtonClick();
  EXPECT_TRUE(s.barsPanel().ptzButton->isChecked());
  EXPECT_EQ(s.screenState().paneCount(), 1u);
  EXPECT_EQ(s.layoutPanel().titleLabel->text(), "云台控制");
  EXPECT_EQ(static_cast<int32_t>(s.screenState().playStyle()), 1);
  // The style is written to storage as well as to the screen's state.
  EXPECT_EQ(ZQAppStorage::sharedInstance().readPlayStyle(), 1);
  EXPECT_TRUE(s.ptzPanel().isShowPTZDirectionView());
  EXPECT_TRUE(s.ptzPanel().PTZToolView->isVisible());
  EXPECT_FALSE(s.layoutPanel().screenButton->isEnabled());
  // The tool view is 79 high and ends 57 above the bottom edge: 844 - 79 - 57 = 708 for its top.
  EXPECT_EQ(s.ptzPanel().PTZToolView->geometry(), QRect(0, 844 - 79 - 57, 390, 79));
  ASSERT_NE(s.gridPanel().selectCell(), nullptr);
  // Going from four panes to one must keep the channel that was selected, not merely leave some
  // pane on screen.
  EXPECT_EQ(
      s.gridPanel().selectCell()->liveCellBean()->channelInfo->channelDetailInfo()->channelName(),
      "CH 1");
  EXPECT_TRUE(s.gridPanel().selectCell()->ptzControlView->isVisible());

  // The same button closes the panel, and everything the opening changed has to be put back.
  s.ptzModePanel().onPTZButtonClick();
  EXPECT_FALSE(s.barsPanel().ptzButton->isChecked());
  EXPECT_EQ(s.layoutPanel().titleLabel->text(), "实况");
  EXPECT_EQ(static_cast<int32_t>(s.screenState().playStyle()), 0);
  EXPECT_FALSE(s.ptzPanel().isShowPTZDirectionView());
  EXPECT_TRUE(s.ptzPanel().PTZToolView->isHidden());
  EXPECT_TRUE(s.layoutPanel().screenButton->isEnabled());
  // Back on the four panes it was opened from.
  EXPECT_EQ(s.screenState().paneCount(), 4u);
}

TEST_F(LivePtzPanelTest, ZoomAndFocusModes) {
  ZQLiveViewController &s = screenWith(lanChannels(1), 1);
  s.ptzModePanel().onPTZButtonClick();
  s.ptzPanel().onPTZZoomClick();
  // The style is 1 for zoom, 2 for focus and 0 for neither. The panel and the selected cell each
  // hold it, so both are checked.
  EXPECT_EQ(s.ptzModePanel().PTZControlStyle, 1);
  EXPECT_EQ(s.gridPanel().selectCell()->ptz().PTZControlStyle, 1);
  EXPECT_TRUE(s.ptzPanel().PTZZoomView->isVisible());
  EXPECT_EQ(s.ptzPanel().zoomFocusLabel->text(), "变倍");
  // The pane's direction arrows give way while zoom or focus is on and return at style 0.
  EXPECT_TRUE(s.gridPanel().selectCell()->ptz().ptzArrowHidden());
  s.ptzPanel().onPTZFocusClick();
  EXPECT_EQ(s.ptzPanel().zoomFocusLabel->text(), "聚焦");
  EXPECT_TRUE(s.ptzPanel().PTZButtonFocus->isChecked());
  EXPECT_FALSE(s.ptzPanel().PTZButtonZoom->isChecked());
  // A second click on the active mode's button leaves the mode instead of choosing it again.
  s.ptzPanel().onPTZFocusClick();
  EXPECT_EQ(s.ptzModePanel().PTZControlStyle, 0);
  EXPECT_TRUE(s.ptzPanel().PTZZoomView->isHidden());
  EXPECT_FALSE(s.gridPanel().selectCell()->ptz().ptzArrowHidden());
  for (QPushButton *b :
       {s.ptzPanel().PTZButtonZoom, s.ptzPanel().PTZButtonFocus, s.ptzPanel().PTZButtonPreset})
    EXPECT_FALSE(b->isChecked());
}

TEST_F(LivePtzPanelTest, HoldAndReleaseSendTheStartThenTheStop) {
  struct Case {
    bool focus, plus;
    // Both zoom directions share one stop command, while each focus direction has its own.
    int32_t start, stop;
  } cases[] = {
      {false, true, 0x0302, 0x0901},
      {false, false, 0x0304, 0x0901},
      {true, true, 0x0204, 0x0203},
      {true, false, 0x0202, 0x0201},
  };
  ZQLiveViewController &s = screenWith(lanChannels(1), 1);
  s.ptzModePanel().onPTZButtonClick();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.start);
    sent_.clear();
    // Clicking the button of the active mode would switch it off, so it is clicked only when the
    // mode differs. The second case finds zoom already on and the fourth finds focus on; neither
    // clicks.
    if (s.ptzModePanel().PTZControlStyle != (c.focus ? 2 : 1))
      c.focus ? s.ptzPanel().onPTZFocusClick() : s.ptzPanel().onPTZZoomClick();
    QPushButton *button = c.plus ? s.ptzPanel().PTZAddButton : s.ptzPanel().PTZCutDownButton;
    ASSERT_TRUE(button->isVisible());
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    // A start carries tag 0 and a stop tag 1, both at the stored speed.
    EXPECT_EQ(sent_, (std::vector<PtzSent>{{c.start, 0, 4}, {c.stop, 1, 4}}));
  }
}

TEST_F(LivePtzPanelTest, AMoveEndsHoweverTheHoldEnds) {
  ZQLiveViewController &s = screenWith(lanChannels(1), 1);
  s.ptzModePanel().onPTZButtonClick();
  s.ptzPanel().onPTZZoomClick();
  const std::vector<PtzSent> zoomed = {{0x0302, 0, 4}, {0x0901, 1, 4}};
  // Slid off the button before lifting.
  QTest::mousePress(s.ptzPanel().PTZAddButton, Qt::LeftButton, {}, QPoint(10, 10));
  // A release outside the button gives no clicked() signal in Qt, so the stop cannot rely on one.
  QTest::mouseRelease(s.ptzPanel().PTZAddButton, Qt::LeftButton, {}, QPoint(200, 10));
  // sent_ has not been cleared so far, so this also shows that opening the panel and choosing zoom
  // record no move.
  EXPECT_EQ(sent_, zoomed);
  // Held while the panel closes, then lifted: one stop only.
  sent_.clear();
  QTest::mousePress(s.ptzPanel().PTZAddButton, Qt::LeftButton, {}, QPoint(10, 10));
  // Closing has to send the stop itself; the release that follows finds no move running and must
  // add nothing.
  s.ptzModePanel().onPTZButtonClick();
  QTest::mouseRelease(s.ptzPanel().PTZAddButton, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(sent_, zoomed);
  // Held while the screen goes.
  s.ptzModePanel().onPTZButtonClick();
  // The panel has just been opened again, and this time focus is held.
  s.ptzPanel().onPTZFocusClick();
  sent_.clear();
  QTest::mousePress(s.ptzPanel().PTZCutDownButton, Qt::LeftButton, {}, QPoint(10, 10));
  // The first false means the screen is going away. No release follows, so the stop must come from
  // this call alone.
  s.beginAppearance(false, false);
  EXPECT_EQ(sent_, (std::vector<PtzSent>{{0x0202, 0, 4}, {0x0201, 1, 4}}));
}

// Held while the window loses the focus (another window's, or a dialog's
// that keeps the release from the button): the move stops then, and the
// release that may come later sends nothing more.
TEST_F(LivePtzPanelTest, AHeldMoveStopsWhenTheWindowLosesTheFocus) {
  ZQLiveViewController &s = screenWith(lanChannels(1), 1);
  s.ptzModePanel().onPTZButtonClick();
  s.ptzPanel().onPTZZoomClick();
  QPushButton *button = s.ptzPanel().PTZAddButton;
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
  // The event is sent by hand because no real change of focus happens offscreen. sendEvent
  // delivers at once and does not take ownership, so an event on the stack will do.
  QEvent lost(QEvent::WindowDeactivate);
  QApplication::sendEvent(button->window(), &lost);
  EXPECT_EQ(sent_, (std::vector<PtzSent>{{0x0302, 0, 4}, {0x0901, 1, 4}}));
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
  // Still the two moves from before: the late release has nothing left to stop.
  EXPECT_EQ(sent_.size(), 2u);
}

TEST_F(LivePtzPanelTest, TheStoredSpeedGoesWhenValidElseSix) {
  ZQLiveViewController &s = screenWith(lanChannels(1), 1);
  s.ptzModePanel().onPTZButtonClick();
  s.ptzPanel().onPTZZoomClick();
  // 1 and 9 are the ends of the valid range; 0 and 10 lie just outside it and -3 is negative.
  // Stored 9 goes out as 9, stored 10 as 6.
  for (int64_t stored : {1, 9, 0, 10, -3}) {
    ZQAppStorage::sharedInstance().writePTZRevolutions(stored);
    sent_.clear();
    // The speed is written while the panel is already open, so it has to be read for each move and
    // not kept from the opening.
    s.ptzPanel().onPTZAddZoomClickDown();
    s.ptzPanel().onPTZAddZoomClickUp();
    const int32_t speed = stored >= 1 && stored <= 9 ? static_cast<int32_t>(stored) : 6;
    EXPECT_EQ(sent_, (std::vector<PtzSent>{{0x0302, 0, speed}, {0x0901, 1, speed}})) << stored;
  }
}

TEST_F(LivePtzPanelTest, ASharedDeviceSteersOnlyWithThePtzRight) {
  struct Case {
    // Two things must hold together: share type 2, and a 1 in the second field of the permissions.
    // The first case has the field but not the type, the second the type but not the field; the
    // third passes although the last four fields are 0.
    uint64_t shareType;
    const char *permissions;
    bool sent;
  } cases[] = {
      {0, "1;1;1;1;1;1", false},  // a whole-device share, not a function share
      {2, "1;0;1;1;1;1", false},
      {2, "1;1;0;0;0;0", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.permissions);
    auto device = std::make_shared<ZQDeviceInfoBean>();
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->serialNumber = "SN-shared";
    cloud->uid = "u";
    cloud->deviceJqName = "jq";
    auto share = std::make_shared<ZQShareDeviceInfoBean>();
    share->deviceShareType = c.shareType;
    share->permissionStr = c.permissions;
    device->setCloudDeviceInfo(cloud);
    device->setShareDeviceInfo(share);
    device->setSdkType("SDK2");
    // The list outlives the test, so the device is taken out again at the end of each case.
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device);
    Channel channel = this->channel(device->deviceId(), 1);
    ZQLiveViewController &s = screenWith({channel}, 1);
    // Drops whatever building the screen left, so that only the two calls below are judged.
    toasts_->clear();
    sent_.clear();
    s.ptzPanel().ptzStartWithCmd(0x0302);
    s.ptzPanel().ptzStopWithCmd(0x0901);
    EXPECT_EQ(sent_.size(), c.sent ? 2u : 0u);
    // The start and the stop are each refused with a toast of their own, hence two.
    const std::vector<std::string> refused = {"用户无权限", "用户无权限"};
    EXPECT_EQ(toastTexts(), c.sent ? std::vector<std::string>() : refused);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(device);
    // Lets go of this case's screen before the next case builds one for another device.
    screen_.reset();
  }
}

TEST_F(LivePtzPanelTest, APlatformFailureIsToastedAndShownOnThePane) {
  ZQLiveViewController &s = screenWith(lanChannels(1), 1);
  platform::Notification n;
  n.name = zqnotice::kEventPtzControlError;
  n.userInfo.set("lastErrorCode", platform::Value(int64_t{114}));
  // The handler is called directly, so the notification centre plays no part in this test.
  s.ptzPanel().onPTZControlErrorNotification(n);
  const std::vector<std::string> shown = toastTexts();
  ASSERT_EQ(shown.size(), 1u);
  // The wording is left open; what counts is that there is a message and that the pane shows the
  // same one followed by its channel name.
  EXPECT_FALSE(shown[0].empty());
  EXPECT_EQ(s.gridPanel().selectCell()->infoLabel->text().toStdString(), shown[0] + " - CH 1");
}

TEST_F(LivePtzPanelTest, APresetNameIsCheckedBeforeItGoes) {
  Channels channels = lanChannels(1);
  // Device type 0 gets the name prompt; type 2 is turned away before it, as the next test shows.
  ZQDeviceInfoManager::sharedInstance()
      .deviceInfoByDeviceId(channels[0]->deviceId())
      ->setDVRType(0);
  ZQLiveViewController &s = screenWith(channels, 1);
  s.ptzModePanel().onPTZButtonClick();
  struct Case {
    const char *typed, *refusal;
  } cases[] = {{"   ", "请输入预置位名称"},
               {"", "请输入预置位名称"},
               {"a/b", "预置位名称不能包含以下字符：/ : * ? ' \" < > | % &"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    toasts_->clear();
    // Each confirmation is followed by a fresh prompt, so the cases do not type into each other's
    // text.
    s.ptzPanel().onPTZCtrlClick();
    ASSERT_TRUE(s.ptzPanel().PTZCtrlNameTextField);
    EXPECT_EQ(s.ptzPanel().PTZCtrlNameTextField->placeholderText(), "请输入预置位名称");
    QTest::keyClicks(s.ptzPanel().PTZCtrlNameTextField, c.typed);
    s.ptzPanel().PTZCtrlAlert->findChild<QPushButton *>("confirm")->click();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{c.refusal});
  }
  // A long paste is cut to 20 characters.
  s.ptzPanel().onPTZCtrlClick();
  // 25 characters go in and 20 stay. The standard paste sequence is used so that the platform's
  // own shortcut applies.
  QGuiApplication::clipboard()->setText(QString(25, QChar('x')));
  QTest::keySequence(s.ptzPanel().PTZCtrlNameTextField, QKeySequence::Paste);
  EXPECT_EQ(s.ptzPanel().PTZCtrlNameTextField->text().size(), 20);
  // Closes the last prompt, so none is left open when the screen is torn down.
  s.ptzPanel().PTZCtrlAlert->findChild<QPushButton *>("cancel")->click();
}

TEST_F(LivePtzPanelTest, ThePlatformRefusesAddingPresets) {
  Channels channels = lanChannels(1);
  ZQDeviceInfoManager::sharedInstance()
      .deviceInfoByDeviceId(channels[0]->deviceId())
      ->setDVRType(2);
  ZQLiveViewController &s = screenWith(channels, 1);
  s.ptzPanel().onPTZCtrlClick();
  // The refusal comes before the prompt is made, so there is no alert at all.
  EXPECT_FALSE(s.ptzPanel().PTZCtrlAlert);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"VMS暂不支持预置位添加"});
}

TEST_F(LivePtzPanelTest, TheSheetClosesOnATapOutsideItOnly) {
  ZQLiveViewController &s = screenWith(lanChannels(1), 1);
  s.ptzModePanel().onPTZButtonClick();
  // The rows are filled in directly, so no camera has to be asked for its list.
  s.ptzPanel().ptzPersetDevList = {{1, "a"}, {2, "b"}};
  s.ptzPanel().isPTZEdit = true;  // as the presets button opens it
  s.ptzPanel().showPtzPresetView();
  ASSERT_TRUE(s.ptzPanel().ptzPresetBgView->isVisible());
  EXPECT_EQ(s.ptzPanel().numberOfRowsInSection(nullptr, 0), 2);
  // The mode button is a control: the background's tap never sees it.
  QTest::mouseClick(s.ptzPanel().ptzEditButton, Qt::LeftButton);
  // Edit mode was on when the sheet opened, so one click switches it off, and the confirm button
  // goes with it.
  EXPECT_FALSE(s.ptzPanel().isPTZEdit);
  EXPECT_TRUE(s.ptzPanel().surePtzButton->isHidden());
  // QTest hands the click straight to the background widget, even where the sheet covers it, so
  // only the background's own check of the position keeps the sheet open.
  QTest::mouseClick(s.ptzPanel().ptzPresetBgView, Qt::LeftButton, {},
                    s.ptzPanel().ptzPresetView->geometry().center());
  EXPECT_TRUE(s.ptzPanel().ptzPresetBgView->isVisible());
  // A point near the top left corner, well above the sheet at the bottom of the screen.
  QTest::mouseClick(s.ptzPanel().ptzPresetBgView, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_FALSE(s.ptzPanel().ptzPresetBgView->isVisible());
}

class PresetPickerDelegate : public ZQPTZPresetViewDelegate {
 public:
  // Keeps each number in order of arrival, so a confirmation that reports twice or not at all
  // shows up in the comparison.
  void getPresetWithNumber(int64_t number) override { numbers.push_back(number); }
  void ptzCancelBtnClicked() override { ++cancels; }
  std::vector<int64_t> numbers;
  int cancels = 0;
};

TEST(PtzPresetPicker, TheWheelsSpellTheNumber) {
  std::unique_ptr<ZQPTZPresetView> view(ZQPTZPresetView::instanceView());
  PresetPickerDelegate delegate;
  view->delegate = &delegate;
  EXPECT_EQ(view->pickerView->numberOfComponents(), 3);
  EXPECT_EQ(view->pickerView->numberOfRowsInComponent(1), 10);
  EXPECT_EQ(view->trueButton->text(), "确定");
  EXPECT_EQ(view->presetTitleLabel->text(), "转到预置位");
  // The wheels count as hundreds, tens and units: {1, 2, 3} gives 123 and {0, 4, 0} gives 40. {0,
  // 0, 0} is handed on as 0; the picker does not hold it back.
  const int cases[][3] = {{0, 0, 7}, {0, 0, 0}, {1, 2, 3}, {0, 4, 0}};
  std::vector<int64_t> expected;
  for (const auto &wheels : cases) {
    // All three wheels are set for each case, so nothing carries over from the one before.
    for (int i = 0; i < 3; ++i) view->pickerView->selectRow(wheels[i], i, false);
    view->trueButton->click();
    expected.push_back(wheels[0] * 100 + wheels[1] * 10 + wheels[2]);
  }
  EXPECT_EQ(delegate.numbers, expected);
  view->cancelButton->click();
  EXPECT_EQ(delegate.cancels, 1);
}

}  // namespace
