// The LAN search page and the finished page offscreen, over the LAN
// search utility with fake discovery calls and fake services, read back
// from their widgets: the list, the check mark, the states of an add, the
// alerts, the hand-over to the finished page, its countdown and where it
// leaves to.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>

#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/devices/screens/zq_auto_search_device_view_controller.h"
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_add_device_view_controller.h"
#include "app/wifi/screens/zq_wifi_auto_search_dev_view_controller.h"
#include "app/wifi/zq_wifi_lan_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/screen_metrics.h"

namespace {

using wifi_lan_test::LanRig;

// Each test starts on a stack of a plain root and a screen that bears the menu's identifier, so a
// page pushed on top has both a menu to return to and a screen below it to leave for. The pages
// take their services from static sources, which SetUp points at this fixture and TearDown points
// away again.
class WifiLanScreensTest : public BaseScreensTest {
 protected:
  static void SetUpTestSuite() { registerWifiLanScreens(); }
  void SetUp() override {
    BaseScreensTest::SetUp();
    rig = std::make_unique<LanRig>();
    ZQWiFiAutoSearchDevViewController::servicesSource() = [this] { return rig->services(); };
    ZQWifiAddDeviceViewController::servicesSource() = [this] {
      auto s = rig->world.services();
      // Queues background work in the rig rather than running it, so the test decides when it
      // happens.
      s.background = [this](std::function<void()> w) { rig->background.push_back(w); };
      return s;
    };
    // Reads the field at the moment of the call, so a test may change `chinese` after SetUp, as
    // long as it does so before its page asks.
    ZQWifiAddDeviceViewController::isSimplifiedChineseSource() = [this] { return chinese; };
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(375, 812);
    auto *root = new ZQBaseViewController;
    nav->pushViewController(root, false);
    menu = new ZQBaseViewController;
    // zqWiFiPopToBeforeAddMenu finds the menu by this identifier alone; the class of the screen
    // does not matter to it.
    menu->setIdentifier("ZQAddDeviceTypeChooseViewController");
    nav->pushViewController(menu, false);
  }
  void TearDown() override {
    // The stack goes first, while the rig that its pages draw their services from still exists.
    nav.reset();
    // The sources outlive the fixture and their lambdas hold its `this`, so they have to be
    // replaced before it is destroyed.
    ZQWiFiAutoSearchDevViewController::servicesSource() = [] { return ZQWiFiSetupServices::app(); };
    ZQWifiAddDeviceViewController::servicesSource() = [] {
      return ZQDeviceAddBatchServices::app();
    };
    ZQWifiAddDeviceViewController::isSimplifiedChineseSource() = [] { return true; };
    rig.reset();
    BaseScreensTest::TearDown();
  }

  // Brings the search page up far enough that the caller can go straight to rig->cycle(). In these
  // tests type 0 is a local add and type 1 a cloud add.
  ZQWiFiAutoSearchDevViewController *openSearch(int64_t addType) {
    auto info = std::make_shared<ZQWiFiAddInfoBean>();
    info->wifiDevAddType = addType;
    info->deviceName = "Hall";
    auto *page = new ZQWiFiAutoSearchDevViewController;
    // The record is handed over before the push and the load, so that it is there when the view is
    // built.
    page->openWith(ZQWifiSetUpPageInput{ZQWifiSetUpPage::AutoSearch, info});
    nav->pushViewController(page, false);
    page->loadViewIfNeeded();
    nav->show();
    platform::ui::pumpFor(0.02);
    rig->pump();
    return page;
  }
  // Reads the texts from the cells rather than from the model, so the result is what the table
  // shows, in its row order.
  std::vector<std::string> rows(ZQWiFiAutoSearchDevViewController *page) {
    std::vector<std::string> out;
    auto *table = page->wifiDevSearchResultTableView;
    for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
      auto *cell = static_cast<ZQAutoSearchTableViewCell *>(table->cellForRowAtIndexPath({0, r}));
      // A row without a cell gives "?", which fails the comparison instead of ending the run on a
      // null pointer.
      out.push_back(cell ? cell->deviceIPLabel->text().toStdString() : "?");
    }
    return out;
  }
  // Clicks the button inside the cell, not the row. A failed ASSERT leaves this helper only; the
  // calling test goes on.
  void tick(ZQWiFiAutoSearchDevViewController *page, int row) {
    auto *cell = static_cast<ZQAutoSearchTableViewCell *>(
        page->wifiDevSearchResultTableView->cellForRowAtIndexPath({0, row}));
    ASSERT_NE(cell, nullptr);
    cell->selectButton->click();
  }
  static void press(QMessageBox *box, const char *button) {
    ASSERT_NE(box, nullptr);
    // The texts are matched whole, and the loop is left with the click itself, so the box is not
    // touched again after its handlers have run.
    for (QAbstractButton *b : box->buttons())
      if (b->text() == QString::fromUtf8(button)) return b->click();
    ADD_FAILURE() << "no button " << button;
  }
  // Needs a stack that is not empty.
  platform::ui::ViewController *top() const { return nav->viewControllers().back(); }

  std::unique_ptr<LanRig> rig;
  std::unique_ptr<ZQBaseNavigationController> nav;
  // Compared by address with top(); use it only while the menu is still in the stack.
  platform::ui::ViewController *menu = nullptr;
  // True lets the finished page count down; false sends it to the daylight-saving page.
  bool chinese = true;
};

}  // namespace

TEST_F(WifiLanScreensTest, SearchingThenTheListInAddressOrderWithOneCheckMark) {
  auto *page = openSearch(0);
  EXPECT_FALSE(page->wifiDevSearchResultStatusBgView->isHidden());
  EXPECT_EQ(page->wifiDevSearchResultStatusTitle->text().toStdString(), "搜索设备中...");
  EXPECT_TRUE(page->wifiDevSearchResultStatusRetryBtn->isHidden());
  EXPECT_TRUE(page->wifiDevSearchResultTableTitile->isHidden());
  EXPECT_FALSE(page->wifiDevSearchResultAddBtn->isEnabled());
  ASSERT_TRUE(rig->cycle({"192.168.1.20", "192.168.1.9"}));
  // The second cycle no longer reports .20, yet both rows are expected below: a device found
  // earlier stays listed when a later cycle misses it.
  ASSERT_TRUE(rig->cycle({"192.168.1.9"}));
  EXPECT_EQ(rows(page), (std::vector<std::string>{"192.168.1.9(IPC)", "192.168.1.20(IPC)"}));
  EXPECT_TRUE(page->wifiDevSearchResultStatusBgView->isHidden());
  EXPECT_FALSE(page->wifiDevSearchResultTableTitile->isHidden());
  // The loading picture stays beside the list because the search goes on after the first results.
  EXPECT_FALSE(page->wifiDevSearchResultTableLoadingImg->isHidden());
  tick(page, 1);
  EXPECT_TRUE(page->wifiDevSearchResultAddBtn->isEnabled());
  // Row 1 is still checked here, so this click has to move the mark rather than add a second one.
  tick(page, 0);
  // Fetches the cell anew on each call, so it reads the table's present cell and not one kept from
  // before the clicks.
  auto checked = [&](int r) {
    return static_cast<ZQAutoSearchTableViewCell *>(
               page->wifiDevSearchResultTableView->cellForRowAtIndexPath({0, r}))
        ->selectButton->isChecked();
  };
  EXPECT_TRUE(checked(0));
  EXPECT_FALSE(checked(1));
  // A click on the checked row clears it, and with no row chosen the add button goes back to
  // disabled.
  tick(page, 0);
  EXPECT_FALSE(page->wifiDevSearchResultAddBtn->isEnabled());
  // Away and back while a cycle runs: still one cycle.
  nav->pushViewController(new ZQBaseViewController, false);
  nav->popViewControllerAnimated(false);
  rig->pump();
  // A second entry would mean that coming back had started another cycle next to the running one.
  EXPECT_EQ(rig->passEnds.size(), 1u);
}

TEST_F(WifiLanScreensTest, AFailedCloudAddShowsItsMessageAndRetryReturnsToTheList) {
  rig->zezeReply = {{"Data", {{"ActiveCode", "ABCDEFGHJKLMNPQRSTUVWXYZ"}}}};
  auto *page = openSearch(1);
  rig->cycle({"10.78.0.20"});
  tick(page, 0);
  // While the add runs the page shows its status alone: the bar buttons, the list and the add
  // button are all hidden, so it can be neither left nor started twice from there.
  page->wifiDevSearchResultAddBtn->click();
  EXPECT_EQ(page->wifiDevSearchResultStatusTitle->text().toStdString(), "设备连接中");
  EXPECT_TRUE(page->navLeftBarBtn->isHidden());
  EXPECT_TRUE(page->navRightBarBtn->isHidden());
  EXPECT_TRUE(page->wifiDevSearchResultTableBgView->isHidden());
  EXPECT_TRUE(page->wifiDevSearchResultAddBgView->isHidden());
  // The add is still at "connecting" until this empty cycle has been played; the failure appears
  // after it.
  rig->cycle({});
  EXPECT_EQ(page->wifiDevSearchResultStatusTitle->text().toStdString(), "设备添加失败");
  // The title is the general failure, the line under it the reason, here that the registration
  // code does not exist.
  EXPECT_EQ(page->wifiDevSearchResultStatusSubTitle->text().toStdString(), "注册码不存在");
  EXPECT_FALSE(page->wifiDevSearchResultStatusRetryBtn->isHidden());
  EXPECT_FALSE(page->navLeftBarBtn->isHidden());
  // Retry does not repeat the add. It brings back the list with the earlier choice kept, which is
  // why the add button is enabled without another tick.
  page->wifiDevSearchResultStatusRetryBtn->click();
  rig->pump();
  EXPECT_TRUE(page->wifiDevSearchResultStatusBgView->isHidden());
  EXPECT_FALSE(page->wifiDevSearchResultTableBgView->isHidden());
  EXPECT_TRUE(page->wifiDevSearchResultAddBtn->isEnabled());
  // The search is running again after the retry, and once, not twice.
  EXPECT_EQ(rig->passEnds.size(), 1u);
}

TEST_F(WifiLanScreensTest, BoundElsewhereGoAndAddAddsLocallyAndOpensTheFinishedPage) {
  // Set before the page opens; with this reply the add stops at the bound-elsewhere alert instead
  // of failing.
  rig->bindFailure = zqFailedReply(22);
  auto *page = openSearch(1);
  rig->cycle({"10.78.0.20"});
  tick(page, 0);
  page->wifiDevSearchResultAddBtn->click();
  rig->pump();
  ASSERT_NE(page->boundElsewhereAlert, nullptr);
  EXPECT_TRUE(page->boundElsewhereAlert->isVisible());
  // Choosing to go on turns the cloud add into a local one, whose result is checked on the
  // finished page.
  press(page->boundElsewhereAlert, "去添加");
  rig->pump();
  auto *done = qobject_cast<ZQWifiAddDeviceViewController *>(top());
  ASSERT_NE(done, nullptr);
  ASSERT_TRUE(zqInputOf<ZQWifiAddDeviceInput>(done));
  const auto device = zqInputOf<ZQWifiAddDeviceInput>(done)->device;
  ASSERT_TRUE(device);
  // The page was opened for a cloud add, but the device handed on has no cloud part, just the
  // local one with the address that was found.
  EXPECT_FALSE(device->cloudDeviceInfo());
  EXPECT_EQ(device->localDeviceInfo()->ip, "10.78.0.20");
  // One finish notice for the whole path, although the add went through two attempts.
  EXPECT_EQ(rig->world.count("post ADDDEVICE_FINISH"), 1u);
}

TEST_F(WifiLanScreensTest, NotFoundOpensTheAnswersAndCloseReturnsToTheMenu) {
  auto *page = openSearch(0);
  page->wifiDevSearchResultUnfindDevBtn->click();
  platform::ui::ViewController *question = page->presentedViewController();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->identifier(), "ZQWifiQuestionViewController");
  ASSERT_TRUE(zqInputOf<ZQWifiQuestionInput>(question));
  EXPECT_EQ(zqInputOf<ZQWifiQuestionInput>(question)->question, ZQWifiQuestion::AutoAddFailed);
  // The answers are presented over the search page, not pushed, so they are dismissed here before
  // the search page's own close button is used.
  page->dismissViewControllerAnimated(false);
  platform::ui::pumpFor(0.02);
  page->navRightBarBtn->click();
  ASSERT_NE(page->closeAlert, nullptr);
  press(page->closeAlert, "确认");
  // Closing the search stops at the menu itself, unlike the finished page, which leaves to the
  // screen below it.
  EXPECT_EQ(top(), menu);
}

TEST_F(WifiLanScreensTest, TheFinishedPageCountsDownAndLeavesBelowTheMenu) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->serialNumber = "ABC123";
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(row);
  // The countdown's seconds are the clock's, moved here by hand.
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  // The installed clock is global. A destructor removes it even when a failed ASSERT returns from
  // the test early.
  struct Restore {
    ~Restore() { platform::Clock::install(nullptr); }
  } restore;
  auto *page = new ZQWifiAddDeviceViewController;
  page->openWith(ZQWifiAddDeviceInput{device});
  nav->pushViewController(page, false);
  page->loadViewIfNeeded();
  nav->show();
  EXPECT_TRUE(page->countdownRunning());
  EXPECT_EQ(page->addDevSucTitle->text().toStdString(), "设备添加成功");
  std::vector<std::string> lines{page->addDevSucSubTitle->text().toStdString()};
  // Nine tenths of a second are not a whole one, so the text still says 5; the next 0.1 completes
  // the second and brings it to 4.
  platform::mainQueue()->advanceClock(*clock, 0.9);
  EXPECT_EQ(page->addDevSucSubTitle->text().toStdString(), "5s后自动跳转");
  platform::mainQueue()->advanceClock(*clock, 0.1);
  lines.push_back(page->addDevSucSubTitle->text().toStdString());
  // Four more seconds take the text from 4 to 0, five seconds after the start.
  for (int i = 0; i < 4; ++i) {
    platform::mainQueue()->advanceClock(*clock, 1);
    lines.push_back(page->addDevSucSubTitle->text().toStdString());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"5s后自动跳转", "4s后自动跳转", "3s后自动跳转",
                                             "2s后自动跳转", "1s后自动跳转", "0s后自动跳转"}));
  // Reaching 0 does not leave yet; the page goes on the sixth second.
  EXPECT_EQ(top(), page);
  platform::mainQueue()->advanceClock(*clock, 1);
  platform::ui::pumpFor(0.02);
  // Root, menu and page made three; with one left, the menu has gone along with the page.
  EXPECT_EQ(nav->viewControllers().size(), 1);
  // Leaving stores a setting under a key that ends in the device's serial number, here "ABC123".
  EXPECT_FALSE(rig->world.storage.defaults().object("DefaultUIDABC123").isNull());
}

TEST_F(WifiLanScreensTest, OutsideSimplifiedChineseTheDaylightScreenOpensAndNothingCounts) {
  chinese = false;
  auto *page = new ZQWifiAddDeviceViewController;
  // The device is set directly here instead of through openWith(); the page accepts both.
  page->setWifiAddDeviceInfo(std::make_shared<ZQDeviceInfoBean>());
  nav->pushViewController(page, false);
  page->loadViewIfNeeded();
  nav->show();
  platform::ui::pumpFor(0.05);
  EXPECT_FALSE(page->countdownRunning());
  ASSERT_NE(top(), page);
  EXPECT_EQ(top()->identifier(), "ZQDaylightSavingTimeViewController");
  ASSERT_TRUE(zqInputOf<ZQDaylightSavingInput>(top()));
  EXPECT_EQ(zqInputOf<ZQDaylightSavingInput>(top())->origin, ZQDaylightSavingOrigin::WiFiSetUp);
  // Seven ticks are one more than the six a full countdown takes, so a tick that still counted
  // would have popped the stack by now.
  for (int i = 0; i < 7; ++i) page->timerMethodPerform();
  EXPECT_EQ(top()->identifier(), "ZQDaylightSavingTimeViewController");
}

TEST_F(WifiLanScreensTest, RotatingReplacesEveryFrameAndComesBackToTheFirstLayout) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  // The metrics are shared by the whole process and are set before the page opens, so its first
  // layout is already made with them.
  ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  ScreenMetrics::setStatusBarOrientation(Orientation::Portrait);
  auto *page = openSearch(0);
  platform::ui::pumpFor(0.02);
  // The first portrait layout is the reference for each later return to portrait.
  const QRect portraitTitle = page->wifiDevSearchResultStatusTitle->geometry();
  const QRect portraitAdd = page->wifiDevSearchResultAddBtn->geometry();
  EXPECT_EQ(page->navigationBar()->height(), 88);
  // Three rounds, so that an error which adds up from turn to turn would show.
  for (int i = 0; i < 3; ++i) {
    // The orientation changes before the size does, so a layout caused by the resize already reads
    // the new one.
    ScreenMetrics::setStatusBarOrientation(Orientation::LandscapeRight);
    nav->resize(812, 375);
    platform::ui::pumpFor(0.02);
    EXPECT_TRUE(page->isLandSpace());
    EXPECT_EQ(page->navigationBar()->height(), 64);
    // 30 scaled by the shorter side, and the notch's 44.
    EXPECT_EQ(page->wifiDevSearchResultStatusTitle->x(), 74);
    // A shorter side of 375 scales by 1, which puts the title at 30 + 44 = 74; the table takes the
    // 44 alone.
    EXPECT_EQ(page->wifiDevSearchResultTableView->x(), 44);
    ScreenMetrics::setStatusBarOrientation(Orientation::Portrait);
    nav->resize(375, 812);
    platform::ui::pumpFor(0.02);
    EXPECT_FALSE(page->isLandSpace());
    EXPECT_EQ(page->wifiDevSearchResultStatusTitle->geometry(), portraitTitle);
    EXPECT_EQ(page->wifiDevSearchResultAddBtn->geometry(), portraitAdd);
  }
}

TEST_F(WifiLanScreensTest, GoOnNowWritesTheSettingAndLeavesAtOnce) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->serialNumber = "ABC123";
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(row);
  // Leaving may delete the page; the QPointer then turns null instead of dangling, and the checks
  // at the end are skipped.
  QPointer<ZQWifiAddDeviceViewController> page = new ZQWifiAddDeviceViewController;
  page->setWifiAddDeviceInfo(device);
  nav->pushViewController(page, false);
  page->loadViewIfNeeded();
  nav->show();
  page->timerMethodPerform();
  page->addDevSucFinishBtn->click();
  // Checked with no pumping in between: the button takes effect within the click.
  EXPECT_EQ(nav->viewControllers().size(), 1);
  EXPECT_FALSE(rig->world.storage.defaults().object("DefaultUIDABC123").isNull());
  // Gone: nothing counts any more.
  if (page) {
    EXPECT_FALSE(page->countdownRunning());
    // If the object is still alive, its model has to ignore further ticks too, or a late one could
    // leave a second time.
    EXPECT_EQ(page->model().tick(), ZQWifiAddDeviceFinished::Tick::None);
  }
}
