/*
 * Checks the upgrade screen with fakes in place of the outside world. UpgradeScreenHost swaps the
 * screen's static services for ones that note the names of started devices and channels, keep
 * background tasks without running them and hand out lists the test has filled. A fake start
 * changes no record, so a test moves an upgrade along by writing the record itself and then
 * calling qureyUpgradeStatusWithUpgradingList, which plays the part of a manager tick. The outcome
 * is read back from the rows, the start button, the recorded toasts and the success notifications.
 */
#include "app/config/screens/zq_upgrade_view_controller.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "app/config/screens/config_screens.h"
#include "app/config/screens/zq_upgrade_auto_search_prompts.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_alert_test_support.h"
#include "platform/ui/registry.h"

namespace {

using Device = ZQUpgradeViewController::Device;
using Channel = ZQUpgradeViewController::Channel;
using Channels = ZQUpgradeViewController::Channels;

// Tests fill this by position: {true, true, 2, 30} means newer firmware, upgrading, status 2 and
// 30 percent. A value left out stays unset, so {true, false, 0} has no percent at all rather than
// 0.
struct ScreenRecord {
  bool isNew = true;
  bool upgrading = false;
  std::optional<int64_t> status;
  std::optional<int64_t> percent;
};

// V2 is written whatever r says, even for a record without newer firmware. It gives the tests a
// known version to look for once an upgrade has ended.
void setScreenRecord(ZQUpgradeInfoBean &u, const ScreenRecord &r) {
  u.setIsNewFirmwareVersion(r.isNew);
  u.setIsUpgrading(r.upgrading);
  u.setCurrentUpgradeStatus(r.status);
  u.setCurrentUpgradePercent(r.percent);
  u.setUpgradeNewFirmwareVersion("V2");
}

// The type decides the suffix of the row's title in device mode: 0 gives "Door(IPC)" and 1 gives
// "Lobby(NVR)".
Device screenDevice(const std::string &name, int type, const ScreenRecord &r) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->deviceName = name;
  c->DVRType = type;
  d->setCloudDeviceInfo(c);
  setScreenRecord(*d->upgradeInfo(), r);
  return d;
}

// The status code is what isChannelOnline() goes by in the fake store below, so a channel made
// with online false is filtered out of the online list.
Channel screenChannel(const std::string &name, bool online, const ScreenRecord &r) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  auto d = std::make_shared<ZQChannelDetailInfoBean>();
  d->setChannelName(name);
  d->setStatusCode(online ? 1 : 0);
  c->setChannelDetailInfo(d);
  setScreenRecord(*d->upgradeInfo(), r);
  return c;
}

// A shown upgrade screen over a manager made with empty services; starts,
// queries and the channel store are recorded fakes.
struct UpgradeScreenHost {
  KitPromptHost host;
  ZQUpGardeManager manager{ZQUpgradeServices{}};
  std::vector<Device> list;
  Channels channels;
  std::vector<std::string> started;
  // Tasks handed to the background are only kept here. Tests count them to see that work left the
  // main thread; nothing in them takes effect.
  std::vector<std::function<void()>> background;
  std::vector<Device> succeeded;
  platform::ObserverToken succeedToken;
  std::unique_ptr<ZQBaseNavigationController> nav;
  ZQUpgradeViewController *screen = nullptr;

  // The services are static and shared by all screens, so they are first reset to the defaults and
  // then replaced. This must happen before a screen is made, because loading its view already asks
  // for the manager and the lists.
  UpgradeScreenHost() {
    ZQUpgradeViewController::resetServices();
    auto &s = ZQUpgradeViewController::services();
    s.manager = [this]() -> ZQUpGardeManager & { return manager; };
    // The list is read anew at each call, so a device a test adds after opening turns up at the
    // next refresh.
    s.hasNewVersionDeviceList = [this] { return list; };
    s.startDevice = [this](const Device &d) {
      started.push_back(d->cloudDeviceInfo()->deviceName);
    };
    s.startChannel = [this](const Channel &c) {
      started.push_back(c->channelDetailInfo()->channelName());
    };
    s.queryChannelStatus = [](const Channel &) {};
    s.channelInfoListByDeviceId = [this](const std::string &) { return channels; };
    s.onlineChannelInfoListByDeviceId = [this](const std::string &) {
      Channels online;
      for (const Channel &c : channels)
        if (c->channelDetailInfo()->isChannelOnline()) online.push_back(c);
      return online;
    };
    s.runInBackground = [this](std::function<void()> task) { background.push_back(task); };
    // Collects the device carried by each success notification, so a test can check both how many
    // were posted and for which device.
    succeedToken = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventUpgradeSucceed, [this](const platform::Notification &n) {
          succeeded.push_back(n.userInfo.object<ZQDeviceInfoBean>("device"));
        });
    // Calls recorded before this test would otherwise be counted by toasts().
    qmtkRecorder().clear();
  }
  // The screen has to go first, while the manager and the fakes that capture this object still
  // exist. Only then do the default services return, so no later test can reach into a destroyed
  // host.
  ~UpgradeScreenHost() {
    nav.reset();
    ZQUpgradeViewController::resetServices();
  }
  // The cast is unchecked: it holds only while the current presenter is a recording one. The
  // reference also relies on that presenter being kept alive elsewhere, since the pointer made
  // here is gone on return.
  static QMTKRecordingPresenter &qmtkRecorder() {
    return *std::static_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
  }
  // Keeps the order of the calls and leaves out other kinds, so back() on the result is the latest
  // toast.
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : qmtkRecorder().calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  // Mode and recorder are set before the push because the view reads them as it loads. advance(0)
  // then lets work that was queued for the main thread run before the test looks at the rows.
  ZQUpgradeViewController *open(ZQUpgradeOpening type, Device recorder = nullptr) {
    nav = std::make_unique<ZQBaseNavigationController>(host.window.get());
    screen = new ZQUpgradeViewController;
    screen->upgradeDeviceType = type;
    screen->deviceInfo = recorder;
    nav->pushViewController(screen, false);
    nav->resize(host.window->size());
    nav->show();
    host.advance(0);
    return screen;
  }
  // Asks the table each time instead of keeping a cell, so the answer is right after a reload. In
  // channel mode row 0 is the recorder and the online channels follow from row 1.
  ZQUpgradeTableViewCell *row(int i) const {
    return static_cast<ZQUpgradeTableViewCell *>(
        screen->deviceTableView->cellForRowAtIndexPath({0, i}));
  }
  // Taps "升级" on the confirmation alert.
  void confirm() {
    for (QMessageBox *box : screen->findChildren<QMessageBox *>())
      for (QAbstractButton *b : box->buttons())
        if (b->text() == "升级") b->click();
    host.advance(0);
  }
};

}  // namespace

// Goes through the whole selection in device mode: of four listed devices two can be picked, both
// start after the confirmation, and the selection is then empty again. The start button's text
// follows the count, with no number at zero.
TEST(ZQUpgradeViewController, DeviceModeListsSelectsAllAndStartsTheSelection) {
  UpgradeScreenHost h;
  h.list = {screenDevice("Door", 0, {true, false, 0}), screenDevice("Lobby", 1, {true, false, 8}),
            screenDevice("Yard", 0, {true, false, 5}), screenDevice("Old", 0, {false, false, 0})};
  ZQUpgradeViewController *s = h.open(ZQUpgradeOpening::Presented);
  ASSERT_EQ(s->deviceTableView->numberOfRowsInSection(0), 4);
  EXPECT_EQ(h.row(0)->deviceNameLabel->text(), "Door(IPC)");
  EXPECT_EQ(h.row(1)->deviceNameLabel->text(), "Lobby(NVR)");
  EXPECT_TRUE(h.row(0)->redPoint->isHidden());  // never in device mode
  EXPECT_FALSE(h.row(0)->selectBtn->isHidden());
  EXPECT_EQ(s->startUpgrade->text(), "开始升级");
  EXPECT_FALSE(s->startUpgrade->isEnabled());
  EXPECT_EQ(s->navigationBar()->backButton->property("imageName").toString(), "close");

  s->selecteAll();  // status 0, and 8 not upgrading; not the failed one
  ASSERT_EQ(s->startUpgradeArray.size(), 2u);
  EXPECT_TRUE(s->selectAllChecked());
  EXPECT_TRUE(h.row(0)->selectBtn->isChecked());
  EXPECT_FALSE(h.row(2)->selectBtn->isChecked());
  EXPECT_EQ(s->startUpgrade->text(), "开始升级(2)");
  EXPECT_TRUE(s->startUpgrade->isEnabled());

  s->onStatUpgradeBtnClick();
  EXPECT_TRUE(h.started.empty());  // waits for the confirmation
  h.confirm();
  EXPECT_EQ(h.started, (std::vector<std::string>{"Door", "Lobby"}));
  EXPECT_TRUE(s->startUpgradeArray.empty());
  EXPECT_FALSE(h.row(0)->selectBtn->isChecked());
  EXPECT_EQ(s->startUpgrade->text(), "开始升级");

  // With nothing picked there is no alert to confirm; the click ends in a toast and starts
  // nothing.
  s->onStatUpgradeBtnClick();
  EXPECT_EQ(h.toasts(), std::vector<std::string>{"未选中任何设备"});
}

// Status 5 cannot be picked, so select-all finds no row. Its checked state has to stay off too, or
// it would claim a selection that does not exist.
TEST(ZQUpgradeViewController, SelectAllWithNothingSelectableStaysEmpty) {
  UpgradeScreenHost h;
  h.list = {screenDevice("Yard", 0, {true, false, 5})};
  ZQUpgradeViewController *s = h.open(ZQUpgradeOpening::Presented);
  s->selecteAll();
  EXPECT_TRUE(s->startUpgradeArray.empty());
  EXPECT_FALSE(s->selectAllChecked());
}

// Each row pairs a status with its text and bar. The bar runs to 1000, so 30 percent reads 300,
// while status 1212 fills it although its percent is 0.
TEST(ZQUpgradeViewController, UpgradingDeviceRowsFollowTheStatus) {
  UpgradeScreenHost h;
  h.list = {screenDevice("Door", 0, {true, true, 0, 0}),
            screenDevice("Hall", 0, {true, true, 2, 30}),
            screenDevice("Gate", 0, {true, true, 1212, 0}),
            screenDevice("Lobby", 1, {true, true, 8, 100})};
  ZQUpgradeViewController *s = h.open(ZQUpgradeOpening::Presented);
  // Status 0 while upgrading is a device still initialising, not a success.
  EXPECT_EQ(h.row(0)->rowState(), ZQUpgradeRowState::kInProgress);
  EXPECT_EQ(h.row(0)->upgradeNewFirmwareVersionLabel->text(), "初始化中");
  EXPECT_TRUE(h.list[0]->upgradeInfo()->isUpgrading());
  EXPECT_EQ(h.row(1)->upgradeNewFirmwareVersionLabel->text(), "下载中:(30%)");
  EXPECT_EQ(h.row(1)->upgradeProgress->value(), 300);
  EXPECT_FALSE(h.row(1)->upgradeProgress->isHidden());
  EXPECT_EQ(h.row(2)->upgradeNewFirmwareVersionLabel->text(), "正在重启");
  EXPECT_EQ(h.row(2)->upgradeProgress->value(), 1000);
  // The recorder's 8 ends it once, with its name in the toast.
  EXPECT_EQ(h.toasts(), std::vector<std::string>{"Lobby设备升级结束"});
  EXPECT_EQ(h.list[3]->upgradeInfo()->firmwareVersion(), "V2");
  EXPECT_EQ(h.row(3)->upgradeNewFirmwareVersionLabel->text(), "最新");
  // A second pass over the same records must not report the recorder again: its end was settled
  // while the screen opened, so the toast count stays at 1.
  s->qureyUpgradeStatusWithUpgradingList({});
  EXPECT_EQ(h.toasts().size(), 1u);
  EXPECT_TRUE(h.background.empty());  // device mode queries nothing itself
}

// When a recorder is picked together with its channels, the channels go first and the recorder
// only waits. Here Cam 1 starts at once, the recorder is marked as upgrading with status 4, and
// its own start follows when Cam 1 has finished.
TEST(ZQUpgradeViewController, RecorderPickedWithChannelsStartsWhenTheyHaveSettled) {
  UpgradeScreenHost h;
  Device nvr = screenDevice("Lobby", 1, {true, false, 0});
  h.channels = {screenChannel("Cam 1", true, {true, false, 0}),
                screenChannel("Cam 2", false, {true, false, 0}),
                screenChannel("Cam 3", true, {false, false, 0})};
  ZQUpgradeViewController *s = h.open(ZQUpgradeOpening::Recorder, nvr);
  ASSERT_EQ(s->deviceTableView->numberOfRowsInSection(0), 3);  // the offline one is left out
  EXPECT_EQ(h.row(0)->deviceNameLabel->text(), "Lobby");
  EXPECT_EQ(h.row(1)->deviceNameLabel->text(), "Cam 1");
  EXPECT_EQ(h.row(1)->deviceImage->property("iconName").toString(), "通道");
  EXPECT_FALSE(h.row(1)->redPoint->isHidden());  // channel mode shows it on selectable rows
  EXPECT_EQ(s->startUpgrade->text(), "开始升级(0)");

  // Cam 2 is offline and has no row, so row 1 is Cam 1 and row 2 is Cam 3.
  h.row(0)->selectBtn->click();
  h.row(1)->selectBtn->click();
  EXPECT_EQ(s->startUpgrade->text(), "开始升级(2)");
  s->onStatUpgradeBtnClick();
  h.confirm();
  // Only the channel has reached a start service; the recorder's upgrading flag and status were
  // set by the screen, as the fake start writes nothing.
  EXPECT_EQ(h.started, std::vector<std::string>{"Cam 1"});
  EXPECT_TRUE(nvr->upgradeInfo()->isUpgrading());
  EXPECT_EQ(nvr->upgradeInfo()->currentUpgradeStatus(), 4);

  // The manager accepted the channel; it runs, then reads 0 once done.
  auto cam = h.channels[0]->channelDetailInfo()->upgradeInfo();
  cam->setIsUpgrading(true);
  cam->setCurrentUpgradeStatus(2);
  s->qureyUpgradeStatusWithUpgradingList({});
  h.host.advance(0);
  ASSERT_EQ(h.background.size(), 1u);  // the channels' queries leave the main thread
  EXPECT_TRUE(h.succeeded.empty());
  EXPECT_EQ(h.row(0)->upgradeNewFirmwareVersionLabel->text(), "升级中");
  // The channel's upgrading flag is still true, so this 0 reads as finished. With no other channel
  // running, the screen posts the recorder's success notification, and that leads to the
  // recorder's start.
  cam->setCurrentUpgradeStatus(0);
  s->qureyUpgradeStatusWithUpgradingList({});
  h.host.advance(0);
  ASSERT_EQ(h.succeeded.size(), 1u);
  EXPECT_EQ(h.succeeded[0], nvr);
  EXPECT_EQ(h.started, (std::vector<std::string>{"Cam 1", "Lobby"}));
  EXPECT_EQ(h.toasts(), std::vector<std::string>{"升级成功"});

  // A recorder that is upgrading refuses new starts.
  h.row(2)->selectBtn->click();
  s->onStatUpgradeBtnClick();
  EXPECT_EQ(h.toasts().back(), "设备正在升级，请稍后再试");
}

// Covers the two sides of the waiting rule: a success notification starts nothing while a channel
// is upgrading, but a recorder picked without channels starts right after the confirmation, even
// though Cam 1 is still running.
TEST(ZQUpgradeViewController, RecorderAlonePicksStartAtOnceAndChannelsStillRunningHoldIt) {
  UpgradeScreenHost h;
  Device nvr = screenDevice("Lobby", 1, {true, false, 0});
  h.channels = {screenChannel("Cam 1", true, {true, true, 2}),
                screenChannel("Cam 2", true, {true, false, 0})};
  ZQUpgradeViewController *s = h.open(ZQUpgradeOpening::Recorder, nvr);
  nvr->upgradeInfo()->setIsUpgrading(true);
  // Posts the notification by hand, in the form the screen listens for: the recorder under the key
  // "device".
  platform::UserInfo info;
  info.setObject("device", nvr);
  platform::NotificationCenter::defaultCenter().post(zqnotice::kEventUpgradeSucceed, nullptr, info);
  EXPECT_TRUE(h.started.empty());  // Cam 1 still upgrades
  // Cleared because a recorder marked as upgrading would have the next start refused with a toast.
  nvr->upgradeInfo()->setIsUpgrading(false);
  h.row(0)->selectBtn->click();
  s->onStatUpgradeBtnClick();
  h.confirm();
  EXPECT_EQ(h.started, std::vector<std::string>{"Lobby"});
}

// Showing the bar moves the table down by 36 and a refresh takes that back, so the table's top
// returns to the value noted before.
TEST(ZQUpgradeViewController, NoticeBarMakesRoomAndRefreshClosesIt) {
  UpgradeScreenHost h;
  h.list = {screenDevice("Door", 0, {true, false, 0})};
  ZQUpgradeViewController *s = h.open(ZQUpgradeOpening::Presented);
  const int top = s->deviceTableView->y();
  s->newDeviceNoticeHasShowed(true);
  QWidget *bar = ZQUpgradeAutoSearchPrompts::sharedInstance()->noticeView();
  EXPECT_EQ(bar->parentWidget(), s);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(s->deviceTableView->y(), top + 36);
  // QRect::bottom() is the last row inside the rectangle, one less than top plus height. Adding 1
  // gives the edge, which must meet the table with no gap or overlap.
  EXPECT_EQ(bar->geometry().bottom() + 1, s->deviceTableView->y());
  h.list.push_back(screenDevice("Hall", 0, {true, false, 0}));
  s->TapToheaderRefreshing();
  h.host.advance(0);
  EXPECT_EQ(s->deviceTableView->numberOfRowsInSection(0), 2);
  EXPECT_EQ(s->deviceTableView->y(), top);
  EXPECT_FALSE(ZQUpgradeAutoSearchPrompts::sharedInstance()->hasNoticeView());
}

// Leaving has to undo what opening set up: the manager's delegate is dropped, so it no longer
// calls a screen that is going away, and hasEnter returns to "false".
TEST(ZQUpgradeViewController, BackInDeviceModeLeavesAndRunsTheBlock) {
  UpgradeScreenHost h;
  ZQUpgradeViewController *s = h.open(ZQUpgradeOpening::Presented);
  EXPECT_TRUE(h.manager.delegate());
  // Set by hand so that the "false" expected below can only come from the back button's handler.
  ZQUpgradeAutoSearchUtil::sharedInstance()->hasEnter = "true";
  int backs = 0;
  s->backBlock = [&] { ++backs; };
  s->onNavgationBackBtnClick();
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(h.manager.delegate());
  EXPECT_EQ(ZQUpgradeAutoSearchUtil::sharedInstance()->hasEnter, "false");
}

// Takes the route through the screen registry, with no navigation controller. The input must reach
// the screen before its view loads, or the channel list would not be filled for this recorder.
TEST(ZQUpgradeViewController, OpenedWithTheDeviceManagersInput) {
  UpgradeScreenHost h;
  registerUpgradeScreens();
  Device nvr = screenDevice("Lobby", 1, {true, false, 0});
  h.channels = {screenChannel("Cam 1", true, {true, false, 0})};
  // The test owns this screen. Being declared after the host, it is destroyed first, while the
  // fakes still work.
  std::unique_ptr<platform::ui::ViewController> made(
      ZQOpen(ZQUpgradeInput{nvr, ZQUpgradeOpening::Recorder}));
  ASSERT_TRUE(made);
  made->resize(375, 667);
  made->loadViewIfNeeded();
  auto *s = dynamic_cast<ZQUpgradeViewController *>(made.get());
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->deviceMode());
  EXPECT_EQ(s->deviceInfo, nvr);
  EXPECT_EQ(s->channelArray.size(), 1u);
  // This is the shared manager, not the host's own: registering the screens is what connects it to
  // the shared prompts.
  EXPECT_EQ(ZQUpGardeManager::sharedInstance().prompts(),
            ZQUpgradeAutoSearchPrompts::sharedInstance());
}
