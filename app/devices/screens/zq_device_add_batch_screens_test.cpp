// The auto-search, new-device and device account screens offscreen with
// fake services and a fake LAN search, read back from their widgets: rows,
// ticks, the add button, the hand-over to the account screen and back,
// the account screen's entry rules and the new-device screen's batches.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>

#include "app/devices/screens/devices_add_batch_screens.h"
#include "app/devices/screens/zq_auto_search_device_view_controller.h"
#include "app/devices/screens/zq_device_account_view_controller.h"
#include "app/devices/screens/zq_find_new_device_view_controller.h"
#include "app/devices/zq_device_add_batch_test_support.h"
#include "app/devices/zq_local_device_auto_search_util.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_launch_checks.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

using batch_test::found;
using batch_test::Found;

// Answers every search at once with its list.
class FakeLanSearch : public ZQLocalDeviceAutoSearchUtil {
 public:
  std::vector<ZQDiscoveryDeviceInfoBean> list;
  void discoveryAllLocalDeviceWithResultHandle(ResultHandle handler) override { answer(handler); }
  void discoveryLaunchSearchDeviceWithResultHandle(ResultHandle handler) override {
    answer(handler);
  }

 private:
  void answer(const ResultHandle &handler) {
    handler(std::make_shared<const std::vector<ZQDiscoveryDeviceInfoBean>>(list));
  }
};

class AddBatchScreensTest : public BaseScreensTest {
 protected:
  static void SetUpTestSuite() { registerDevicesAddBatchScreens(); }
  void SetUp() override {
    BaseScreensTest::SetUp();
    ZQLocalDeviceAutoSearchUtil::setSharedInstanceForTests(&search);
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(390, 844);
    nav->pushViewController(new ZQBaseViewController, false);
  }
  void TearDown() override {
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    nav.reset();
    ZQLocalDeviceAutoSearchUtil::setSharedInstanceForTests(nullptr);
    ZQLaunchSearchUtils::reset();
    BaseScreensTest::TearDown();
  }
  platform::ui::ViewController *top() const { return nav->viewControllers().back(); }
  bool pump(const std::function<bool()> &until) {
    return platform::mainQueue()->runUntil(until, 20);
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  ZQAutoSearchTableViewCell *autoCell(ZQAutoSearchDeviceViewController *s, int row) {
    return static_cast<ZQAutoSearchTableViewCell *>(
        s->deviceListTableView->cellForRowAtIndexPath({0, row}));
  }
  ZQFindNewDeviceTableViewCell *newCell(ZQFindNewDeviceViewController *s, int row) {
    return static_cast<ZQFindNewDeviceTableViewCell *>(
        s->tableView->cellForRowAtIndexPath({0, row}));
  }

  FakeLanSearch search;
  batch_test::FakeBatchWorld world;
  std::unique_ptr<ZQBaseNavigationController> nav;
};

TEST_F(AddBatchScreensTest, AutoSearchHandsTheTickedToTheAccountScreenAndKeepsTheFailedTicked) {
  ZQDiscoveryDeviceInfoBean added = *found("192.168.1.2", "NVR");
  added.isAdd = true;
  search.list = {*found("192.168.1.1", "IPC"), added, *found("192.168.1.3", "IPC")};
  auto *screen = new ZQAutoSearchDeviceViewController;
  world.addErrors["192.168.1.3"] = 34;
  screen->setServices(world.services());
  nav->pushViewController(screen, false);
  nav->show();
  screen->loadViewIfNeeded();
  ASSERT_TRUE(pump([&] { return screen->model().deviceInfoArray().size() == 3; }));
  EXPECT_EQ(screen->deviceListTableView->numberOfRowsInSection(0), 4);
  EXPECT_EQ(autoCell(screen, 0)->deviceIPLabel->text(), "全选");
  EXPECT_EQ(autoCell(screen, 2)->deviceAddResult->text(), "已添加");
  EXPECT_TRUE(autoCell(screen, 2)->selectButton->isHidden());
  EXPECT_EQ(screen->addDeviceButton->text(), "添加(0)");
  EXPECT_FALSE(screen->addDeviceButton->isEnabled());

  screen->selectAllButton->click();
  EXPECT_EQ(screen->addDeviceButton->text(), "添加(2)");
  EXPECT_EQ(screen->selectAllButton->property("selectAllState").toULongLong(), 3u);
  screen->addDeviceButton->click();
  auto *account = dynamic_cast<ZQDeviceAccountViewController *>(top());
  ASSERT_TRUE(account);
  EXPECT_FALSE(account->isFindNewDeviceType);
  ASSERT_EQ(account->deviceInfoList.size(), 2u);

  account->loadViewIfNeeded();
  EXPECT_EQ(account->passwordTextField->text(), "580294");
  EXPECT_EQ(account->addButton->text(), "添加");
  QTest::keyClicks(account->accountTextField, "admin");
  account->addButton->click();
  ASSERT_TRUE(pump([&] { return top() == screen; }));
  EXPECT_EQ(toasts().back(), "1台成功，1台失败");
  EXPECT_EQ(world.count("user=admin"), 2u);
  EXPECT_EQ(screen->addDeviceButton->text(), "添加(1)") << "the failed one stays ticked";
  EXPECT_TRUE(autoCell(screen, 3)->selectButton->isChecked());
  EXPECT_FALSE(autoCell(screen, 3)->selectButton->isHidden());
  EXPECT_EQ(autoCell(screen, 3)->deviceAddResult->text(), "设备添加失败");
  EXPECT_EQ(autoCell(screen, 3)->deviceAddError->text(), "device error 34/0");
  EXPECT_EQ(autoCell(screen, 1)->deviceAddResult->text(), "已添加");
}

TEST_F(AddBatchScreensTest, NothingTickedToastsAndNoDeviceShowsNoSelectAllRow) {
  auto *screen = new ZQAutoSearchDeviceViewController;
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  platform::mainQueue()->drain();
  EXPECT_EQ(screen->deviceListTableView->numberOfRowsInSection(0), 0);
  screen->addDeviceAction();
  EXPECT_EQ(toasts(), std::vector<std::string>{"请选择通道"});
  EXPECT_EQ(top(), screen);
}

TEST_F(AddBatchScreensTest, PullingDownSearchesAgainOrOfflineClosesWithTheToast) {
  search.list = {*found("192.168.1.1", "IPC"), *found("192.168.1.2", "IPC")};
  auto *screen = new ZQAutoSearchDeviceViewController;
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  ASSERT_TRUE(pump([&] { return screen->model().deviceInfoArray().size() == 2; }));
  screen->selectAction(1);
  EXPECT_EQ(screen->addDeviceButton->text(), "添加(1)");
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  search.list = {*found("192.168.1.7", "NVR")};
  screen->headerRereshing();
  ASSERT_TRUE(pump([&] { return screen->model().deviceInfoArray().size() == 1; }));
  EXPECT_EQ(screen->addDeviceButton->text(), "添加(0)") << "a new search clears the ticks";
  EXPECT_EQ(screen->model().deviceInfoArray()[0]->ip, "192.168.1.7");

  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  screen->headerRereshing();
  EXPECT_EQ(toasts().back(), "网络不可用，请检查网络设置");
  ASSERT_TRUE(pump([&] { return nav->viewControllers().size() == 1; })) << "the screen closes";
}

TEST_F(AddBatchScreensTest, TheAccountScreensEntryRulesAndTheDaylightStep) {
  auto *account = new ZQDeviceAccountViewController;
  account->isFindNewDeviceType = true;
  account->isNeedLoadDaylight = true;
  nav->pushViewController(account, false);
  account->loadViewIfNeeded();
  EXPECT_EQ(account->addButton->text(), "下一步");
  QTest::keyClicks(account->accountTextField, "a");
  EXPECT_TRUE(account->addButton->isEnabled());
  QTest::keyClick(account->accountTextField, Qt::Key_Backspace);
  EXPECT_FALSE(account->addButton->isEnabled()) << "even with the password filled";
  QTest::keyClicks(account->accountTextField, "b");
  EXPECT_TRUE(account->addButton->isEnabled());
  account->passwordTextField->clear();
  EXPECT_FALSE(account->addButton->isEnabled());
  account->showButton->click();
  EXPECT_EQ(account->passwordTextField->echoMode(), QLineEdit::Normal);
  QTest::keyClicks(account->passwordTextField, "pw");
  account->addButton->click();
  EXPECT_EQ(top()->identifier(), "ZQDaylightSavingTimeViewController");
  EXPECT_TRUE(ZQStoryboard::isStub(top()));
  const auto *daylight = zqInputOf<ZQDaylightSavingInput>(top());
  ASSERT_TRUE(daylight);
  EXPECT_EQ(daylight->userName, "b");
  EXPECT_EQ(daylight->password, "pw");
  EXPECT_EQ(daylight->origin, ZQDaylightSavingOrigin::LanAdd);
}

// The password comes filled with the devices' factory password: a note
// under it, clear of the button, says so while the field holds it.
TEST_F(AddBatchScreensTest, TheAccountScreenSaysTheFactoryPasswordIsFilledIn) {
  auto *account = new ZQDeviceAccountViewController;
  nav->pushViewController(account, false);
  nav->show();
  account->loadViewIfNeeded();
  QCoreApplication::processEvents();
  QLabel *hint = account->passwordHint;
  ASSERT_NE(hint, nullptr);
  ASSERT_FALSE(account->passwordTextField->text().isEmpty());
  EXPECT_EQ(account->passwordTextField->text().toStdString(),
            ZQDeviceAccountViewController::defaultPassword());
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), "已填入设备出厂密码，如已修改请重新输入");
  EXPECT_GE(hint->geometry().top(), account->passwordTextField->geometry().bottom());
  EXPECT_LT(hint->geometry().bottom(), account->addButton->geometry().top());
  account->passwordTextField->selectAll();
  QTest::keyClicks(account->passwordTextField, "mine");
  EXPECT_FALSE(hint->isVisible());
  account->passwordTextField->setText(
      QString::fromStdString(ZQDeviceAccountViewController::defaultPassword()));
  EXPECT_TRUE(hint->isVisible());
}

TEST_F(AddBatchScreensTest, NewDeviceLocalAddThroughTheAccountScreenAndCloudAddOnAddDevice) {
  setLanguage("zh-Hans-CN");  // no daylight-saving step
  world.signIn();
  const Found a = found("10.0.0.1", "NVR", "CODE1"), b = found("10.0.0.2", "NVR", "CODE2");
  auto *screen = new ZQFindNewDeviceViewController;
  screen->devices = {a, b};
  screen->setServices(world.services());
  nav->pushViewController(screen, false);
  nav->show();
  screen->loadViewIfNeeded();
  EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 3);
  EXPECT_EQ(newCell(screen, 0)->titleLabel->text(), "全选");
  newCell(screen, 1)->checkButton->click();
  EXPECT_EQ(screen->addButton->text(), "添加(1)");

  screen->addDevice();
  auto *alert = screen->findChild<QMessageBox *>();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->windowTitle(), "是否添加为云设备？");
  QStringList titles;
  for (auto *button : alert->buttons()) titles << button->text();
  EXPECT_EQ(titles.size(), 2);
  EXPECT_TRUE(titles.contains("添加为云设备"));
  for (auto *button : alert->buttons())
    if (button->text() == "添加为本地设备") button->click();
  auto *account = dynamic_cast<ZQDeviceAccountViewController *>(top());
  ASSERT_TRUE(account);
  EXPECT_TRUE(account->isFindNewDeviceType);
  account->loadViewIfNeeded();
  QTest::keyClicks(account->accountTextField, "root");
  account->addButton->click();
  ASSERT_TRUE(pump([&] { return top() == screen && a->isAdd; }));
  ASSERT_TRUE(pump([&] { return screen->addButton->text() == "添加(0)"; }));
  EXPECT_EQ(world.count("add 10.0.0.1:80 code=CODE1 user=root"), 1u);
  EXPECT_EQ(newCell(screen, 1)->resultStatus->text(), "已添加");
  EXPECT_TRUE(newCell(screen, 1)->checkButton->isHidden());

  newCell(screen, 2)->checkButton->click();
  platform::NotificationCenter::defaultCenter().post(zqnotice::kAddDevice);
  ASSERT_TRUE(pump([&] { return b->isAdd; }));
  EXPECT_EQ(world.count("bind CODE2 10.0.0.2(NVR)"), 1u);
}

TEST_F(AddBatchScreensTest, LeavingTheNewDeviceScreenTellsTheLaunchSearchAndTheDeviceList) {
  auto *screen = new ZQFindNewDeviceViewController;
  bool back = false;
  screen->backBlock = [&back] { back = true; };
  screen->setServices(world.services());
  auto *presented = new ZQBaseNavigationController;
  presented->pushViewController(screen, false);
  nav->show();
  top()->presentViewController(presented, false);
  screen->loadViewIfNeeded();
  EXPECT_EQ(newCell(screen, 0)->checkButton->isEnabled(), false) << "nothing to tick";
  EXPECT_EQ(screen->addButton->text(), "添加(0)");
  EXPECT_FALSE(screen->addButton->isEnabled());
  ASSERT_TRUE(ZQLaunchSearchUtils::sharedInstance()->isFindNewDeviceVC());
  ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(true);
  screen->backVC();
  EXPECT_TRUE(back);
  EXPECT_FALSE(ZQLaunchSearchUtils::sharedInstance()->isFindNewDeviceVC());
  EXPECT_EQ(world.count("post ADDDEVICE_FINISH"), 1u);
  ASSERT_TRUE(pump([] { return !ZQLaunchSearchUtils::sharedInstance()->isAlertViewShowed(); }));
  EXPECT_FALSE(top()->presentedViewController());
}

}  // namespace
