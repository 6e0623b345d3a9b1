#pragma once
// The cloud login screen's tests: the screen as the root of its section,
// the section the content of a side-menu container, with a recording
// presenter, a scratch settings store and documents folder.

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/account/screens/account_screens.h"
#include "app/account/screens/zq_cloud_login_view_controller.h"
#include "app/account/zq_scan_qrcode_record.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/paths.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

namespace login_test {

// The stack below the login screen, given by identifiers (stubs or real
// screens), then the login screen on top with `configure` run before it is
// shown.
struct LoginSection {
  platform::ui::SideMenuContainer container;
  ZQBaseNavigationController *nav = new ZQBaseNavigationController;
  ZQCloudLoginViewController *login = nullptr;

  explicit LoginSection(const std::vector<std::string> &below = {},
                        const std::function<void(ZQCloudLoginViewController &)> &configure = {}) {
    container.resize(platform::ui::kDefaultWindowSize);
    zqkit::setKeyWindow(&container);
    for (const std::string &id : below)
      nav->pushViewController(ZQStoryboard::ZQInstantiateViewControllerWithidentifier(id), false);
    login = static_cast<ZQCloudLoginViewController *>(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier("CloudLoginViewController"));
    if (configure) configure(*login);
    nav->pushViewController(login, false);
    container.setContentViewController(nav);
    container.show();
    platform::ui::pumpFor(0.05);
  }
  ~LoginSection() { zqkit::setKeyWindow(nullptr); }
  platform::ui::ViewController *content() const { return container.contentViewController(); }
  platform::ui::ViewController *top() const {
    return nav->viewControllers().isEmpty() ? nullptr : nav->viewControllers().last();
  }
};

inline void typeInto(QLineEdit *field, const QString &text) {
  field->setFocus();
  QTest::keyClicks(field, text);
}

class LoginScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(nullptr);
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    platform::Localizer::setPreferredLanguages({"zh-Hans-CN"});
    registerKitScreens();
    registerAccountScreens();
    ZQCloudLoginViewController::resetServices();
    ZQScanQRCodeRecord::reset();
    // The input checks' warnings as the app shows them.
    ZQVerifyInputUtil::setToastPresenter([](const std::string &text, ZQVerifyInputUtil::ToastKind) {
      QMTKToast::showWarnWithText(text);
    });
  }
  void TearDown() override {
    ZQVerifyInputUtil::setToastPresenter(nullptr);
    ZQCloudLoginViewController::resetServices();
    ZQScanQRCodeRecord::reset();
    platform::Paths::setAppHome("");
    ZQPublicUtil::useStorage(nullptr);
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &call : presenter->calls())
      if (call.what == "toast") out.push_back(call.text);
    return out;
  }
  // Pumps until a toast beyond the first `seen` arrived; its text.
  std::string nextToast(size_t seen) {
    platform::ui::pumpUntil([&] { return toasts().size() > seen; }, 30);
    std::vector<std::string> all = toasts();
    return all.size() > seen ? all[seen] : std::string("(no toast)");
  }
  // The real account screens for this test only: other tests end on the
  // login screen's stand-in.
  platform::ui::ScreenRegistry::Scoped registrations;
  std::shared_ptr<QMTKRecordingPresenter> presenter;
};

}  // namespace login_test
