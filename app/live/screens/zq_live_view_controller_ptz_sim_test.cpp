// The PTZ panel and presets against tools/zeze_sim.py's camera, logged in
// through the "SDK3" facade: held moves on the wire in order, the preset
// sheet, adding and deleting, and the picker standing in for a list that
// cannot be read. The screen's own streams are written down, not played.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/screens/zq_ptz_presets_table_cell.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using live_view_test::Channel;
using live_view_test::Device;
using ns_RirIRE::zeze_test::SimDevice;

// Drives the live screen's PTZ panel against a simulated camera and judges it by the requests the
// simulator logged, the toasts a recording presenter kept and the panel's own state. A test seeds
// the camera's presets first if it needs them, then calls panel(), which logs the camera in, puts
// it in the single pane and opens the panel. Work runs on the global dispatch queue and the main
// queue, so most results are awaited through settle(), which runs both until a condition holds.
// The login belongs to the fixture, and TearDown undoes it before the base class tears down.
class LivePtzSimTest : public live_view_test::LiveViewTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    LiveViewTest::SetUp();
    setQMTKPresenter(toasts_);
    ASSERT_TRUE(sim_.start());
  }
  void TearDown() override {
    // device_ stays null until panel() has logged in, so a test that fails earlier skips the
    // logout and the removal.
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    if (device_) ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(device_);
    // Lets background work finish while the recording presenter is still installed, so a late
    // block does not run into the base teardown.
    platform::DispatchQueue::global()->waitUntilEmpty();
    setQMTKPresenter(nullptr);
    LiveViewTest::TearDown();
  }

  // The camera in the one pane, selected and playing, the panel open.
  ZQLiveViewController &panel() {
    device_ = zeze_app_test::sdk3LoginOn(sim_);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // returns a reference.
    EXPECT_NE(device_->userId1(), nullptr);
    device_->localDeviceInfo()->rowid = 7801;
    device_->setDVRType(0);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
    // this-> is needed: the local variable of the same name already hides the member function
    // inside its own initializer.
    Channel channel = this->channel(device_->deviceId(), 1);
    channel->channelDetailInfo()->setChannelName("Gate cam");
    ZQLiveViewController &s =
        makeScreen({390, 844}, [&](ZQLiveViewController &v) { v.setInitialList({channel}); });
    window_->show();
    s.screenState().setPaneCount(1);
    s.screenState().setPreviousPaneCount(s.screenState().paneCount());
    s.liveModel->updateScreenWithNewModel(1, false);
    s.liveModel->selectLiveCellWithIndex(0);
    s.reloadAllView();
    // No stream plays here, so both covers are hidden by hand to bring the pane into the state of
    // a playing one before the panel opens.
    s.gridPanel().selectCell()->coverView->hide();
    s.gridPanel().selectCell()->coverView3->hide();
    s.ptzModePanel().onPTZButtonClick();
    EXPECT_TRUE(s.barsPanel().ptzButton->isChecked());
    return s;
  }
  void holdPresets(const std::vector<int32_t> &ids) {
    // Starting from an explicit array keeps an empty id list an empty array instead of null. The
    // order given is kept: {5, 1, 2} is stored as p5, p1, p2 under channel "1".
    nlohmann::json list = nlohmann::json::array();
    for (int32_t id : ids) list.push_back({{"ID", id}, {"Name", "p" + std::to_string(id)}});
    sim_.config(nlohmann::json{{"family_state", {{"ptz", {{"presets", {{"1", list}}}}}}}}.dump());
  }
  // Runs the background and main queues until `done` (at most ~10 s).
  template <class Done>
  bool settle(Done done) {
    // 500 rounds with a 20 ms sleep give the ten seconds. The background queue is emptied first,
    // so that what it posts to the main queue runs in the same round; main queue work that starts
    // new background work is caught by the next round.
    for (int i = 0; i < 500; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::vector<int> moves() {
    std::vector<int> out;
    for (const std::string &entry : sim_.requestsTo("/ZEZE/V1.0/Channels/1/PTZ/PTZCtrl")) {
      // Each log entry is JSON whose body is itself JSON in a string, hence the two parses. With
      // the last argument false, a bad parse yields a discarded value instead of throwing; that is
      // no object, so the entry is skipped.
      const auto logged = nlohmann::json::parse(entry, nullptr, false);
      if (!logged.is_object() || !logged.contains("body") || !logged["body"].is_string()) continue;
      const auto body = nlohmann::json::parse(logged["body"].get<std::string>(), nullptr, false);
      if (body.is_object() && body.contains("PTZCmd")) out.push_back(body["PTZCmd"].get<int>());
    }
    return out;
  }
  std::vector<int32_t> rows(ZQLiveViewController &s) {
    std::vector<int32_t> out;
    for (const ZQChannelPTZInfo &p : s.ptzPanel().ptzPersetDevList) out.push_back(p.ID);
    return out;
  }
  bool toasted(const std::string &text) {
    // The whole history is searched and nothing here clears it, so an earlier toast with the same
    // text also counts.
    for (const auto &c : toasts_->calls())
      if (c.what == "toast" && c.text == text) return true;
    return false;
  }
  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  SimDevice sim_;
  Device device_;
};

TEST_F(LivePtzSimTest, HeldZoomAndFocusReachTheCameraInOrder) {
  ZQLiveViewController &s = panel();
  s.ptzPanel().onPTZZoomClick();
  QTest::mousePress(s.ptzPanel().PTZAddButton, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(s.ptzPanel().PTZAddButton, Qt::LeftButton, {}, QPoint(10, 10));
  s.ptzPanel().onPTZFocusClick();
  QTest::mousePress(s.ptzPanel().PTZCutDownButton, Qt::LeftButton, {}, QPoint(10, 10));
  // The stop has to go out even though the button is released outside its bounds.
  QTest::mouseRelease(s.ptzPanel().PTZCutDownButton, Qt::LeftButton, {},
                      QPoint(300, 10));  // outside
  // Looks only at the first occurrence of the start and asks for the stop in the very next place;
  // a start that is last in the log does not count.
  auto adjacent = [](const std::vector<int> &wire, int start, int stop) {
    const auto at = std::find(wire.begin(), wire.end(), start);
    return at != wire.end() && at + 1 != wire.end() && at[1] == stop;
  };
  // The focus move was made last, so once its pair is in the log the earlier zoom pair is expected
  // there too.
  ASSERT_TRUE(settle([&] { return adjacent(moves(), 0x0202, 0x0201); }));
  // The pane's own stops (its zoom reset as the panel opens) may come
  // between, never between a start and its stop.
  const std::vector<int> wire = moves();
  EXPECT_TRUE(adjacent(wire, 0x0302, 0x0901)) << testing::PrintToString(wire);
  // A start that was never logged gives the distance to the end, so a missing zoom start fails
  // here as well.
  EXPECT_LT(std::find(wire.begin(), wire.end(), 0x0302) - wire.begin(),
            std::find(wire.begin(), wire.end(), 0x0202) - wire.begin());
}

TEST_F(LivePtzSimTest, TheSheetListsAddsAndDeletes) {
  // Seeded out of order on purpose: the rows must come out as 1, 2, 5.
  holdPresets({5, 1, 2});
  ZQLiveViewController &s = panel();
  s.ptzPanel().onPTZPresetClick();
  ASSERT_TRUE(settle(
      [&] { return s.ptzPanel().ptzPresetBgView && s.ptzPanel().ptzPresetBgView->isVisible(); }));
  EXPECT_EQ(rows(s), (std::vector<int32_t>{1, 2, 5}));
  EXPECT_EQ(s.ptzPanel().ptzPresetTableView->numberOfRowsInSection(0), 3);
  // The sheet spans the 390 wide screen and ends at its bottom edge: 844 - 270 puts its top at
  // 574.
  EXPECT_EQ(s.ptzPanel().ptzPresetView->geometry(), QRect(0, 844 - 270, 390, 270));

  // Choosing 2 then 5 leaves 5 alone chosen; going there closes the sheet.
  s.ptzPanel().ptzPresetsButtonWithBean(s.ptzPanel().ptzPersetDevList[1]);
  s.ptzPanel().ptzPresetsButtonWithBean(s.ptzPanel().ptzPersetDevList[2]);
  std::vector<bool> chosen;
  for (const ZQChannelPTZInfo &p : s.ptzPanel().ptzPersetDevList)
    chosen.push_back(p.isSelectPTZcell);
  EXPECT_EQ(chosen, (std::vector<bool>{false, false, true}));
  s.ptzPanel().surePtzButton->click();
  EXPECT_FALSE(s.ptzPanel().ptzPresetBgView->isVisible());
  // Read without settling, so the camera must have answered by the time click() returns.
  EXPECT_EQ(sim_.answeredUnder("/ZEZE/V1.0/Channels/1/PTZ/Presets/5/Goto").size(), 1u);

  // Adding under a typed name takes the first free number.
  s.ptzPanel().onPTZCtrlClick();
  ASSERT_TRUE(s.ptzPanel().PTZCtrlNameTextField);
  QTest::keyClicks(s.ptzPanel().PTZCtrlNameTextField, "Door");
  s.ptzPanel().PTZCtrlAlert->findChild<QPushButton *>("confirm")->click();
  // With 1, 2 and 5 held, the first gap is 3.
  EXPECT_TRUE(settle([&] { return toasted("预置位: 3 Door添加成功"); }));
  bool posted = false;
  // Listing the presets uses the same path, so the method is checked too. is_object() has to come
  // before value(), which throws on anything but an object, such as the discarded result of an
  // empty body.
  for (const auto &a : sim_.answeredUnder("/ZEZE/V1.0/Channels/1/PTZ/Presets")) {
    const auto body = nlohmann::json::parse(a.body, nullptr, false);
    posted |= a.method == "POST" && body.is_object() && body.value("ID", 0) == 3 &&
              body.value("Name", "") == "Door";
  }
  EXPECT_TRUE(posted);

  // Deleting preset 2 after the confirmation removes its row.
  s.ptzPanel().deletePtzPresetsWithBean(s.ptzPanel().ptzPersetDevList[1]);
  auto *box = qobject_cast<QMessageBox *>(s.ptzPanel().deletePTZAlert.data());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "确认删除？");
  // The button is found by its label, since the order of a message box's buttons depends on the
  // platform's style.
  for (QAbstractButton *b : box->buttons())
    if (b->text() == "删除") b->click();
  ASSERT_TRUE(settle([&] { return rows(s).size() == 2; }));
  EXPECT_EQ(rows(s), (std::vector<int32_t>{1, 5}));
  EXPECT_TRUE(toasted("预置位: 2 p2删除成功"));
}

TEST_F(LivePtzSimTest, A257thPresetIsRefused) {
  std::vector<int32_t> full;
  // All of 1 to 256 are taken, so the list is exactly at the limit.
  for (int32_t id = 1; id <= 256; ++id) full.push_back(id);
  holdPresets(full);
  ZQLiveViewController &s = panel();
  s.ptzPanel().onPTZCtrlClick();
  ASSERT_TRUE(s.ptzPanel().PTZCtrlNameTextField);
  s.ptzPanel().PTZCtrlNameTextField->setText("More");
  s.ptzPanel().PTZCtrlAlert->findChild<QPushButton *>("confirm")->click();
  EXPECT_TRUE(settle([&] { return toasted("预置位数已达到上限（256），添加失败"); }));
  // Checked after the refusal has been toasted, when the decision is already made; listing
  // requests on this path are allowed, a POST is not.
  for (const auto &a : sim_.answeredUnder("/ZEZE/V1.0/Channels/1/PTZ/Presets"))
    EXPECT_NE(a.method, "POST");
}

TEST_F(LivePtzSimTest, NoPresetsOrAnUnreadableList) {
  ZQLiveViewController &s = panel();
  // This answer counts as a camera without presets: a toast, and neither the sheet nor the picker.
  zeze_app_test::route(sim_, "GET /ZEZE/V1.0/Channels/1/PTZ/Presets",
                       {{"json", zeze_app_test::envelope(60031)}});
  s.ptzPanel().onPTZPresetClick();
  ASSERT_TRUE(settle([&] { return toasted("当前无预置位"); }));
  // Either view may not have been built yet, so a null pointer passes as well as a hidden view.
  EXPECT_FALSE(s.ptzPanel().ptzPresetBgView && s.ptzPanel().ptzPresetBgView->isVisible());
  EXPECT_FALSE(s.ptzPanel().presetCoverView && s.ptzPanel().presetCoverView->isVisible());

  // The same request now gets another error, and this one brings up the number picker in place of
  // the sheet.
  zeze_app_test::route(sim_, "GET /ZEZE/V1.0/Channels/1/PTZ/Presets",
                       {{"json", zeze_app_test::envelope(40000)}});
  s.ptzPanel().onPTZPresetClick();
  ASSERT_TRUE(settle(
      [&] { return s.ptzPanel().presetCoverView && s.ptzPanel().presetCoverView->isVisible(); }));
  EXPECT_EQ(s.ptzModePanel().PTZControlStyle, 3);
  EXPECT_TRUE(s.ptzPanel().PTZButtonPreset->isChecked());
  // The wheels are hundreds, tens and units: 0, 0 and 7 make 7, the number in the Goto path below.
  for (int wheel : {0, 1}) s.ptzPanel().presetView->pickerView->selectRow(0, wheel, false);
  s.ptzPanel().presetView->pickerView->selectRow(7, 2, false);
  s.ptzPanel().presetView->trueButton->click();
  EXPECT_FALSE(s.ptzPanel().presetCoverView->isVisible());
  // Confirming closes the picker and also leaves its mode, from 3 back to 0.
  EXPECT_EQ(s.ptzModePanel().PTZControlStyle, 0);
  EXPECT_EQ(sim_.answeredUnder("/ZEZE/V1.0/Channels/1/PTZ/Presets/7/Goto").size(), 1u);
}

}  // namespace
