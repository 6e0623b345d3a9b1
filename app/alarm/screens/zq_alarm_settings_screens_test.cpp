// The push settings, advanced alarm settings and linked-channel screens
// offscreen over a fake alarm engine, read back from their widgets; and the
// device-tree row with a push switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <optional>

#include "app/alarm/screens/alarm_screens.h"
#include "app/alarm/screens/zq_alarm_advance_setting_table_view_controller.h"
#include "app/alarm/screens/zq_alarm_selected_channels_view_controller.h"
#include "app/alarm/screens/zq_alarm_setting_view_controller.h"
#include "app/alarm/screens/zq_alarm_time_setting_view_controller.h"
#include "app/alarm/screens/zq_push_setting_view_controller.h"
#include "app/alarm/zq_alarm_settings_test_support.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/kit/zq_screen_inputs_playback.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"

using namespace alarm_settings_test;

namespace {

// Common ground of the screen tests here: a fake engine and fixed services stand behind the
// screens' static `services()`, and a navigation controller with a stub root holds what a test
// pushes. A derived fixture runs this SetUp first and its own additions after, because `nav`,
// `engine` and the registered screens come from here.
class AlarmSettingsScreensTest : public BaseScreensTest {
 protected:
  // The engine has to exist before the push services are made from it, and the services before a
  // screen is built.
  void SetUp() override {
    BaseScreensTest::SetUp();
    store.networkStatus = 1;
    registerKitScreens();
    registerAlarmScreens();
    platform::ui::Animations::setInstant(true);
    engine = std::make_shared<FakeAlarmEngine>();
    // `plentiful` is still false at this point; the limit test turns it on later, before it opens
    // its screen.
    ZQPushSettingViewController::services() = fakePushServices(engine, plentiful);
    ZQAlarmTimeSettingServices time;
    // The written return type matters: without it the lambda would return a copy of `store`, not
    // the store itself.
    time.storage = [this]() -> ZQAppStorage & { return store; };
    // Whatever device is asked about, the time settings get an empty channel list.
    time.channelInfoListByDeviceId = [](const std::string &) {
      return ZQAlarmTimeSettingServices::Channels{};
    };
    // 28800 seconds are eight hours, so the phone counts as UTC+8 wherever the tests run.
    time.phoneOffsetSeconds = [] { return int64_t{28800}; };
    ZQAlarmTimeSettingViewController::services() = time;
    // Made without a parent, so TearDown deletes it by hand.
    nav = new ZQBaseNavigationController;
    nav->resize(390, 844);
    nav->pushViewController(new ZQStubViewController("root"), false);
    nav->show();
  }
  // The services are static and hold lambdas that capture this fixture, so they are put back to
  // empty ones before it dies. The screens go first, while what they read is still there.
  void TearDown() override {
    delete nav;
    ZQPushSettingViewController::services() = ZQPushSettingServices{};
    // The advanced settings' services are filled by a derived fixture that has no TearDown of its
    // own; this line clears them for it.
    ZQAlarmAdvanceSettingTableViewController::services() = ZQAlarmAdvanceSettingServices{};
    ZQAlarmTimeSettingViewController::services() = ZQAlarmTimeSettingServices{};
    // The live test's hand-off refers to that test's locals and must not reach the next test.
    ZQAlarmSelectedChannelsViewController::setLiveChannelsHandOff(nullptr);
    // Tasks still waiting on the main queue run now, not in the middle of the next test.
    platform::mainQueue()->drain();
    BaseScreensTest::TearDown();
  }
  // Pushes a new push settings screen and returns once its rows are there. A test fills
  // `engine->devices` before the call, since their count is what the wait compares with; a list
  // that never gets that long fails the expectation after five seconds.
  ZQPushSettingViewController *openPushSettings() {
    auto *screen = new ZQPushSettingViewController;
    nav->pushViewController(screen, false);
    const size_t rows = engine->devices.size();
    // With no devices the sizes match at once, 0 == 0, before anything was loaded; then the wait
    // is for the empty-state label instead.
    EXPECT_TRUE(platform::ui::pumpUntil(
        [&] { return screen->model().list.size() == rows && (rows || isShown(screen)); }, 5));
    return screen;
  }
  // `isVisibleTo` asks whether the label would show along with the screen, so the answer does not
  // depend on the window being on display.
  static bool isShown(ZQPushSettingViewController *s) {
    return s->noPushDevicesLabel->isVisibleTo(s);
  }
  // Asks the table for the cell in section 0 and gives null when it is of another class, so
  // callers check the pointer before they read from it. After a flip the tests ask again, so as
  // not to lean on the old cell still being that row's.
  template <class Cell>
  static Cell *cellAt(platform::ui::TableView *table, int row) {
    return dynamic_cast<Cell *>(table->cellForRowAtIndexPath({0, row}));
  }
  // Picks the toasts from the presenter's recorded calls, in order. Comparing the whole vector
  // therefore also catches a toast too many.
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  // Shared with the services, so devices, stored states and failures a test sets here are what the
  // screens meet.
  std::shared_ptr<FakeAlarmEngine> engine;
  // Read by the services; a test that wants it on sets it before opening a screen.
  bool plentiful = false;
  ZQBaseNavigationController *nav = nullptr;
};

// Device 0 starts off and device 1 on, so a row that showed its neighbour's state would fail here.
TEST_F(AlarmSettingsScreensTest, PushRowsShowNamesAndStoredSwitchesAndFlipThroughTheEngine) {
  engine->devices = {lanDevice(1, "门口"), cloudDevice(2, "车库")};
  // The state is stored before the screen opens, because the rows take their switches from it.
  engine->setOn(engine->devices[1]);
  auto *screen = openPushSettings();
  auto *first = cellAt<ZQVideoRowTableViewCell>(screen->pushTableView, 0);
  auto *second = cellAt<ZQVideoRowTableViewCell>(screen->pushTableView, 1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->deviceNameLabel->text(), "门口");
  EXPECT_EQ(second->deviceNameLabel->text(), "车库");
  EXPECT_EQ(first->logoImageView->property("image").toString(), "消息");
  EXPECT_FALSE(first->alarmSwitchButton->isOn());
  EXPECT_TRUE(second->alarmSwitchButton->isOn());
  EXPECT_FALSE(screen->noPushDevicesLabel->isVisibleTo(screen));

  // No event loop runs between the click and the checks: the fake engine's answer has to be on the
  // row by the time `click()` returns.
  first->alarmSwitchButton->click();
  EXPECT_EQ(engine->flips, std::vector<std::string>{engine->devices[0]->deviceOnlyId()});
  EXPECT_TRUE(cellAt<ZQVideoRowTableViewCell>(screen->pushTableView, 0)->alarmSwitchButton->isOn());
  // A refused flip says so and the switch shows the stored state again.
  engine->failing.insert(engine->devices[1]->deviceOnlyId());
  cellAt<ZQVideoRowTableViewCell>(screen->pushTableView, 1)->alarmSwitchButton->click();
  EXPECT_TRUE(cellAt<ZQVideoRowTableViewCell>(screen->pushTableView, 1)->alarmSwitchButton->isOn());
  // Exactly one toast, so the flip of device 0 that went through raised none.
  EXPECT_EQ(toasts(), std::vector<std::string>{"设置失败"});
}

TEST_F(AlarmSettingsScreensTest, AnAccountWithoutListableDevicesShowsTheEmptyState) {
  // The engine has no devices here, so the opening waits for the empty-state label.
  auto *screen = openPushSettings();
  EXPECT_TRUE(screen->noPushDevicesView->isVisibleTo(screen));
  EXPECT_TRUE(screen->noPushDevicesLabel->isVisibleTo(screen));
  EXPECT_EQ(screen->pushTableView->numberOfRowsInSection(0), 0);
}

// Of 66 devices, those at index 1 to 64 are on and those at 0 and 65 off. With 64 on, turning row
// 0 on raises the alert; the test cancels it first and then goes on.
TEST_F(AlarmSettingsScreensTest, TheLimitAlertContinuesOrCancelsInItsOrder) {
  plentiful = true;
  // The number handed to `lanDevice` is the index plus one: index 0 is device 1, named d0.
  for (int i = 0; i < 66; ++i) engine->devices.push_back(lanDevice(i + 1, "d" + std::to_string(i)));
  for (int i = 1; i <= 64; ++i) engine->setOn(engine->devices[i]);
  auto *screen = openPushSettings();
  // Calls the screen's handler directly and checks that the question comes before any flip. It can
  // run a second time only because cancelling flips nothing.
  auto tapRow0 = [&] {
    screen->switchButtonChangeWithIndexPath({0, 0});
    EXPECT_TRUE(screen->limitAlert);
    EXPECT_TRUE(engine->flips.empty());
  };
  tapRow0();
  // A plain pointer for this round only: the box goes away after the cancel, so the second round
  // reads `limitAlert` anew.
  QMessageBox *box = screen->limitAlert;
  EXPECT_EQ(box->text(),
            "开启告警通知的低版本设备数达到上限，您可以选择：\n"
            "1.将设备升级到支持告警云存储的版本\n"
            "2.手动关闭部分低版本设备的告警通知\n"
            "3.继续开启当前设备的告警通知，同时自动关闭其他部分低版本设备的告警通知");
  ASSERT_EQ(box->buttons().size(), 2);
  // Found by object name, which leaves the button texts and roles free to be checked in their own
  // right.
  QAbstractButton *go = box->findChild<QAbstractButton *>("continueButton");
  QAbstractButton *cancel = box->findChild<QAbstractButton *>("cancelButton");
  ASSERT_TRUE(go && cancel);
  EXPECT_EQ(go->text(), "继续开启");
  EXPECT_EQ(cancel->text(), "取消");
  EXPECT_EQ(box->buttonRole(go), QMessageBox::AcceptRole);
  cancel->click();
  // The alert is let go through the event loop. Without this wait the second `tapRow0` could take
  // the old box for a new one.
  platform::ui::pumpUntil([&] { return !screen->limitAlert; }, 2);
  EXPECT_TRUE(engine->flips.empty());
  EXPECT_FALSE(
      cellAt<ZQVideoRowTableViewCell>(screen->pushTableView, 0)->alarmSwitchButton->isOn());

  tapRow0();
  screen->limitAlert->findChild<QAbstractButton *>("continueButton")->click();
  // The order counts: device 1 goes off first, then device 0 on, so the number of devices on runs
  // 64, 63, 64 and does not pass 64.
  EXPECT_EQ(engine->flips, (std::vector<std::string>{engine->devices[1]->deviceOnlyId(),
                                                     engine->devices[0]->deviceOnlyId()}));
  EXPECT_TRUE(cellAt<ZQVideoRowTableViewCell>(screen->pushTableView, 0)->alarmSwitchButton->isOn());
  // Row 1 gave up its place to row 0, and the list shows it without being opened again.
  EXPECT_FALSE(
      cellAt<ZQVideoRowTableViewCell>(screen->pushTableView, 1)->alarmSwitchButton->isOn());
}

TEST_F(AlarmSettingsScreensTest, ADoubleTapPushesTheAdvancedSettingsOncePerAppearance) {
  // The three devices differ so that the filter between the two screens has something to drop.
  auto offline = cloudDevice(3, "离线", false, true, false);
  engine->devices = {lanDevice(1, "门口"), offline, lanDevice(2, "平台", false, 2)};
  auto *screen = openPushSettings();
  // Counted after the push screen is on the stack, so `depth + 1` means one advanced screen above
  // it.
  const auto depth = nav->viewControllers().size();
  screen->advanceSettingButtong->click();
  // The second click lands while the push screen has not appeared again, and it must not add a
  // second screen.
  screen->advanceSettingButtong->click();
  ASSERT_EQ(nav->viewControllers().size(), depth + 1);
  auto *advanced =
      dynamic_cast<ZQAlarmAdvanceSettingTableViewController *>(nav->viewControllers().last());
  ASSERT_TRUE(advanced);
  // The push screen lists all three devices but hands on the first alone.
  EXPECT_EQ(advanced->dataSource, std::vector<Device>{engine->devices[0]});
  nav->popViewControllerAnimated(false);  // the push screen appears again
  // The one-push guard is open again after the pop; that is what lets the next click push.
  EXPECT_TRUE(screen->pushOneTime());
  screen->advanceSettingButtong->click();
  EXPECT_EQ(nav->viewControllers().size(), depth + 1);
}

TEST_F(AlarmSettingsScreensTest, BarsAndBottomSpaceFollowTheScreenKindAndOrientation) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  // Only this screen lives in `nav`. The chooser is shown as a window of its own, so it is resized
  // separately and deleted at the end.
  auto *screen = openPushSettings();
  auto *chooser = new ZQAlarmSelectedChannelsViewController;
  chooser->show();
  // One screen kind in one orientation, with the bar height, side inset and bottom space it should
  // give. No `mode` means the screen's pixel size is unknown, which has to give the plain screen's
  // numbers.
  struct Case {
    std::optional<QSize> mode;
    Orientation orientation;
    int bar, left, bottom;
  };
  // Pixel sizes are given upright even for the landscape cases; the turn is told by the
  // orientation alone.
  const QSize notched(1125, 2436), tablet(2048, 2732), plain(750, 1334);
  for (const Case c : {Case{notched, Orientation::Portrait, 88, 0, 34},
                       Case{notched, Orientation::LandscapeLeft, 64, 44, 21},
                       Case{tablet, Orientation::Portrait, 64, 0, 20},
                       Case{tablet, Orientation::LandscapeRight, 64, 0, 20},
                       Case{plain, Orientation::Portrait, 64, 0, 0},
                       Case{std::nullopt, Orientation::Portrait, 64, 0, 0}}) {
    // Set before the resizing, because the layout pass reads them. Both are static, and the last
    // case leaves them at no mode and portrait when the loop ends.
    ScreenMetrics::setModePixelSize(c.mode);
    ScreenMetrics::setStatusBarOrientation(c.orientation);
    const bool land = ScreenMetrics::isLandscape(c.orientation);
    const QSize size = land ? QSize(844, 390) : QSize(390, 844);
    // Qt sends a resize event only when the size changes, and the first case asks for the 390 by
    // 844 that `nav` already has. One pixel more and back makes the layout run in each case.
    nav->resize(size + QSize(1, 1));
    nav->resize(size);
    chooser->resize(size + QSize(1, 1));
    chooser->resize(size);
    chooser->loadViewIfNeeded();
    // A short turn of the event loop lets layout work that was put off finish before the numbers
    // are read.
    platform::ui::pumpFor(0.01);
    EXPECT_EQ(screen->navigtionHightConstraint, c.bar);
    EXPECT_EQ(screen->leftBarBtnLeftConstrait, c.left);
    EXPECT_EQ(screen->bottomSpace, c.bottom);
    EXPECT_EQ(chooser->navViewHeight, c.bar);
    EXPECT_EQ(chooser->tableViewLeft, c.left);
    // The inset is the same on both sides: 44 left and right for the notched screen in landscape,
    // 0 elsewhere.
    EXPECT_EQ(chooser->tableViewRight, c.left);
  }
  delete chooser;
}

// ------------------------------------------------------------ advanced

class AdvanceSettingScreenTest : public AlarmSettingsScreensTest {
 protected:
  // Adds services under which a tapped row's query succeeds at once, with `reply` as its records.
  // The way back still goes through the main queue, so a test has to pump or drain before it looks
  // at the result.
  void SetUp() override {
    AlarmSettingsScreensTest::SetUp();
    ZQAlarmAdvanceSettingServices s;
    s.isPlentifulModel = [] { return false; };
    // Read at the moment of the call, so a test can take the network away after SetUp.
    s.networkStatus = [this] { return network; };
    s.hasStoredPushTypes = [](const std::string &) { return true; };
    s.hasStoredPushSources = [](const std::string &) { return true; };
    // Notes the name asked for and answers before returning; `reply` is copied then, so it must be
    // filled before the row is tapped.
    s.queryAlarmSetting = [this](const std::string &name,
                                 std::function<void(bool, std::vector<Setting>)> done) {
      queried.push_back(name);
      done(true, reply);
    };
    // Nothing is cached, which leaves a row tapped offline without a record to fall back on.
    s.cachedSettings = [] { return std::vector<Setting>{}; };
    s.runOnMain = [](ZQAlarmAdvanceSettingServices::Task t) { platform::mainQueue()->async(t); };
    // Background work runs in place, so no second thread takes part in these tests.
    s.runInBackground = [](ZQAlarmAdvanceSettingServices::Task t) { t(); };
    ZQAlarmAdvanceSettingTableViewController::services() = s;
  }
  // The devices are set before the push, so that the list is complete when the view loads.
  ZQAlarmAdvanceSettingTableViewController *open(std::vector<Device> devices) {
    auto *screen = new ZQAlarmAdvanceSettingTableViewController;
    screen->dataSource = std::move(devices);
    nav->pushViewController(screen, false);
    return screen;
  }
  using Setting = ZQAlarmAdvanceSettingServices::Setting;
  // 1 is online; a test sets 0 to go offline.
  int64_t network = 1;
  std::vector<Setting> reply;
  // The names queried, in order; empty means the engine was not asked.
  std::vector<std::string> queried;
};

TEST_F(AdvanceSettingScreenTest, EmptyStateOnlyForAnEmptyList) {
  auto *empty = open({});
  EXPECT_TRUE(empty->noDeviceLabel->isVisibleTo(empty));
  EXPECT_TRUE(empty->noDeviceImage->isVisibleTo(empty));
  // Pushed above the empty screen; the two keep their own lists, so the label of one says nothing
  // about the other.
  auto *one = open({lanDevice(1, "门口")});
  EXPECT_FALSE(one->noDeviceLabel->isVisibleTo(one));
  auto *cell = cellAt<ZQAlarmAdvanceSettingCell>(one->tableView, 0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->deviceName->text(), "门口");
  EXPECT_EQ(cell->deviceIcon->property("image").toString(), "本地设备");
}

TEST_F(AdvanceSettingScreenTest, ACloudRowOpensTheTimeSettingsWithItsFetchedRecordAsInputs) {
  auto device = cloudDevice(5, "车库");
  auto record = std::make_shared<ZQAlarmSettingInfoBean>();
  // The record carries the device's own serial number, which ties the two together.
  record->serialNumber = device->cloudDeviceInfo()->serialNumber;
  reply = {record};
  // The LAN device takes row 0, so the tap on row 1 also shows that the row's index picks the
  // right device.
  auto *screen = open({lanDevice(1, "门口"), device});
  EXPECT_EQ(cellAt<ZQAlarmAdvanceSettingCell>(screen->tableView, 1)->deviceIcon->property("image"),
            "云设备");
  screen->tableView->selectRowAtIndexPath({0, 1});
  // The next screen is pushed from the main queue, not within the tap, hence the wait for the top
  // screen to change.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return nav->topViewController() != screen; }, 5));
  EXPECT_EQ(queried, std::vector<std::string>{"jq5"});
  auto *next = dynamic_cast<ZQAlarmTimeSettingViewController *>(nav->topViewController());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->objectName(), "ZQAlarmTimeSettingViewController");
  const ZQAlarmTimeSettingInput *handed = zqInputOf<ZQAlarmTimeSettingInput>(next);
  ASSERT_TRUE(handed);
  EXPECT_EQ(handed->naviTitle, "车库");
  EXPECT_EQ(handed->source, ZQAlarmTimeSettingSource::Cloud);
  EXPECT_FALSE(handed->isFirstSetting);
  EXPECT_EQ(handed->device, device);
  // Both sides are shared pointers, so equality means the very record that was fetched, not one
  // with the same contents.
  EXPECT_EQ(handed->deviceSettingInfo, record);
  // The screen read them: the title and the record's device.
  ASSERT_TRUE(next->model());
  EXPECT_EQ(next->titleLable->text(), "车库");
  EXPECT_EQ(next->model()->inputs().deviceSettingInfo, record);
}

// Device 6 has neither a network to ask over nor a cached record.
TEST_F(AdvanceSettingScreenTest, OfflineWithoutACachedRecordOnlyToasts) {
  network = 0;
  auto *screen = open({cloudDevice(6, "后门")});
  screen->tableView->selectRowAtIndexPath({0, 0});
  // Runs what the tap may have queued; without it a late push would go unseen and the next check
  // would pass too early.
  platform::mainQueue()->drain();
  EXPECT_EQ(nav->topViewController(), screen);
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络不可用，请检查网络设置"});
  EXPECT_TRUE(queried.empty());
}

// ------------------------------------------------------------ chooser

class ChooserScreenTest : public AlarmSettingsScreensTest {
 protected:
  // Builds channels named Ch0, Ch1 and so on, and hands them over with the mode and a fixed time
  // before the push, so the screen has its input when it loads. The time comes back in the
  // playback test's notification.
  ZQAlarmSelectedChannelsViewController *open(ZQAlarmChannelsStart mode, int rows) {
    auto *screen = new ZQAlarmSelectedChannelsViewController;
    ZQAlarmLinkedChannels channels;
    for (int i = 0; i < rows; ++i) {
      auto c = std::make_shared<ZQChannelInfoBean>();
      auto detail = std::make_shared<ZQChannelDetailInfoBean>();
      detail->setChannelName("Ch" + std::to_string(i));
      c->setChannelDetailInfo(detail);
      channels.push_back(c);
    }
    screen->openWith(ZQAlarmSelectedChannelsInput{mode, "2026-12-30 09:59:54", channels});
    nav->pushViewController(screen, false);
    return screen;
  }
  // Ticks or unticks a row by its box or by selecting the row; both ways should do the same. An
  // ASSERT needs a function returning void and leaves only this helper, not the calling test.
  static void tap(ZQAlarmSelectedChannelsViewController *s, int row, bool onBox) {
    auto *cell = cellAt<ZQSelecteChannelTableViewCell>(s->channelsTableView, row);
    ASSERT_TRUE(cell);
    if (onBox)
      cell->selectedBtn->click();
    else
      s->channelsTableView->selectRowAtIndexPath({0, row});
  }
  // Reads the box of a freshly fetched cell; the row must exist, as null is not checked.
  static bool ticked(ZQAlarmSelectedChannelsViewController *s, int row) {
    return cellAt<ZQSelecteChannelTableViewCell>(s->channelsTableView, row)
        ->selectedBtn->isChecked();
  }
};

TEST_F(ChooserScreenTest, PlaybackRefusesAFifthTickWithItsAlert) {
  auto *screen = open(ZQAlarmChannelsStart::Playback, 6);
  EXPECT_EQ(screen->navTitleLabel->text(), "联动回放");
  EXPECT_FALSE(screen->startPlayBtn->isEnabled());
  EXPECT_EQ(screen->startPlayBtn->text(), "开始回放");
  EXPECT_EQ(screen->startPlayBtn->property("titleColor").toString(), "#b2b2b2");
  // Rows 0 and 2 are ticked by their boxes, 1 and 3 by the row. Four ticks are still allowed, so
  // no alert may be up yet.
  for (int row = 0; row < 4; ++row) tap(screen, row, row % 2 == 0);
  EXPECT_FALSE(screen->limitAlert);
  tap(screen, 4, true);
  ASSERT_TRUE(screen->limitAlert);
  EXPECT_EQ(screen->limitAlert->text(), "最多支持4路回放");
  // The click had a box to turn, so the refusal has to show on the row as well as in the model.
  EXPECT_FALSE(ticked(screen, 4));
  EXPECT_EQ(screen->model().stateOfRow(4), "");
  EXPECT_EQ(screen->startPlayBtn->text(), "开始回放（4）");
  EXPECT_TRUE(screen->startPlayBtn->isEnabled());
  // Takes the alert away so that the steps after it start without one.
  delete screen->limitAlert.data();
  tap(screen, 1, false);  // untick
  EXPECT_EQ(screen->model().stateOfRow(1), "No");
  // Three ticks are left after row 1 went, so row 4, refused before, now fits as the fourth.
  tap(screen, 4, false);
  EXPECT_TRUE(ticked(screen, 4));
}

TEST_F(ChooserScreenTest, PlaybackPostsTheTickedChannelsToTheRecordingsScreen) {
  auto *screen = open(ZQAlarmChannelsStart::Playback, 3);
  // Only row 2 is ticked, so the posted list must hold that one channel and not the whole array.
  tap(screen, 2, true);
  std::optional<platform::Notification> posted;
  // Observed before the click, so the notification cannot slip by.
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kStartPlaybackList, [&](const platform::Notification &n) { posted = n; });
  screen->startPlayBtn->click();
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return posted.has_value(); }, 5));
  // The observer writes to a local of this test and is taken off while that local still exists.
  token.remove();
  EXPECT_EQ(posted->userInfo.value("time").asString(), "2026-12-30 09:59:54");
  EXPECT_EQ(posted->userInfo.value("isSingle").asString(), "YES");
  const auto bean = posted->userInfo.object<ZQAlarmLinkedChannels>("bean");
  ASSERT_TRUE(bean);
  EXPECT_EQ(*bean, ZQAlarmLinkedChannels{screen->channelsArray()[2]});
  // A stub takes the recordings screen's place on the stack, known by its identifier and carrying
  // the typed input.
  auto *next = dynamic_cast<ZQStubViewController *>(nav->topViewController());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->identifier(), "ZQRecordingsViewController");
  ASSERT_TRUE(zqInputOf<ZQRecordingsInput>(next));
  EXPECT_EQ(zqInputOf<ZQRecordingsInput>(next)->origin, ZQRecordingsOrigin::Alarm);
}

TEST_F(ChooserScreenTest, LiveViewTakesEverySixChannels) {
  auto *screen = open(ZQAlarmChannelsStart::Live, 6);
  EXPECT_EQ(screen->navTitleLabel->text(), "联动实况");
  // Six ticks pass without an alert: the limit of four belongs to playback.
  for (int row = 0; row < 6; ++row) tap(screen, row, true);
  EXPECT_EQ(screen->startPlayBtn->text(), "开始实况（6）");
  EXPECT_FALSE(screen->limitAlert);
  ZQAlarmLinkedChannels handed;
  platform::ui::ViewController *live = nullptr;
  // The hand-off gets the live screen and the ticked channels; both are kept to compare with what
  // ends up on top of the stack.
  ZQAlarmSelectedChannelsViewController::setLiveChannelsHandOff(
      [&](platform::ui::ViewController *s, const ZQAlarmLinkedChannels &c) {
        live = s;
        handed = c;
      });
  screen->startPlayBtn->click();
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return live != nullptr; }, 5));
  EXPECT_EQ(handed, screen->channelsArray());
  EXPECT_EQ(nav->topViewController(), live);
  // Without the live screens its stand-in keeps them as its typed input.
  const auto *input = zqInputOf<ZQLiveInput>(live);
  ASSERT_TRUE(input);
  ASSERT_TRUE(input->alarmEventChannels);
  EXPECT_EQ(*input->alarmEventChannels, screen->channelsArray());
  EXPECT_FALSE(input->initialList);
}

// ------------------------------------------------------------ tree row

TEST(AlarmSettingCellTest, ATreeRowShowsItsKindAndReportsItsSwitch) {
  // The cell stands alone, without a table or screen, so it is given a size by hand.
  ZQAlarmSettingCell cell;
  cell.resize(390, 56);
  auto recorder = RADataObject::dataObjectWithName("大门 录像机", "", RADataObject::kCellDevice,
                                                   RADataObject::kDeviceRecorder, "", true, "", "");
  // One channel below the recorder, used further down as a row of its own.
  recorder->children.push_back(RADataObject::dataObjectWithName(
      "ch", "", RADataObject::kCellChannel, RADataObject::kDeviceChannel, "", true, "", ""));
  recorder->deviceNetType = RADataObject::kNetCloud;
  recorder->isAcceptPush = true;
  recorder->level = 2;
  cell.setupWithData(recorder);
  EXPECT_TRUE(cell.deviceSwitch->isOn());
  EXPECT_EQ(cell.deviceType->text(), "类型:NVR");
  EXPECT_EQ(cell.arrow->property("image").toString(), "箭头右");
  EXPECT_EQ(cell.deviceIcon->property("image").toString(), "云设备");
  EXPECT_EQ(cell.cellLeft, 20);
  // The same cell is filled again, as a table does with a reused one, so the arrow and type of the
  // first pass must give way.
  recorder->expand = true;
  recorder->deviceType = RADataObject::kDeviceUnknown;
  cell.setupWithData(recorder);
  EXPECT_EQ(cell.arrow->property("image").toString(), "箭头下");
  EXPECT_EQ(cell.deviceType->text(), "类型:未知");
  EXPECT_EQ(cell.deviceName->styleSheet().toLower(), "color: #b2b2b2;");

  auto channel = recorder->children.front();
  // For a favourite channel the name is split at the space: from "前门 通道1" the line below shows the
  // device part, "前门".
  channel->cellType = RADataObject::kCellFavoriteChannel;
  channel->name = "前门 通道1";
  cell.setupWithData(channel);
  EXPECT_EQ(cell.deviceType->text(), "设备:前门");
  // With the same name but as a plain channel, the row has neither an arrow nor a type line.
  channel->cellType = RADataObject::kCellChannel;
  cell.setupWithData(channel);
  EXPECT_EQ(cell.deviceIcon->property("image").toString(), "通道");
  EXPECT_TRUE(cell.arrow->isHidden());
  EXPECT_TRUE(cell.deviceType->isHidden());

  std::vector<ZQBaseSwitch *> reported;
  // The callback gets the switch itself, so a listener can read the new state from it.
  cell.switchStatusForSender = [&](ZQBaseSwitch *s) { reported.push_back(s); };
  cell.deviceSwitch->click();
  EXPECT_EQ(reported, std::vector<ZQBaseSwitch *>{cell.deviceSwitch});
  // Otherwise a recycled row could show the former row's state until it is filled.
  cell.prepareForReuse();
  EXPECT_FALSE(cell.deviceSwitch->isOn());
}

}  // namespace

// ------------------------------------------------------------ alarm setting tree

class AlarmSettingTreeTest : public AlarmSettingsScreensTest {
 protected:
  // The tree reads its channels from a shared manager; here that is a member of this fixture,
  // empty and fresh for the test.
  void SetUp() override {
    AlarmSettingsScreensTest::SetUp();
    ZQChannelInfoManger::setShareInstance(&channels);
    ZQAlarmSettingViewController::services() = fakePushServices(engine, plentiful);
  }
  // The base TearDown deletes `nav` and the tree with it while the device list and channel manager
  // are still in place. Only then are those two cleared, and the shared pointer must not outlive
  // `channels`.
  void TearDown() override {
    ZQAlarmSettingViewController::services() = ZQPushSettingServices{};
    AlarmSettingsScreensTest::TearDown();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQChannelInfoManger::setShareInstance(nullptr);
  }
  // Walks the rows of section 0 and gives the first with that name, or null. Tests call it again
  // after a flip instead of keeping the cell.
  ZQAlarmSettingCell *rowNamed(ZQAlarmSettingViewController *screen, const QString &name) {
    for (int row = 0; row < screen->treeView()->numberOfRowsInSection(0); ++row)
      if (auto *cell = cellAt<ZQAlarmSettingCell>(screen->treeView(), row))
        if (cell->deviceName->text() == name) return cell;
    return nullptr;
  }
  ZQChannelInfoManger channels;
};

TEST_F(AlarmSettingTreeTest, EachDeviceRowSwitchesItsPushThroughTheEngine) {
  // One device off, one on, and one the engine does not know.
  const Device door = lanDevice(1, "门口"), garage = lanDevice(2, "车库"),
               store = lanDevice(3, "仓库");
  // The third is listed, but its push is not the app's to set.
  engine->devices = {door, garage};
  // States and device list are set up before the screen is made, since its rows are built from
  // them.
  engine->setOn(garage);
  for (const Device &d : {door, garage, store})
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
  // Made by identifier, so the test also shows that `registerAlarmScreens` made the name known;
  // any other kind of screen makes the cast null.
  platform::ui::ViewController *made =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQAlarmSettingViewController");
  auto *screen = dynamic_cast<ZQAlarmSettingViewController *>(made);
  ASSERT_NE(screen, nullptr);
  nav->pushViewController(screen, false);
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return screen->shownRows().size() == 3; }, 5));
  EXPECT_EQ(screen->navigationTitleLabel->text(), "告警通知");
  // The rows start below the bar, after the tree's rows were installed.
  // The bar: the screen's child that holds the title.
  const QWidget *bar = screen->navigationTitleLabel;
  while (bar && bar->parentWidget() != screen) bar = bar->parentWidget();
  ASSERT_NE(bar, nullptr);
  EXPECT_GT(bar->height(), 0);
  // Mapped to the screen's coordinates because the tree sits inside `containerView`. `bottom()` is
  // the last row of pixels within the bar: a bar at 0 with height 64 gives 63, and a tree at 64
  // passes.
  EXPECT_GE(screen->treeView()->mapTo(screen, QPoint(0, 0)).y(), bar->geometry().bottom());
  const struct {
    const char *name;
    bool on, acts;
  } rows[] = {{"门口", false, true}, {"车库", true, true}, {"仓库", false, false}};
  for (const auto &r : rows) {
    ZQAlarmSettingCell *cell = rowNamed(screen, r.name);
    ASSERT_NE(cell, nullptr) << r.name;
    EXPECT_EQ(cell->deviceSwitch->isOn(), r.on) << r.name;
    // The device the engine does not know still has a row, with its switch off and disabled.
    EXPECT_EQ(cell->deviceSwitch->isEnabled(), r.acts) << r.name;
  }
  rowNamed(screen, "门口")->deviceSwitch->click();
  // One entry only: turning one row must not reach the other devices.
  EXPECT_EQ(engine->flips, std::vector<std::string>{door->deviceOnlyId()});
  EXPECT_TRUE(rowNamed(screen, "门口")->deviceSwitch->isOn());
  // A refused flip says so and the row shows the stored state again.
  engine->failing.insert(garage->deviceOnlyId());
  rowNamed(screen, "车库")->deviceSwitch->click();
  EXPECT_TRUE(rowNamed(screen, "车库")->deviceSwitch->isOn());
  EXPECT_EQ(toasts(), std::vector<std::string>{"设置失败"});
}
