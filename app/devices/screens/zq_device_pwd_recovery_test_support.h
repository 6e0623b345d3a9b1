#pragma once
// What the recovery screens' tests share: the screens registered, the
// result page with them, the network up, a navigation stack with a root
// screen to return to, and the toasts shown.

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/screens/zq_device_pwd_recovery_screens.h"
#include "app/devices/screens/zq_show_result_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"

namespace recovery_test {

class RecoveryScreensTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    static const bool once = (registerDevicePwdRecoveryScreens(), registerShowResultScreen(), true);
    (void)once;
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(390, 844);
    nav->show();
    nav->pushViewController(new ZQStubViewController("ZQRootViewController"), false);
  }
  void TearDown() override {
    nav.reset();
    platform::mainQueue()->drain();
    BaseScreensTest::TearDown();
  }

  // The screen ZQOpen makes from `input`, pushed over the root and loaded.
  template <class Screen, class Input>
  Screen *open(const Input &input) {
    auto *screen = dynamic_cast<Screen *>(ZQOpen(input));
    if (!screen) return nullptr;
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    return screen;
  }
  platform::ui::ViewController *top() const { return nav->topViewController(); }
  QString topIdentifier() const { return top() ? top()->identifier() : QString(); }
  // Until the stack holds `count` screens (the animated pops end).
  bool settlesAt(int count) {
    return platform::ui::pumpUntil([&] { return nav->viewControllers().size() == count; }, 20);
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  std::string lastToast() const {
    auto all = toasts();
    return all.empty() ? std::string() : all.back();
  }

  std::unique_ptr<ZQBaseNavigationController> nav;
};

}  // namespace recovery_test
