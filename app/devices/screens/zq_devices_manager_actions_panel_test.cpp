// What the devices manager's rows lead to, on a plain host of its own in a
// navigation stack: a row closes the list and pushes its screen with the
// device, an offline device only toasts, a refused library query toasts
// its code, a library answer arriving after the panel went opens nothing,
// and the overlay flows get the host.
#include "app/devices/screens/zq_devices_manager_actions_panel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <mutex>

#include "app/devices/screens/devices_screens.h"
#include "app/devices/screens/zq_modify_local_device_view_controller.h"
#include "app/devices/screens/zq_devices_manager_fake_host.h"
#include "app/devices/zq_device_manager_list_rows.h"
#include "app/devices/zq_devices_manager_test_support.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace zq_devices_manager_actions_panel_test {

using namespace devices_manager_test;

// Runs the panel on a real navigation stack with a fake host as its root screen. Face queries
// answer at once, while car queries are held back in pending_, so that a test chooses when the
// answer comes.
class DevicesManagerActionsPanel : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerDevicesScreens();
    instantBefore_ = platform::ui::Animations::instant();
    platform::ui::Animations::setInstant(true);
    nav_ = std::make_unique<ZQBaseNavigationController>();
    host_ = new ZQFakeDevicesManagerHost;
    nav_->pushViewController(host_, false);
    nav_->resize(390, 844);
    nav_->show();
    QCoreApplication::processEvents();
    // Runs on the worker and answers there with libraryCode_, so a test sets the code before
    // calling the row.
    services_.getPeopleLibrariesBasicInfo = [this](const Device &, ZQZezeApi::ResultHandler h) {
      h(libraryCode_, nlohmann::json::object());
    };
    services_.getCarLibrariesBasicInfo = [this](const Device &, ZQZezeApi::ResultHandler h) {
      // The worker stores the handler while the test thread polls for it, hence the lock on both
      // sides.
      std::lock_guard<std::mutex> lock(mutex_);
      pending_ = std::move(h);
    };
    services_.deleteDevice = [this](ZQDevicesManagerHost *host, const Device &) {
      flowHosts_.push_back(host);
    };
    panel_ = std::make_unique<ZQDevicesManagerActionsPanel>(*host_, services_);
  }
  void TearDown() override {
    // The panel refers to the host, which sits in the stack, so it must go before the stack does.
    panel_.reset();
    nav_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::Animations::setInstant(instantBefore_);
    BaseScreensTest::TearDown();
  }
  // The real device screens and the animations for this test only.
  bool instantBefore_ = true;
  platform::ui::ScreenRegistry::Scoped registrations_;
  platform::ui::ViewController *top() { return nav_->viewControllers().last(); }
  // Only the toast texts, in order; HUD calls are recorded in the same list and are skipped.
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  template <class P>
  bool pumpFor(P p) {
    return platform::ui::pumpUntil(p, 5.0);
  }
  // Looks at the last call only: a loading call or a toast after the hide makes it false.
  bool hudHidden() {
    auto calls = presenter->calls();
    return !calls.empty() && calls.back().what == "hud" &&
           calls.back().kind == static_cast<int>(QMTKHudState::Hidden);
  }

  ZQDevicesManagerServices services_;
  int64_t libraryCode_ = 0;
  std::mutex mutex_;
  ZQZezeApi::ResultHandler pending_;
  std::vector<ZQDevicesManagerHost *> flowHosts_;
  std::unique_ptr<ZQBaseNavigationController> nav_;
  ZQFakeDevicesManagerHost *host_ = nullptr;
  std::unique_ptr<ZQDevicesManagerActionsPanel> panel_;
};

TEST_F(DevicesManagerActionsPanel, ARowClosesTheListAndPushesItsScreenOrOnlyToastsWhenOffline) {
  Device lan = makeDevice(Kind::Lan, 0, "Lan cam");
  panel_->onEditButtonClickWithDeviceInfo(lan);
  // The fake host logs which of the two closings was asked for; editing uses the animated one, the
  // library query in the next test the immediate one.
  EXPECT_EQ(host_->asked, std::vector<std::string>{"close list animated"});
  ASSERT_NE(top(), host_);
  EXPECT_EQ(top()->identifier(), "ZQModifyLocalDeviceViewController");
  auto *opened = dynamic_cast<ZQModifyLocalDeviceViewController *>(top());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->deviceInfo(), lan);
  platform::ui::ViewController *edit = top();
  // The last argument makes the device offline, so the login check toasts before the recorder type
  // is looked at.
  panel_->onUpgradeButtonClickWithDeviceInfo(makeDevice(Kind::Cloud, 1, "Offline", false));
  EXPECT_EQ(toasts(), std::vector<std::string>{"请确认设备是否正常在线"});
  EXPECT_EQ(top(), edit) << "nothing pushed";
  panel_->onDeleteButtonClickWithDeviceInfo(lan);
  EXPECT_EQ(flowHosts_, std::vector<ZQDevicesManagerHost *>{host_});
  EXPECT_FALSE(panel_->answersRow(zq_device_manager_list::kRename));
}

TEST_F(DevicesManagerActionsPanel, ARefusedQueryToastsItsCodeAndALateAnswerFindsThePanelGone) {
  Device camera = makeDevice(Kind::Lan, 0, "Door");
  libraryCode_ = 5;
  panel_->onFaceDistingguishButtonClickWithDeviceInfo(camera);
  EXPECT_EQ(host_->asked, std::vector<std::string>{"close list"});
  // A refusal toasts first and hides the HUD second, so waiting for both shows that the whole
  // answer has run.
  ASSERT_TRUE(pumpFor([&] { return !toasts().empty() && hudHidden(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"查询失败！(5)"});
  EXPECT_EQ(top(), host_);

  panel_->onCarDistingguishButtonClickWithDeviceInfo(camera);
  // The query starts on another thread; the panel may be dropped only once its handler has been
  // captured.
  ASSERT_TRUE(pumpFor([&] {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<bool>(pending_);
  }));
  // The handler still carries the panel's raw address; the expired token must keep it from being
  // used.
  panel_.reset();
  // Code 0 would open the library screen for a living panel, so the unchanged top screen shows
  // that the token stopped it.
  pending_(0, {{"Data", {{"VehicleLibList", {{{"ID", 1}}}}}}});
  ASSERT_TRUE(pumpFor([&] { return hudHidden(); }));
  EXPECT_EQ(top(), host_) << "no import screen for a panel gone";
}

}  // namespace zq_devices_manager_actions_panel_test
