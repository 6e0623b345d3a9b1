// The launch search's screens' side: the stack test over stand-in screens,
// the prompt's texts and buttons through the kit's queue, and the
// new-device screen it opens by identifier with the found devices.
#include "app/devices/screens/zq_launch_search_prompt.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/devices/screens/devices_add_batch_screens.h"
#include "app/devices/screens/zq_find_new_device_view_controller.h"
#include "app/devices/zq_device_add_batch_services.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/side_menu_container.h"

namespace {

// The routed screen, or a stand-in under that identifier for one another
// library registers (the cloud login).
platform::ui::ViewController *Stub(const char *identifier) {
  // Tries the storyboard first, so a registered identifier gives the real screen and the others a
  // stub that carries just the identifier.
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
  return screen ? screen : new ZQStubViewController(identifier);
}

// A LAN search that answers inside the call itself, with two devices. Only the first has an active
// code, so the tests can tell whether that field travels along.
struct LanFound : ZQLocalDeviceAutoSearchUtil {
  LanFound() : ZQLocalDeviceAutoSearchUtil(Seams{}) {}
  void discoveryLaunchSearchDeviceWithResultHandle(ResultHandle handler) override {
    ZQDiscoveryDeviceInfoBean a, b;
    a.ip = "10.61.1.101";
    a.deviceName = "10.61.1.101(NVR)";
    a.activeCode = "NVR-CODE-1";
    b.ip = "10.61.1.102";
    b.deviceName = "10.61.1.102(VMS)";
    handler(std::make_shared<const std::vector<ZQDiscoveryDeviceInfoBean>>(
        std::vector<ZQDiscoveryDeviceInfoBean>{a, b}));
  }
};

// Runs the real search and prompt over scratch storage, with the network, LAN search,
// notifications and timer replaced by seams that record or answer at once.
class LaunchSearchPrompt : public ::testing::Test {
 protected:
  void SetUp() override { registerDevicesAddBatchScreens(); }
  // The global hooks and the prompt go before the window, so the prompt deletes its alert while
  // the window that may parent it still exists. The shared screen pointer is cleared last, leaving
  // nothing behind for the next test.
  void TearDown() override {
    ZQLaunchDaylightHooks::install({});
    prompt.reset();
    ZQLaunchSearchUtils::reset();
    zqkit::setKeyWindow(nullptr);
    delete window;
    zqLaunchSearchCurrentViewController() = nullptr;
  }
  std::shared_ptr<ZQLaunchDeviceSearch> makeSearch() {
    store.defaults().set("PRIVACY_POLICY_FLAG", true);  // the user agreed: the search runs
    // Starts from the app's own seams, so whatever is not replaced below behaves as in the app.
    ZQLaunchDeviceSearch::Seams s = ZQLaunchDeviceSearch::appSeams();
    s.storage = &store;
    s.networkStatus = [] { return ZQLaunchDeviceSearch::kNetworkWiFi; };
    s.search = [this]() -> ZQLocalDeviceAutoSearchUtil & { return lan; };
    s.post = [this](const std::string &name) { posted.push_back(name); };
    // Notes the requested delay and queues the task at once: a one-second wait shows up as 1.0 in
    // `delays` without the test sleeping.
    s.onMainAfter = [this](double seconds, std::function<void()> t) {
      delays.push_back(seconds);
      platform::mainQueue()->async(std::move(t));
    };
    return std::make_shared<ZQLaunchDeviceSearch>(std::move(s));
  }
  // A window holding a navigation stack of stand-ins.
  void openStack(std::initializer_list<const char *> identifiers) {
    auto *nav = new ZQBaseNavigationController;
    for (const char *id : identifiers) nav->pushViewController(Stub(id), false);
    nav->resize(390, 844);
    nav->show();
    // Kept for TearDown, which deletes the stack, and made the key window because the prompt looks
    // there for its screens.
    window = nav;
    zqkit::setKeyWindow(nav);
  }

  // Declared before `store`, which is built on its defaults. Members are constructed in this order
  // and destroyed in reverse.
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  LanFound lan;
  std::vector<std::string> posted;
  std::vector<double> delays;
  std::shared_ptr<ZQLaunchSearchPrompt> prompt;
  QWidget *window = nullptr;
};

// The blocking screen stands at the bottom in one case, on top in another and alone in the last,
// so a check of the top screen alone would fail the second row.
TEST_F(LaunchSearchPrompt, StackWithAddMenuCloudLoginOrNewDeviceScreenRefuses) {
  struct Case {
    std::vector<const char *> stack;
    bool allowed;
  } cases[] = {
      {{"ZQDevicesManagerViewController"}, true},
      {{"ZQAddDeviceTypeChooseViewController", "ZQManualAddDeviceViewController"}, false},
      {{"ZQDevicesManagerViewController", "ZQCloudLoginViewController"}, false},
      {{"ZQFindNewDeviceViewController"}, false},
  };
  for (const Case &c : cases) {
    auto *nav = new ZQBaseNavigationController;
    for (const char *id : c.stack) nav->pushViewController(Stub(id), false);
    EXPECT_EQ(zqLaunchSearchScreensAllowPrompt(nav), c.allowed) << c.stack.back();
    // Holds for the refused stacks as well: the top screen is recorded whatever the answer.
    EXPECT_EQ(zqLaunchSearchCurrentViewController().data(), nav->topViewController());
    // The same stack inside the side menu.
    auto *menu = new platform::ui::SideMenuContainer;
    menu->setContentViewController(nav);
    EXPECT_EQ(zqLaunchSearchScreensAllowPrompt(menu), c.allowed) << c.stack.back();
    delete menu;
  }
  // A plain widget is no view controller and has no stack to object, so the prompt is allowed.
  QWidget plain;
  EXPECT_TRUE(zqLaunchSearchScreensAllowPrompt(&plain));
}

// Follows one pass from the search result through the alert to the opened screen, then checks that
// the daylight hooks reach the same search.
TEST_F(LaunchSearchPrompt, PromptOpensTheNewDeviceScreenWithTheFoundDevices) {
  openStack({"ZQDevicesManagerViewController"});
  auto search = makeSearch();
  prompt = ZQLaunchSearchPrompt::install(search);
  EXPECT_EQ(ZQLaunchSearchUtils::installed(), search);
  ZQCustomAlertView *alert = prompt->alertView();
  EXPECT_EQ(alert->tag(), ZQCustomAlertView::kNewDeviceTag);
  EXPECT_EQ(alert->subtitleLabel->text(), "检测到新设备，是否添加？");
  EXPECT_EQ(alert->leftButton->text(), "稍后添加");
  EXPECT_EQ(alert->rightButton->text(), "去添加");

  search->findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(true, [] {});
  search->showAlertView();
  // The alert comes up through queued work, so the main queue has to be pumped before its state is
  // read.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return alert->isVisible(); }, 5));
  EXPECT_EQ(delays, (std::vector<double>{1.0}));
  EXPECT_EQ(alert->parentWidget(), window);

  alert->onRightButtonClick();
  EXPECT_FALSE(alert->isVisible());
  ASSERT_TRUE(prompt->newDeviceScreen());
  // This flag turns true only when the presentation has been reported back, which is later than
  // the tap that created the screen.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return search->isAlertViewShowed(); }, 5));
  auto *nav = dynamic_cast<platform::ui::NavigationController *>(prompt->newDeviceScreen());
  ASSERT_TRUE(nav);
  platform::ui::ViewController *screen = nav->topViewController();
  auto *newDevice = dynamic_cast<ZQFindNewDeviceViewController *>(screen);
  ASSERT_TRUE(newDevice);
  ASSERT_EQ(newDevice->devices.size(), 2u);
  EXPECT_EQ(newDevice->devices[0]->ip, "10.61.1.101");
  EXPECT_EQ(newDevice->devices[0]->activeCode, "NVR-CODE-1");
  EXPECT_EQ(newDevice->devices[1]->deviceName, "10.61.1.102(VMS)");

  // The new-device screen's failed time writes reach this search's passes.
  ZQLaunchDaylightHooks::current().addToDaylightArray(std::make_shared<ZQDeviceInfoBean>());
  EXPECT_EQ(search->daylightArray().size(), 1u);
  ZQLaunchDaylightHooks::current().clearDaylightArray();
  EXPECT_TRUE(search->daylightArray().empty());

  // While it is up, a foreground return shows no prompt.
  search->isNeedShowAlertViewWithBlock([](bool need) { EXPECT_FALSE(need); });
  // Runs whatever the call above queued, so that an answer delivered late is still checked inside
  // this test.
  platform::mainQueue()->drain();
}

// Ticking the box must change three things together: the search's switch, the stored flag and the
// posted notification.
TEST_F(LaunchSearchPrompt, NoWarningBoxSwitchesOffAndLaterCloses) {
  openStack({"ZQDevicesManagerViewController"});
  auto search = makeSearch();
  prompt = ZQLaunchSearchPrompt::install(search);
  int closed = 0;
  search->closeAlertAndNewVCBlock = [&] { ++closed; };
  ZQCustomAlertView *alert = prompt->alertView();
  alert->onKnownControlClick();
  EXPECT_FALSE(search->isOnLaunchSearch());
  EXPECT_TRUE(store.readAddDeviceAlertFlag());
  EXPECT_EQ(posted, (std::vector<std::string>{"LAUNCH_SEARCH_ALERTVIEW_NO_SHOW"}));
  // Closing with "later" reaches the search's close callback exactly once, even though the search
  // has just been switched off.
  alert->onleftButtonClick();
  EXPECT_EQ(closed, 1);
  // Switched off: found devices bring no prompt.
  search->findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(true, [] {});
  search->showAlertView();
  // Draining the queue gives a wrongly scheduled prompt its chance to appear before the alert is
  // checked.
  platform::mainQueue()->drain();
  EXPECT_FALSE(alert->isVisible());
}

}  // namespace
