// The multicast configuration screen read back from its widgets: the route,
// the filled-in masked password, the field limit, the type sheet, the
// running look with its animation, the stop question on back and leaving.
#include "app/wifi/screens/zq_wifi_configuration_view_controller.h"

#include <QAction>
#include <QTest>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/ulink_recording_sink.h"
#include "app/wifi/wifi_info_fake.h"
#include "app/wifi/zq_wifi_password_cache.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/secure_store.h"
#include "platform/ui/main_queue_driver.h"

namespace {

class WiFiConfigurationScreen : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    // The static initialiser registers the screens once per process, however many tests run; the
    // comma expression only gives it a value to store.
    static const bool once = (registerWifiConfigScreens(), true);
    (void)once;
    wifi->setSSID("home");
    wifi->setInterface("wl0", "10.78.0.20");
    auto &s = ZQWiFiConfigurationViewController::services();
    // Set before any open(), because the screen reads the services while it loads.
    s.cache = &cache;
    s.sinkFactory = sent.factory();
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(390, 844);
    nav->show();
    auto *option = new ZQStubViewController("ZQOptionViewController");
    // popToOptionViewController() finds its target by this identifier.
    option->setIdentifier("ZQOptionViewController");
    nav->pushViewController(option, false);
  }
  void TearDown() override {
    // The screens go first, while the cache and the recording they use still exist. Then the work
    // left on the main queue is run, and only after that are the replacements taken back.
    nav.reset();
    platform::mainQueue()->drain();
    // Without this the static services would keep a pointer to this fixture's cache after it is
    // destroyed.
    ZQWiFiConfigurationViewController::services() = {};
    WiFiInfoTool::setBackend(nullptr);
    BaseScreensTest::TearDown();
  }
  // Returns null when the storyboard yields some other type of screen, which the tests check
  // first. The view is loaded explicitly, so the widgets exist when it returns.
  ZQWiFiConfigurationViewController *open() {
    auto *screen = dynamic_cast<ZQWiFiConfigurationViewController *>(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
            "ZQWiFiConfigurationViewController"));
    if (!screen) return nullptr;
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    return screen;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  // The screen leaves with an animated pop, so the stack is polled until it has the expected size
  // instead of being read at once.
  bool settlesAt(int count) {
    return platform::ui::pumpUntil([&] { return nav->viewControllers().size() == count; }, 20);
  }
  // The title and "取消" are entries of the menu as well, so the list has two more texts than there
  // are choices.
  static QStringList sheetTexts(QMenu *sheet) {
    QStringList out;
    for (QAction *a : sheet->actions()) out << a->text();
    return out;
  }
  static QAction *sheetAction(QMenu *sheet, const QString &text) {
    for (QAction *a : sheet->actions())
      if (a->text() == text) return a;
    return nullptr;
  }

  // Declared first because the stores below take their paths from it, and destroyed last for the
  // same reason. The order of the cache after the two stores matters likewise.
  foundation_test::ScratchFolder dir;
  platform::SecureStore keychain{dir / "keychain"};
  platform::Defaults plain{dir / "settings.json"};
  ZQWiFiPasswordCache cache{keychain, dir / "wifiInfoList.plist", &plain};
  std::shared_ptr<ScriptedWiFiInfo> wifi = ScriptedWiFiInfo::install();
  UlinkRecording sent;
  std::unique_ptr<ZQBaseNavigationController> nav;
};

TEST_F(WiFiConfigurationScreen, OpensFromTheOptionStoryboardWithTheRememberedPasswordMasked) {
  // Saved under the name of the network that SetUp() makes current, so the screen finds it on
  // loading.
  ASSERT_TRUE(cache.save("home", "home-pass"));
  auto *screen = open();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(ZQStoryboard::lastRoute());
  EXPECT_EQ(ZQStoryboard::lastRoute()->storyboard, "Option");
  EXPECT_FALSE(ZQStoryboard::isStub(screen));
  EXPECT_EQ(screen->WFNameTextField->text(), "home");
  EXPECT_EQ(screen->WFPasswordTextField->text(), "home-pass");
  EXPECT_EQ(screen->WFPasswordTextField->echoMode(), QLineEdit::Password);
  // A remembered password that has not been edited cannot be revealed; the button is not even
  // offered.
  EXPECT_FALSE(screen->showButton->isVisibleTo(screen));
  EXPECT_EQ(screen->passwordTypeLabel->text(), "WPA/WPA2");
  EXPECT_EQ(screen->startOrStopButton->text(), "开始配置");
  EXPECT_TRUE(screen->stopStateView->isVisibleTo(screen));
  EXPECT_FALSE(screen->startStateView->isVisibleTo(screen));

  // An edit makes the password revealable.
  QTest::keyClick(screen->WFPasswordTextField, Qt::Key_Backspace);
  EXPECT_TRUE(screen->showButton->isVisibleTo(screen));
  screen->showButton->click();
  EXPECT_EQ(screen->WFPasswordTextField->echoMode(), QLineEdit::Normal);
  EXPECT_TRUE(screen->showButton->isChecked());
  screen->showButton->click();
  EXPECT_EQ(screen->WFPasswordTextField->echoMode(), QLineEdit::Password);

  // Each field holds 63 characters.
  screen->WFNameTextField->selectAll();
  // The first key replaces the selected name. Of the 70 typed characters 63 stay and the last 7
  // are dropped, in the field and in the model alike.
  QTest::keyClicks(screen->WFNameTextField, QString(70, 'n'));
  EXPECT_EQ(screen->WFNameTextField->text().size(), 63);
  EXPECT_EQ(screen->model().look().ssidText, std::string(63, 'n'));
}

TEST_F(WiFiConfigurationScreen, RefusedStartsToastAndKeepTheStoppedLook) {
  auto *screen = open();
  ASSERT_TRUE(screen);
  // The button is enabled here although the password is empty, so the refusal arrives as a toast.
  screen->startOrStopButton->click();  // no password
  // Seven characters, one short of the minimum of 8.
  QTest::keyClicks(screen->WFPasswordTextField, "1234567");
  screen->startOrStopButton->click();
  // The "é" falls outside the letters a device accepts, which brings the third message.
  screen->WFNameTextField->setText("Café");
  QTest::keyClick(screen->WFPasswordTextField, Qt::Key_8);
  screen->startOrStopButton->click();
  EXPECT_EQ(toasts(),
            (std::vector<std::string>{"输入项不能为空", "密码不能少于8位字符",
                                      "配置失败，设备仅支持名称为英文、数字、符号的Wi-Fi"}));
  // Each click checked the button by itself, so this proves that the refresh put it back.
  EXPECT_FALSE(screen->startOrStopButton->isChecked());
  EXPECT_TRUE(screen->WFNameTextField->isEnabled());
  EXPECT_FALSE(screen->startStateView->isVisibleTo(screen));
  EXPECT_FALSE(screen->animationTimer->isActive());
  EXPECT_EQ(sent.count(), 0u);
}

TEST_F(WiFiConfigurationScreen, TheTypeSheetSwitchesBetweenWPAAndAnOpenNetwork) {
  auto *screen = open();
  ASSERT_TRUE(screen);
  QTest::keyClicks(screen->WFPasswordTextField, "typed-pass");
  screen->typeButton->click();
  QMenu *sheet = screen->passwordTypeSheet;
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheetTexts(sheet), (QStringList{"选择加密类型", "WPA/WPA2", "无", "取消"}));
  // Triggering the action runs the same callback as choosing the entry with the mouse.
  sheetAction(sheet, "无")->trigger();
  EXPECT_EQ(screen->passwordTypeLabel->text(), "无");
  EXPECT_FALSE(screen->WFPasswordTextField->isVisibleTo(screen));
  EXPECT_FALSE(screen->showButton->isVisibleTo(screen));
  // Choosing the open network clears the typed password instead of just hiding it.
  EXPECT_EQ(screen->WFPasswordTextField->text(), "");
  // An open network can be started without a password.
  EXPECT_TRUE(screen->startOrStopButton->isEnabled());
  // trigger() does not close the menu as a real click would.
  sheet->close();

  // Back to WPA for a name with no remembered password: the button waits.
  screen->typeButton->click();
  sheet = screen->passwordTypeSheet;
  ASSERT_TRUE(sheet);
  sheetAction(sheet, "WPA/WPA2")->trigger();
  EXPECT_EQ(screen->passwordTypeLabel->text(), "WPA/WPA2");
  EXPECT_TRUE(screen->WFPasswordTextField->isVisibleTo(screen));
  EXPECT_FALSE(screen->startOrStopButton->isEnabled());
  sheet->close();
}

TEST_F(WiFiConfigurationScreen, RunningLocksTheInputsAndAnimatesUntilStopped) {
  auto *screen = open();
  ASSERT_TRUE(screen);
  // Exactly the minimum of 8 characters, so the start is accepted.
  QTest::keyClicks(screen->WFPasswordTextField, "12345678");
  screen->startOrStopButton->click();
  EXPECT_TRUE(toasts().empty());
  EXPECT_TRUE(screen->startOrStopButton->isChecked());
  EXPECT_EQ(screen->startOrStopButton->text(), "停止配置");
  EXPECT_TRUE(screen->startStateView->isVisibleTo(screen));
  EXPECT_FALSE(screen->stopStateView->isVisibleTo(screen));
  for (QWidget *input :
       std::initializer_list<QWidget *>{screen->WFNameTextField, screen->WFPasswordTextField,
                                        screen->typeButton, screen->showButton})
    EXPECT_FALSE(input->isEnabled());
  EXPECT_EQ(screen->imageArray.size(), 25u);
  EXPECT_TRUE(screen->animationTimer->isActive());
  // 1650 ms divided by 25 frames.
  EXPECT_EQ(screen->animationTimer->interval(), 66);
  // Waits for ten recorded sends, which shows that the burst keeps going and is not a single
  // packet.
  EXPECT_TRUE(sent.waitForCount(10));
  // Starting also stores the password under the network's name.
  EXPECT_EQ(cache.password("home"), "12345678");

  screen->startOrStopButton->click();
  EXPECT_FALSE(screen->startOrStopButton->isChecked());
  EXPECT_EQ(screen->startOrStopButton->text(), "开始配置");
  EXPECT_FALSE(screen->animationTimer->isActive());
  EXPECT_TRUE(screen->WFNameTextField->isEnabled());
  EXPECT_FALSE(screen->model().sender().isRunning());
}

TEST_F(WiFiConfigurationScreen, BackWhileRunningAsksAndYesStopsAndReturnsToTheSettings) {
  auto *screen = open();
  ASSERT_TRUE(screen);
  QTest::keyClicks(screen->WFPasswordTextField, "12345678");
  screen->startOrStopButton->click();
  ASSERT_TRUE(screen->model().sender().isRunning());

  screen->navigationBar()->backButton->click();
  QMessageBox *question = screen->checkAlertView;
  ASSERT_TRUE(question);
  EXPECT_EQ(question->text(), "确定停止配置？");
  EXPECT_TRUE(question->windowTitle().isEmpty());
  // "否" leaves both the burst and the screen as they were.
  question->findChild<QPushButton *>("noButton")->click();
  EXPECT_TRUE(screen->model().sender().isRunning());
  EXPECT_EQ(nav->topViewController(), screen);

  screen->navigationBar()->backButton->click();
  // Read again, because the second press opened a new alert.
  question = screen->checkAlertView;
  ASSERT_TRUE(question);
  // More may be sent between this count and the stop, hence the comparison with "at least" below.
  // The real proof is that the count no longer moves during the 0.05 pumped after the screen has
  // gone.
  const size_t before = sent.count();
  question->findChild<QPushButton *>("yesButton")->click();
  ASSERT_TRUE(settlesAt(1));
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQOptionViewController");
  const size_t afterStop = sent.count();
  EXPECT_GE(afterStop, before);
  platform::ui::pumpFor(0.05);
  EXPECT_EQ(sent.count(), afterStop);
}

TEST_F(WiFiConfigurationScreen, LeavingStopsTheBurstAndResetsTheLook) {
  auto *screen = open();
  ASSERT_TRUE(screen);
  QTest::keyClicks(screen->WFPasswordTextField, "12345678");
  screen->startOrStopButton->click();
  ASSERT_TRUE(screen->model().sender().isRunning());
  // Another screen over it (a call, the system's settings): the screen goes.
  nav->pushViewController(new ZQStubViewController("ZQOther"), false);
  // Checked without pumping: a push without animation has already made the covered screen
  // disappear.
  EXPECT_FALSE(screen->model().sender().isRunning());
  EXPECT_FALSE(screen->startOrStopButton->isChecked());
  EXPECT_TRUE(screen->stopStateView->isVisibleTo(screen));
  EXPECT_TRUE(screen->WFPasswordTextField->isEnabled());
  EXPECT_FALSE(screen->animationTimer->isActive());
  // Stopped, back leaves at once.
  nav->popViewControllerAnimated(false);
  // The burst ended when the screen was covered, so back has nothing to ask about.
  screen->navigationBar()->backButton->click();
  EXPECT_FALSE(screen->checkAlertView);
  EXPECT_TRUE(settlesAt(1));
}

}  // namespace
