#pragma once
// What the account page's tests share: the base screens' store, also the
// cloud clients' store, the page's screens registered (the others' are
// stand-ins), the login model's neighbours faked so that the real logout
// runs, and the notifications the page posts, recorded.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/account/screens/account_page_screens.h"
#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_cloud_login_test_support.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/main_queue_driver.h"

namespace account_page_test {

inline void registerPageScreensOnce() {
  static const bool once = (registerAccountPageScreens(), true);
  (void)once;
}

inline std::shared_ptr<ZQUserInfoBean> user(const std::string &mobile, const std::string &email) {
  auto u = std::make_shared<ZQUserInfoBean>();
  u->uid = "guid-1";
  u->username = "ann_lee";
  u->password = std::string(32, 'a');
  u->mobile = mobile;
  u->email = email;
  u->phoneCode = "+44";
  u->phoneForeignNoCode = "7700900123";
  u->phoneForeignCode = "+44 7700900123";
  u->serverAddress = "127.0.0.1";
  u->secretTokenKey = "key-of-guid-1";
  return u;
}

// The inputs a stand-in screen was handed.
inline QVariantMap inputsOf(platform::ui::ViewController *screen) {
  auto *stub = dynamic_cast<ZQStubViewController *>(screen);
  return stub ? stub->inputs() : QVariantMap();
}

// The open alert's button with this object name.
inline QPushButton *alertButton(const char *name) {
  for (QWidget *w : QApplication::allWidgets())
    if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
      if (auto *b = box->findChild<QPushButton *>(name)) return b;
  return nullptr;
}

class PageTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    zqAccountUseStorage(&store);
    registerPageScreensOnce();
    fakes = std::make_unique<cloud_login_test::CloudFakes>(scratch.folder.path());
    cleared = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventClearNowCellListCallBack,
        [this](const platform::Notification &) { ++clears; });
  }
  void TearDown() override {
    cleared.remove();
    platform::mainQueue()->drain();
    fakes.reset();
    zqAccountUseStorage(nullptr);
    BaseScreensTest::TearDown();
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  bool toasted(const std::string &text) const {
    for (const auto &t : toasts())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<cloud_login_test::CloudFakes> fakes;
  platform::ObserverToken cleared;
  int clears = 0;
};

}  // namespace account_page_test
