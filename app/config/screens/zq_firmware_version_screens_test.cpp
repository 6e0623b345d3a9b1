// The firmware version page and the channel version list offscreen, read
// back from their widgets: opened as their openers open them, the rows of
// each kind of record, the manager's ticks through downloading to the end
// (reported once), a failure leaving the start button, the start's
// confirmation and the recorder check of a channel page, back by dismissing
// or popping, the header and bottom bar on a notched phone, and the list's
// rows and taps.
#include <gtest/gtest.h>

#include <map>

#include "app/config/screens/config_screens.h"
#include "app/config/screens/zq_upgrade_channel_version_view_controller.h"
#include "app/config/screens/zq_upgrade_version_view_controller.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_upgrade_info_bean.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/screen_metrics.h"

namespace {

using Page = ZQUpgradeVersionViewController;
using Device = Page::Device;
using Channel = Page::Channel;

// Every device gets the same name, which is why the expected toasts all begin with it. The upgrade
// record is left at its defaults for each test to fill in.
Device versionTestDevice(const std::string &id, int dvrType) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->deviceName = "前门摄像机";
  cloud->serialNumber = id;
  cloud->DVRType = dvrType;
  d->setCloudDeviceInfo(cloud);
  d->setSdkType("SDK3");
  return d;
}

// The version on offer is fixed at C9, so a page that shows C9 as current has taken over the new
// version.
Channel versionTestChannel(const std::string &deviceId, const char *name, const char *version,
                           bool isNew) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  auto detail = std::make_shared<ZQChannelDetailInfoBean>();
  detail->setChannelName(name);
  detail->upgradeInfo()->setFirmwareVersion(version);
  detail->upgradeInfo()->setUpgradeNewFirmwareVersion("C9");
  detail->upgradeInfo()->setIsNewFirmwareVersion(isNew);
  c->setChannelDetailInfo(detail);
  c->setDeviceId(deviceId);
  return c;
}

// Puts a real manager behind the pages but replaces its services: background work runs in place
// and is counted, main-queue work is really queued, and devices are looked up in a map. Tests
// drive progress by changing an upgrade record and calling tick(), then read the widgets.
class FirmwareVersionScreensTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerFirmwareVersionScreens();
    // Pushes and pops then need no waiting time for their animations.
    platform::ui::Animations::setInstant(true);
    ZQUpgradeServices s;
    // Running the task at once keeps the tests on one thread, while the counter still shows how
    // often work would have left the main queue.
    s.runInBackground = [this](ZQUpgradeServices::Task t) {
      ++backgroundTasks;
      t();
    };
    // These tasks wait in the queue, so their effect can be checked only after a drain or a pump.
    s.runOnMain = [](ZQUpgradeServices::Task t) { platform::mainQueue()->async(std::move(t)); };
    // The map starts empty, so a lookup gives null unless the test has registered the device.
    // Checking count first keeps operator[] from inserting an empty entry.
    s.deviceById = [this](const std::string &id) {
      return devices.count(id) ? devices[id] : nullptr;
    };
    manager = std::make_unique<ZQUpGardeManager>(std::move(s));
    // Stands in for the confirmation dialog: it records the texts and keeps the handler, so that a
    // test answers yes by calling confirm().
    Page::installStartAlert([this](const QString &title, const QString &message,
                                   platform::ui::ViewController *target,
                                   std::function<void()> handler) {
      alerts.push_back({title.toStdString(), message.toStdString()});
      alertTarget = target;
      confirm = std::move(handler);
    });
    nav = new ZQBaseNavigationController;
    nav->resize(375, 667);
    // A page below the tested one gives back something to pop to.
    nav->pushViewController(new ZQStubViewController("root"), false);
    nav->show();
  }
  // The order matters. The pages hold the manager as a plain pointer, so they are deleted first;
  // the queue is then drained while the manager still exists, and only then is it released. The
  // alert hook captures this fixture and must not outlive it.
  void TearDown() override {
    delete nav;
    Page::installStartAlert(nullptr);
    platform::mainQueue()->drain();
    manager.reset();
    BaseScreensTest::TearDown();
  }
  // Opened and pushed as the device manager does.
  Page *openDevice(const Device &device) {
    auto *page = dynamic_cast<Page *>(
        ZQOpen(ZQUpgradeVersionInput{device, nullptr, ZQUpgradeOpening::Camera}));
    // EXPECT is used because gtest's ASSERT macros return without a value, which does not compile
    // in a function that returns one.
    EXPECT_NE(page, nullptr);
    // Set before the push, so that the page has its manager by the time it appears and becomes the
    // delegate.
    page->setUpgradeManager(manager.get());
    nav->pushViewController(page, false);
    platform::mainQueue()->drain();
    return page;
  }
  // Builds the page directly and sets its properties one by one, where openDevice goes through
  // ZQOpen and an input.
  Page *openChannel(const Channel &channel) {
    auto *page = new Page;
    page->setUpgradeManager(manager.get());
    page->setChannelInfo(channel);
    page->setUpgradeDeviceType(ZQUpgradeOpening::Camera);
    nav->pushViewController(page, false);
    platform::mainQueue()->drain();
    return page;
  }
  // One 2 s tick of the manager as it calls its delegate.
  void tick(const std::vector<Device> &upgrading = {}) {
    auto d = manager->delegate();
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_NE(d, nullptr);
    d->qureyUpgradeStatusWithUpgradingList(upgrading);
    platform::mainQueue()->drain();
  }
  // Returns every toast since the test began, in order, so comparing the whole list also proves
  // that none was shown twice.
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const auto &call : presenter->calls())
      if (call.what == "toast") out.push_back(call.text);
    return out;
  }
  static std::string text(QLabel *l) { return l->text().toStdString(); }

  std::unique_ptr<ZQUpGardeManager> manager;
  std::map<std::string, Device> devices;
  int backgroundTasks = 0;
  std::vector<std::pair<std::string, std::string>> alerts;
  platform::ui::ViewController *alertTarget = nullptr;
  std::function<void()> confirm;
  ZQBaseNavigationController *nav = nullptr;
};

// A known current version together with a newer one gives two rows, V1 above V2, and a start
// button before anything runs.
TEST_F(FirmwareVersionScreensTest, CameraRunsThroughItsStagesToOneSuccess) {
  Device camera = versionTestDevice("SN1", 0);
  auto r = camera->upgradeInfo();
  r->setFirmwareVersion("V1");
  r->setUpgradeNewFirmwareVersion("V2");
  r->setIsNewFirmwareVersion(true);
  Page *page = openDevice(camera);
  EXPECT_EQ(manager->delegate() != nullptr, true);
  EXPECT_EQ(text(page->deviceNameLabel), "前门摄像机");
  EXPECT_EQ(text(page->firstLabel), "当前版本");
  EXPECT_EQ(text(page->firstVersionLabel), "V1");
  EXPECT_TRUE(page->secondView->isVisible());
  EXPECT_EQ(text(page->secondVersionLabel), "V2");
  EXPECT_FALSE(page->isNewestLabel->isVisible());
  EXPECT_TRUE(page->startUpgradeBtn->isVisible());
  EXPECT_FALSE(page->upgradeProgress->isVisible());

  // The bar counts to 1000, so 30 percent is 300. Status 1212 carries no percentage: its text
  // stands alone and the bar is full even though the record says 0.
  struct Stage {
    int64_t status, percent;
    const char *text;
    int bar;
  } stages[] = {{2, 30, "下载中:(30%)", 300},
                {3, 60, "传输中:(60%)", 600},
                {4, 90, "升级中:(90%)", 900},
                {1212, 0, "正在重启", 1000}};
  r->setIsUpgrading(true);
  for (const auto &s : stages) {
    r->setUpgradeStatus(s.status, s.percent);
    tick();
    EXPECT_EQ(page->pageState(), ZQVersionPageState::kRunning) << s.text;
    EXPECT_EQ(text(page->upgradestatusLabel), s.text);
    EXPECT_EQ(page->upgradeProgress->value(), s.bar) << s.text;
    EXPECT_TRUE(page->upgradeProgress->isVisible());
    EXPECT_FALSE(page->startUpgradeBtn->isVisible());
  }
  // Each tick's status query leaves the main queue; the refresh comes back.
  EXPECT_EQ(backgroundTasks, 4);
  // Four stages took one background task each; naming the camera in the upgrading list adds a
  // fifth and leaves the last stage's text in place.
  tick({camera});
  EXPECT_EQ(backgroundTasks, 5);
  EXPECT_EQ(text(page->upgradestatusLabel), "正在重启");

  r->setUpgradeStatus(8, 100);
  tick();
  // The second tick sees the same finished record and must not report it again: the list below
  // holds a single toast.
  tick();
  EXPECT_EQ(toasts(), std::vector<std::string>{"前门摄像机设备升级成功"});
  EXPECT_EQ(page->pageState(), ZQVersionPageState::kIdle);  // the end was taken on the first
  EXPECT_EQ(text(page->firstLabel), "当前版本");
  // After success V2 moves up into the current row, so the second row goes and the newest mark
  // takes its place.
  EXPECT_EQ(text(page->firstVersionLabel), "V2");
  EXPECT_FALSE(page->secondView->isVisible());
  EXPECT_TRUE(page->isNewestLabel->isVisible());
  EXPECT_FALSE(page->upgradeProgress->isVisible());
  EXPECT_FALSE(page->startUpgradeBtn->isVisible());
  // The result is kept as text, "true" or "false", inside an optional, not as a bool.
  EXPECT_EQ(r->upgradeResult(), std::optional<std::string>("true"));
}

TEST_F(FirmwareVersionScreensTest, FailureKeepsTheStatusAndTheStartButton) {
  Device camera = versionTestDevice("SN1", 0);
  auto r = camera->upgradeInfo();
  r->setFirmwareVersion("V1");
  r->setIsNewFirmwareVersion(true);
  r->setIsUpgrading(true);
  Page *page = openDevice(camera);
  r->setUpgradeStatus(7, 0);
  tick();
  // Again a second tick on an unchanged record. The failure is reported once, but the page stays
  // in kFailed, where a success returns to kIdle.
  tick();
  EXPECT_EQ(page->pageState(), ZQVersionPageState::kFailed);
  // The label offers the newer version again; the failure itself is told only by the toast.
  EXPECT_EQ(text(page->upgradestatusLabel), "有更高版本");
  EXPECT_EQ(page->upgradeProgress->value(), 1000);
  // The button comes back so that the upgrade can be started again from the same page.
  EXPECT_TRUE(page->startUpgradeBtn->isVisible());
  EXPECT_EQ(r->upgradeResult(), std::optional<std::string>("false"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"前门摄像机设备升级失败"});
}

TEST_F(FirmwareVersionScreensTest, StartAsksFirstAndRefreshesOnTheStartNotice) {
  Device camera = versionTestDevice("SN1", 0);
  camera->upgradeInfo()->setIsNewFirmwareVersion(true);
  camera->upgradeInfo()->setUpgradeNewFirmwareVersion("V2");
  Page *page = openDevice(camera);
  // No current version: one row with the new one.
  EXPECT_EQ(text(page->firstLabel), "最新版本");
  EXPECT_EQ(text(page->firstVersionLabel), "V2");
  EXPECT_FALSE(page->secondView->isVisible());
  // The click goes to startUpgrade, while visibility is checked on startUpgradeBtn; they are two
  // separate members of the page.
  page->startUpgrade->click();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].first, "准备升级");
  EXPECT_EQ(alerts[0].second,
            "升级过程将持续一段时间，升级过程中请勿断开设备网络与电源，确定现在升级？");
  EXPECT_EQ(alertTarget, page);
  // Calling an empty std::function throws, so the test stops here if no handler was passed.
  ASSERT_TRUE(confirm);
  confirm();
  // The manager marks an accepted start and posts the notice.
  camera->upgradeInfo()->setIsUpgrading(true);
  // At 0 percent the text is the bare stage name; the first test's 90 percent adds ":(90%)" to it.
  camera->upgradeInfo()->setUpgradeStatus(4, 0);
  // No tick follows, so the change to kRunning has to come from this notice alone.
  platform::NotificationCenter::defaultCenter().post("EVENT_UPGRADE_START");
  platform::mainQueue()->drain();
  EXPECT_EQ(page->pageState(), ZQVersionPageState::kRunning);
  EXPECT_EQ(text(page->upgradestatusLabel), "升级中");
}

TEST_F(FirmwareVersionScreensTest, ChannelPageRefusesWhileItsRecorderUpgrades) {
  Device recorder = versionTestDevice("NVR1", 1);
  recorder->upgradeInfo()->setIsUpgrading(true);
  // Registered under the channel's device id, which is how the manager's lookup finds the recorder
  // the channel belongs to.
  devices["NVR1"] = recorder;
  Page *page = openChannel(versionTestChannel("NVR1", "前门", "C1", true));
  page->startUpgrade->click();
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(toasts(), std::vector<std::string>{"设备正在升级，请稍后再试"});
  // The map shares this same object, so clearing the flag is seen by the next click, which now
  // gets as far as the question.
  recorder->upgradeInfo()->setIsUpgrading(false);
  page->startUpgrade->click();
  EXPECT_EQ(alerts.size(), 1u);
  // A device page opened the same way has no such check.
  Device other = versionTestDevice("NVR1", 0);
  other->upgradeInfo()->setIsNewFirmwareVersion(true);
  // The recorder is busy again and the device page even has the same id, yet its click raises the
  // second alert.
  recorder->upgradeInfo()->setIsUpgrading(true);
  openDevice(other)->startUpgrade->click();
  EXPECT_EQ(alerts.size(), 2u);
}

// The same status 0 on a record marked as upgrading is read by kind: a channel has finished, a
// device is ready to start.
TEST_F(FirmwareVersionScreensTest, StatusZeroEndsAChannelButReadiesADevice) {
  Channel channel = versionTestChannel("NVR1", "前门", "C1", true);
  auto r = channel->channelDetailInfo()->upgradeInfo();
  r->setIsUpgrading(true);
  r->setUpgradeStatus(0, 0);
  Page *page = openChannel(channel);  // refreshed on appearing
  // The refresh on appearing may already have reported the end; this further tick must not add a
  // second toast.
  tick();
  EXPECT_EQ(toasts(), std::vector<std::string>{"升级成功"});
  EXPECT_EQ(text(page->firstVersionLabel), "C9");
  EXPECT_TRUE(page->isNewestLabel->isVisible());
  EXPECT_FALSE(page->startUpgradeBtn->isVisible());

  Device camera = versionTestDevice("SN1", 0);
  camera->upgradeInfo()->setIsNewFirmwareVersion(true);
  camera->upgradeInfo()->setIsUpgrading(true);
  camera->upgradeInfo()->setUpgradeStatus(0, 0);
  Page *devicePage = openDevice(camera);
  EXPECT_EQ(devicePage->pageState(), ZQVersionPageState::kReady);
  EXPECT_TRUE(devicePage->startUpgradeBtn->isVisible());
  // Still only the channel's toast, so opening the device page reported nothing.
  EXPECT_EQ(toasts().size(), 1u);
}

TEST_F(FirmwareVersionScreensTest, NewestWithoutAVersionAndStatusSix) {
  Device camera = versionTestDevice("SN1", 0);
  Page *page = openDevice(camera);
  // With no version known, the message takes the version's own place, and the separate newest mark
  // would only repeat it.
  EXPECT_EQ(text(page->firstVersionLabel), "已是最新版本");
  EXPECT_FALSE(page->isNewestLabel->isVisible());
  EXPECT_FALSE(page->startUpgradeBtn->isVisible());

  Device six = versionTestDevice("SN2", 0);
  six->upgradeInfo()->setFirmwareVersion("V1");
  six->upgradeInfo()->setUpgradeNewFirmwareVersion("V2");
  six->upgradeInfo()->setIsNewFirmwareVersion(true);
  // Status 6 outweighs the record's new-version flag: V2 is flagged as new, yet its row and the
  // start button stay hidden.
  six->upgradeInfo()->setUpgradeStatus(6, 0);
  Page *sixPage = openDevice(six);
  EXPECT_EQ(text(sixPage->upgradestatusLabel), "已是最新版本");
  EXPECT_EQ(sixPage->upgradeProgress->value(), 1000);
  EXPECT_TRUE(sixPage->isNewestLabel->isVisible());
  EXPECT_FALSE(sixPage->secondView->isVisible());
  EXPECT_FALSE(sixPage->startUpgradeBtn->isVisible());
}

TEST_F(FirmwareVersionScreensTest, BackPopsOrDismissesAndLeavesTheManager) {
  Page *pushed = openDevice(versionTestDevice("SN1", 0));
  ASSERT_EQ(nav->topViewController(), pushed);
  pushed->onNavgationBackBtnClick();
  platform::mainQueue()->drain();
  // The page gives up the delegate role when it goes, so a later tick cannot call into a deleted
  // page.
  EXPECT_EQ(manager->delegate(), nullptr);
  EXPECT_EQ(nav->topViewController()->identifier(), "root");

  auto *modal = new Page;
  modal->setUpgradeManager(manager.get());
  modal->setDeviceInfo(versionTestDevice("SN2", 0));
  // This opening makes back dismiss the page; the one pushed above, opened as Camera, was popped.
  modal->setUpgradeDeviceType(ZQUpgradeOpening::Presented);
  nav->topViewController()->presentViewController(modal, false);
  platform::ui::pumpFor(0.02);
  ASSERT_EQ(nav->topViewController()->presentedViewController(), modal);
  EXPECT_NE(manager->delegate(), nullptr);
  modal->onNavgationBackBtnClick();
  platform::ui::pumpFor(0.02);
  EXPECT_EQ(nav->topViewController()->presentedViewController(), nullptr);
  EXPECT_EQ(manager->delegate(), nullptr);
}

TEST_F(FirmwareVersionScreensTest, HeaderAndBottomBarOnANotchedPhone) {
  using platform::ui::ScreenMetrics;
  // These pixels are 375 by 812 points at a scale of 3, matching the size given to the navigation
  // controller.
  ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
  nav->resize(375, 812);
  Device camera = versionTestDevice("SN1", 0);
  camera->upgradeInfo()->setIsNewFirmwareVersion(true);
  Page *page = openDevice(camera);
  platform::ui::pumpFor(0.02);
  EXPECT_EQ(page->navigationBar()->barHeight(), 88);
  EXPECT_EQ(page->startUpgradeBtn->height(), 79);
  // QRect::bottom() is the last row inside the rectangle, top + height - 1, so one is added to
  // compare it with the page's height.
  EXPECT_EQ(page->startUpgradeBtn->geometry().bottom() + 1, page->height());

  // The page stays open while the screen turns, so these checks cover laying out an existing page
  // again, not just a fresh one.
  ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::LandscapeRight);
  nav->resize(812, 375);
  platform::ui::pumpFor(0.02);
  EXPECT_EQ(page->navigationBar()->barHeight(), 64);
  EXPECT_EQ(page->startUpgradeBtn->height(), 66);
  EXPECT_EQ(page->deviceNameLabel->x(), 44);
}

TEST_F(FirmwareVersionScreensTest, ChannelListRowsAndTaps) {
  // The three rows cover a new version, no new version, and a new version with the current one
  // unknown. The last reads "最新" but still carries the mark.
  std::vector<Channel> channels = {versionTestChannel("NVR1", "前门", "V1.2.3", true),
                                   versionTestChannel("NVR1", "车库", "V1.2.3", false),
                                   versionTestChannel("NVR1", "后院", "", true)};
  auto *list = dynamic_cast<ZQUpgradeChannelVersionViewController *>(
      ZQOpen(ZQUpgradeChannelVersionInput{channels}));
  ASSERT_NE(list, nullptr);
  list->setUpgradeManager(manager.get());
  nav->pushViewController(list, false);
  platform::ui::pumpFor(0.02);
  // The count is asserted first, because the loop below asks for rows 0 to 2.
  ASSERT_EQ(list->deviceTableView->numberOfRowsInSection(0), 3);
  struct Want {
    const char *name, *version;
    bool mark;
  } wants[] = {{"前门", "版本V1.2.3", true}, {"车库", "版本V1.2.3", false}, {"后院", "最新", true}};
  for (int i = 0; i < 3; ++i) {
    auto *cell = dynamic_cast<ZQUpgradeChannelVersionTableViewCell *>(
        list->deviceTableView->cellForRowAtIndexPath({0, i}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(list->deviceTableView->rectForRowAtIndexPath({0, i}).height(), 67);
    EXPECT_EQ(text(cell->channelName), wants[i].name);
    EXPECT_EQ(text(cell->channelVersion), wants[i].version);
    EXPECT_EQ(cell->redPoint->isVisible(), wants[i].mark) << i;
    EXPECT_EQ(cell->nextPage->isVisible(), wants[i].mark) << i;
  }
  // Row 1 has no new version, so tapping it must leave the list on top.
  list->deviceTableView->selectRowAtIndexPath({0, 1});
  EXPECT_EQ(nav->topViewController(), list);
  list->deviceTableView->selectRowAtIndexPath({0, 0});
  platform::mainQueue()->drain();
  auto *page = dynamic_cast<Page *>(nav->topViewController());
  ASSERT_NE(page, nullptr);
  // Compares pointers: the page works on the very channel object the list was given, so both see
  // the same upgrade record.
  EXPECT_EQ(page->channelInfo, channels[0]);
  EXPECT_EQ(page->upgradeDeviceType, ZQUpgradeOpening::Camera);
  EXPECT_EQ(text(page->deviceNameLabel), "前门");
  page->onNavgationBackBtnClick();
  platform::mainQueue()->drain();
  EXPECT_EQ(nav->topViewController(), list);

  // A list given neither channels nor a manager must still open, with no rows.
  auto *empty = new ZQUpgradeChannelVersionViewController;
  nav->pushViewController(empty, false);
  platform::ui::pumpFor(0.02);
  EXPECT_EQ(empty->deviceTableView->numberOfRowsInSection(0), 0);
}

}  // namespace
