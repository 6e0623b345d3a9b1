// The share password screen read back offscreen: the request with the
// password's digest, OK off while it runs, success and refusal, the show
// button, the typing limit, the password gone with the screen, and the
// frames of a notched phone turned.

#include "app/share/screens/zq_device_share_password_view_controller.h"

#include <QApplication>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/main_queue_driver.h"
#include "testsupport/ui_typing.h"

namespace {

struct SentShare {
  std::string qrid, digest;
  ZQSharePasswordModel::Reply failed, accepted;
};

class SharePasswordScreen : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    ZQDeviceSharePasswordViewController::setSendForTests(
        [this](const std::string &qrid, const std::string &digest, auto failed, auto accepted) {
          sent.push_back({qrid, digest, failed, accepted});
        });
    token = platform::NotificationCenter::defaultCenter().addObserver(
        ZQSharePasswordModel::kAddShareDeviceEvent,
        [this](const platform::Notification &) { ++posted; });
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(375, 667);
    nav->pushViewController(new ZQBaseViewController, false);
    nav->pushViewController(new ZQBaseViewController, false);  // the scanner
    screen = new ZQDeviceSharePasswordViewController;
    screen->openWith(ZQDeviceSharePasswordInput{"Ab3dE5gH"});
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    nav->show();
    platform::ui::pumpFor(0.05);
  }
  void TearDown() override {
    nav.reset();
    ZQDeviceSharePasswordViewController::setSendForTests(nullptr);
    BaseScreensTest::TearDown();
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }

  std::vector<SentShare> sent;
  int posted = 0;
  platform::ObserverToken token;
  std::unique_ptr<ZQBaseNavigationController> nav;
  ZQDeviceSharePasswordViewController *screen = nullptr;
};

TEST_F(SharePasswordScreen, AcceptedShareSendsTheDigestPostsOnceAndGoesToTheRoot) {
  EXPECT_EQ(screen->titleLabel->text().toStdString(), "设备共享密码");
  EXPECT_EQ(screen->passwordField->placeholderText().toStdString(), "请输入共享密码");
  screen->passwordField->setText(" pw 1");
  screen->okButton->click();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].qrid, "Ab3dE5gH");
  EXPECT_EQ(sent[0].digest, ZQSharePasswordModel::digest(" pw 1"));
  EXPECT_EQ(sent[0].digest.size(), 32u);
  // OK is off while the request runs: a second tap sends nothing.
  EXPECT_FALSE(screen->okButton->isEnabled());
  screen->okButton->click();
  EXPECT_EQ(sent.size(), 1u);
  sent[0].accepted(QMTKHttpResponse{});
  platform::ui::pumpFor(0.05);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(toasts(), std::vector<std::string>{"共享成功"});
  EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(SharePasswordScreen, RefusedShareToastsTheErrorAndStays) {
  const struct {
    int64_t status;
    int32_t code;
    std::string info, toast;
  } cases[] = {{1, 16, "", "用户名、密码不匹配"}, {2, 0, "网络连接超时", "网络连接超时"}};
  for (const auto &c : cases) {
    presenter->clear();
    sent.clear();
    screen->passwordField->setText("wrong");
    screen->okButton->click();
    ASSERT_EQ(sent.size(), 1u);
    QMTKHttpResponse reply;
    reply.status = c.status;
    reply.apiErrorCode = c.code;
    reply.info = c.info;
    sent[0].failed(reply);
    platform::ui::pumpFor(0.05);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_NE(toasts()[0].find(c.toast), std::string::npos) << toasts()[0];
    EXPECT_EQ(nav->viewControllers().size(), 3);
    EXPECT_EQ(screen->passwordField->text().toStdString(), "wrong");
    EXPECT_TRUE(screen->okButton->isEnabled());
  }
  EXPECT_EQ(posted, 0);
}

TEST_F(SharePasswordScreen, ShowButtonFlipsTheFieldAndTypingStopsAtTwenty) {
  EXPECT_EQ(screen->passwordField->echoMode(), QLineEdit::Password);
  screen->showButton->click();
  EXPECT_EQ(screen->passwordField->echoMode(), QLineEdit::Normal);
  screen->showButton->click();
  EXPECT_EQ(screen->passwordField->echoMode(), QLineEdit::Password);
  screen->passwordField->setFocus();
  sendCommit(screen->passwordField, QString(25, 'x'));
  EXPECT_EQ(screen->passwordField->text(), QString(20, 'x'));
}

TEST_F(SharePasswordScreen, BackGoesToTheRootAndThePasswordGoesWithTheScreen) {
  screen->passwordField->setText("secret-1");
  screen->leftBarButton->click();
  platform::ui::pumpFor(0.05);
  EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(SharePasswordScreen, ThePasswordIsEmptiedWhenTheScreenDisappears) {
  screen->passwordField->setText("secret-1");
  auto *other = new ZQBaseViewController;
  nav->pushViewController(other, false);
  platform::ui::pumpFor(0.05);
  EXPECT_TRUE(screen->passwordField->text().isEmpty());
}

TEST_F(SharePasswordScreen, NotchedLandscapeMovesTheRowInAndNarrowsIt) {
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  const struct {
    platform::ui::Orientation o;
    QSize size;
    QRect header, back, row, field, ok;
  } cases[] = {
      {platform::ui::Orientation::LandscapeRight,
       {844, 390},
       {0, 0, 844, 64},
       {44, 20, 44, 44},
       {44, 108, 756, 44},
       {20, 0, 699, 44},
       {277, 162, 290, 44}},
      {platform::ui::Orientation::Portrait,
       {390, 844},
       {0, 0, 390, 88},
       {0, 44, 44, 44},
       {10, 108, 390, 44},
       {20, 0, 323, 44},
       {50, 162, 290, 44}},
  };
  for (const auto &c : cases) {
    ScreenMetrics::setStatusBarOrientation(c.o);
    nav->resize(c.size);
    platform::ui::pumpFor(0.05);
    EXPECT_EQ(screen->headView->geometry(), c.header);
    EXPECT_EQ(screen->leftBarButton->geometry(), c.back);
    EXPECT_EQ(screen->passwordView->geometry(), c.row);
    EXPECT_EQ(screen->passwordField->geometry(), c.field);
    EXPECT_EQ(screen->showButton->geometry(), QRect(c.field.width() + 17, 0, 40, 40));
    EXPECT_EQ(screen->okButton->geometry(), c.ok);
  }
}

}  // namespace
