#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/devices/screens/zq_device_delete_bind_screens.h"
#include "app/devices/screens/zq_device_network_test_overlay.h"
#include "app/devices/screens/zq_devices_manager_fake_host.h"
#include "app/devices/screens/zq_network_test_button.h"
#include "app/devices/zq_device_network_delete_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/screens/zq_screen_block.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

using Device = std::shared_ptr<ZQDeviceInfoBean>;

class NetworkDeleteScreens : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    platform::Clock::install(clock);
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(390, 844);
    host = new ZQFakeDevicesManagerHost;
    nav->pushViewController(host, false);
    host->loadViewIfNeeded();
    host->resize(390, 800);
    zqUseDeviceNetworkTestServices(netServices);
    zqUseDeviceDeleteBindServices(deleteServices);
  }
  void TearDown() override {
    zqUseDeviceNetworkTestServices(nullptr);
    zqUseDeviceDeleteBindServices(nullptr);
    nav.reset();
    pump();
    platform::Clock::install(nullptr);
    BaseScreensTest::TearDown();
  }
  void pump(double seconds = 0) {
    platform::mainQueue()->advanceClock(*clock, seconds);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  Device cloudDevice(bool loggedIn) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->serialNumber = "SN-1";
    c->deviceName = "Front door";
    c->keepLiveServerAddress = "ka1.example.test";
    d->setCloudDeviceInfo(c);
    static int handle = 0;
    if (loggedIn) d->setUserId1(&handle);
    return d;
  }
  Device lanDevice(const std::string &serial) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = 3;
    row->serialNumber = serial;
    row->activeCode = "AC" + serial;
    row->deviceName = "Gate";
    d->setLocalDeviceInfo(row);
    return d;
  }
  ZQDeviceNetworkTestOverlay *overlay() const {
    return static_cast<ZQDeviceNetworkTestOverlay *>(host->networkTextView);
  }
  QMessageBox *alert() const { return host->findChild<QMessageBox *>(); }
  void press(QMessageBox *box, const QString &title) {
    for (auto *b : box->buttons())
      if (b->text() == title) return b->click();
    ADD_FAILURE() << "no button " << title.toStdString();
  }
  void signIn() {
    auto user = std::make_shared<ZQUserInfoBean>();
    user->uid = "u1";
    user->username = "ann";
    user->password = "digest";
    store.writeUserInfo(user);
  }

  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  std::unique_ptr<ZQBaseNavigationController> nav;
  ZQFakeDevicesManagerHost *host = nullptr;
  std::shared_ptr<FakeNetworkTestServices> netServices =
      std::make_shared<FakeNetworkTestServices>();
  std::shared_ptr<FakeDeleteBindServices> deleteServices =
      std::make_shared<FakeDeleteBindServices>();
};

TEST(NetworkTestButton, PictureFillsTheButtonAndTheTitleSitsAtTheBottom) {
  EXPECT_EQ(ZQNetworkTestButton::imageRectForContentRect({0, 0, 150, 120}), QRect(0, 0, 150, 120));
  EXPECT_EQ(ZQNetworkTestButton::titleRectForContentRect({0, 0, 150, 120}), QRect(35, 80, 80, 40));
  int clicks = 0;
  QWidget parent;
  ZQNetworkTestButton button(
      {10, 20, 150, 120}, "speed_button_default", &parent, [&] { ++clicks; }, "Go", Qt::white, 15);
  EXPECT_EQ(button.geometry(), QRect(10, 20, 150, 120));
  EXPECT_EQ(button.text(), "Go");
  EXPECT_EQ(button.imageName(), "speed_button_default");
  EXPECT_DOUBLE_EQ(button.font().pointSizeF(), 15);
  button.click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(NetworkDeleteScreens, TheTestOpensOnlyWithNetworkAndALoggedInDevice) {
  netServices->networkStatus = 0;
  zqStartDeviceNetworkTest(host, cloudDevice(true));
  netServices->networkStatus = 2;
  zqStartDeviceNetworkTest(host, cloudDevice(false));
  pump();
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_EQ(toasts(),
            (std::vector<std::string>{"网络不可用，请检查网络设置", "请确认设备是否正常在线"}));
  EXPECT_EQ(host->asked, (std::vector<std::string>{"close list animated", "close list animated"}));
}

TEST_F(NetworkDeleteScreens, ARunShowsItsStatesAndATapOutsideClosesIt) {
  zqStartDeviceNetworkTest(host, cloudDevice(true));
  ASSERT_NE(overlay(), nullptr);
  ZQTestSpeedView *view = overlay()->netView;
  EXPECT_EQ(overlay()->geometry(), host->rect());
  EXPECT_EQ(view->titleLabel->text(), "Front door");
  EXPECT_EQ(view->startTestLabel->text(), "开始测速");
  EXPECT_EQ(view->delayIndiLabel->text(), "延迟");
  EXPECT_EQ(view->uploadIndiLabel->text(), "上传");
  EXPECT_EQ(view->tipLabel->text(), "温馨提示：测试需一段时间，请耐心等待!");

  netServices->resultSize = "9645";
  view->startTestButton->click();
  EXPECT_EQ(view->startTestLabel->text(), "测速中，请稍候...");
  EXPECT_FALSE(view->startTestButton->isEnabled());
  EXPECT_FALSE(view->backButton->isEnabled());
  EXPECT_TRUE(view->tipLabel->isHidden());
  EXPECT_EQ(view->startTestButton->imageName(), "speed_loading");
  pump(3.0);
  EXPECT_EQ(view->delayLabel->text(), "12.0 ms");
  EXPECT_EQ(view->uploadLabel->text(), "7999 Kbps");
  EXPECT_EQ(view->startTestLabel->text(), "重新测速");
  EXPECT_TRUE(view->startTestButton->isEnabled());
  EXPECT_EQ(view->startTestButton->imageName(), "speed_button_default");

  // Again, and a tap inside the view changes nothing; one outside closes.
  netServices->resultSize = "0";
  view->startTestButton->click();
  EXPECT_EQ(view->delayLabel->text(), "--");
  pump(3.0);
  const QPoint inside = view->geometry().topLeft() + QPoint(5, 60);
  QTest::mouseClick(overlay(), Qt::LeftButton, {}, inside);
  ASSERT_NE(overlay(), nullptr);
  QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(100, 40));
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_EQ(host->asked.back(), "overlay gone");
  const size_t polls = netServices->count("result");
  pump(9.0);
  EXPECT_EQ(netServices->count("result"), polls);
}

TEST_F(NetworkDeleteScreens, TheBackButtonClosesAFinishedTest) {
  netServices->url = "";
  netServices->resultSize = "0";
  zqStartDeviceNetworkTest(host, cloudDevice(true));
  ZQTestSpeedView *view = overlay()->netView;
  view->startTestButton->click();
  pump(1.5 * 12);
  EXPECT_EQ(view->uploadLabel->text(), "--");
  EXPECT_EQ(netServices->count("burst"), 0);
  view->backButton->click();
  EXPECT_EQ(overlay(), nullptr);
}

TEST_F(NetworkDeleteScreens, DeletionAsksFirstAndDeletesTheDeviceConfirmed) {
  auto first = lanDevice("SN-A");
  deleteServices->list = {first};
  zqDeleteDeviceOfManager(host, first);
  QMessageBox *box = alert();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "确定要删除设备？");
  EXPECT_EQ(box->informativeText(), "Gate") << "the question names the device";
  // Enter does not delete: the cancel button is the preferred one.
  auto *controller = qobject_cast<ZQAlertController *>(box);
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->preferredButton(), nullptr);
  EXPECT_EQ(controller->preferredButton()->text(), "取消");
  press(box, "取消");
  pump();
  EXPECT_EQ(deleteServices->count("row delete"), 0);

  zqDeleteDeviceOfManager(host, first);
  press(alert(), "删除");
  pump();
  EXPECT_EQ(deleteServices->count("row delete SN-A"), 1);
  EXPECT_TRUE(deleteServices->list.empty());
  EXPECT_EQ(host->asked.back(), "refresh");

  // An own cloud device: cleared once the unbinding is answered.
  auto own = cloudDevice(true);
  deleteServices->list = {own};
  zqDeleteDeviceOfManager(host, own);
  press(alert(), "删除");
  pump();
  EXPECT_EQ(deleteServices->count("unbind SN-1"), 1);
  EXPECT_TRUE(deleteServices->list.empty());
}

TEST_F(NetworkDeleteScreens, BindingAsksForALoginFirstAndBindsAfterIt) {
  zqBindDeviceToCloudAccount(host, lanDevice("SN-B"));
  QMessageBox *box = alert();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "未登录云账号，请先登录");
  press(box, "去登录");
  pump();
  auto route = ZQStoryboard::lastRoute();
  ASSERT_TRUE(route);
  EXPECT_EQ(route->identifier, "CloudLoginViewController");
  auto *login = nav->topViewController();
  ASSERT_NE(login, host);
  const ZQCloudLoginInput *handed = zqInputOf<ZQCloudLoginInput>(login);
  ASSERT_TRUE(handed);
  EXPECT_TRUE(handed->findNewDevice);
  EXPECT_EQ(deleteServices->count("bind"), 0);

  auto record = std::make_shared<ZQCloudDeviceInfoBean>();
  record->deviceJqName = "jq-ACSN-B";
  deleteServices->records = {record};
  signIn();
  ASSERT_TRUE(handed->bindToCloud);
  handed->bindToCloud();
  pump();
  EXPECT_EQ(deleteServices->count("bind ACSN-B Gate"), 1);
  EXPECT_EQ(toasts(), std::vector<std::string>{"绑定至云账号成功"});
  EXPECT_EQ(host->asked.back(), "refresh");
}

TEST_F(NetworkDeleteScreens, BindingRefusesADeviceAlreadyInTheAccount) {
  signIn();
  auto own = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->serialNumber = "ABCDEFGHIJ0123456789KLMNOPQRST";
  own->setCloudDeviceInfo(c);
  deleteServices->list = {own};
  zqBindDeviceToCloudAccount(host, lanDevice("ABCDEFGHIJ0123456789"));
  pump();
  EXPECT_EQ(deleteServices->count("bind"), 0);
  EXPECT_EQ(toasts(), std::vector<std::string>{"设备已存在"});
}

}  // namespace
