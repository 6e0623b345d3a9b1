// The newer flow's settings step offscreen: the rows read back from the
// set-up model, the network alert at each appearance and on return to the
// foreground, the login dropped from the stack, the location asked once,
// the registration-code scan into the row and the model, the checks before
// going on and the ways on by identifier, the cloud login's hand-over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <map>

#include "app/account/screens/zq_cloud_login_view_controller.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/zq_kit_palette.h"
#include "app/shell/zq_permission_access.h"
#include "app/text/zq_verify_input_util.h"
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_add_dev_setting_view_controller.h"
#include "app/wifi/zq_wifi_system_settings.h"
#include "platform/foundation/application.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// Stands in for the system's permissions: it answers at once, inside the call, and counts the
// camera requests and location reads so a test can tell whether the step asked again.
class SettingStepPermissions : public ZQPermissionSystem {
 public:
  bool camera = true;
  int cameraAsks = 0, locationReads = 0;
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override {
    ++cameraAsks;
    // The count goes up before the answer runs, so it is already right for whatever the answer
    // sets off.
    answer(camera);
  }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    answer(kAuthorized);
  }
  int locationAuthorizationStatus() override {
    ++locationReads;
    return kWhenInUse;
  }
  int locationAccuracyAuthorization() override { return kFullAccuracy; }
  void openApplicationSettings() override {}
};

// Replaces the step's outside services with lambdas over the fixture's own fields. A test can
// change the status, network name or remembered passwords midway, and the step sees the new values
// at its next read.
class WifiSettingStepScreens : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerWifiScreens();
    // A copy, taken before the reference below starts changing the shared services; TearDown puts
    // it back, since the lambdas capture this fixture and must not outlive it.
    saved = ZQWiFiAddDevSettingView::services();
    auto &s = ZQWiFiAddDevSettingView::services();
    s.networkStatus = [this] { return status; };
    s.wifiName = [this] { return ssid; };
    s.rememberedPassword = [this](const std::string &n) -> std::optional<std::string> {
      auto it = remembered.find(n);
      if (it == remembered.end()) return std::nullopt;
      return it->second;
    };
    // Reads and writes share one map, so it is both the starting data and the record of what the
    // step stored.
    s.rememberPassword = [this](const std::string &n, const std::string &p) { remembered[n] = p; };
    ZQVerifyInputUtil::setToastPresenter(
        [this](const std::string &text, ZQVerifyInputUtil::ToastKind) { toasts.push_back(text); });
    ZQWiFiSystemSettings::setOpener([this] {
      ++settingsOpened;
      return true;
    });
    permissions = std::make_shared<SettingStepPermissions>();
    ZQPermissionAccess::setSystem(permissions);
    // A machine whose scanners have a camera: its permission comes first.
    ZQScanQRCodeViewController::useFrameSourceFactory(
        [] { return std::unique_ptr<platform::qrscan::FrameSource>(); });
    // Above 13, so the location check runs unless a test sets an older version.
    platform::DeviceIdentity::setSystemVersion("14.2");
  }
  void TearDown() override {
    // The screens go first and the queue is drained next, while the replaced services are still in
    // place for any work left waiting. Deleting a null stack is harmless.
    delete nav;
    platform::mainQueue()->drain();
    ZQWiFiAddDevSettingView::services() = saved;
    ZQVerifyInputUtil::setToastPresenter(nullptr);
    ZQWiFiSystemSettings::setOpener(nullptr);
    ZQPermissionAccess::setSystem(nullptr);
    ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
    platform::DeviceIdentity::setSystemVersion("");
    BaseScreensTest::TearDown();
  }

  // The add-device menu, a cloud login and the step on a stack.
  ZQWiFiAddDevSettingViewController &open(QSize size = {375, 812}) {
    // These pixels are three times the default 375 by 812 window. The orientation follows the size
    // passed in: 812 by 375 is wider than high, hence landscape.
    ScreenMetrics::setModePixelSize(QSize(1125, 2436));
    ScreenMetrics::setStatusBarOrientation(
        size.width() > size.height() ? Orientation::LandscapeRight : Orientation::Portrait);
    nav = new ZQBaseNavigationController;
    nav->resize(size);
    auto *menu = new ZQBaseViewController;
    menu->setIdentifier("ZQAddDeviceTypeChooseViewController");
    nav->pushViewController(menu, false);
    // The login lies under the step so that its removal from the stack can be seen.
    nav->pushViewController(new ZQCloudLoginViewController, false);
    step = new ZQWiFiAddDevSettingViewController(model);
    nav->pushViewController(step, false);
    nav->show();
    settle();
    return *step;
  }
  // Events can post work to the main queue and that work can raise new events, so the two are run
  // in turn. Three rounds is a fixed bound: a longer chain would not be finished on return.
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      platform::mainQueue()->drain();
    }
  }
  // Gives the first visible box under the navigation controller, or null when none is showing,
  // which the tests use to prove that no alert came.
  QMessageBox *visibleAlert() const {
    for (QMessageBox *box : nav->findChildren<QMessageBox *>())
      if (box->isVisible()) return box;
    return nullptr;
  }
  void closeAlerts() const {
    for (QMessageBox *box : nav->findChildren<QMessageBox *>()) box->deleteLater();
    settle();
  }
  // A title that no button carries presses nothing, so a wrong title shows up in the checks that
  // follow, not here.
  static void press(QMessageBox *box, const QString &title) {
    for (QAbstractButton *b : box->buttons())
      if (b->text() == title) b->click();
    settle();
  }
  // Rows run 0 device name, 1 network, 2 password, 3 registration code. The cell is looked up at
  // each call instead of being held.
  ZQWiFiAddDevSettingTableCell *row(int i) const { return step->settingView()->cellForRow(i); }
  // Types `text` into a row as the keyboard does.
  void type(int i, const QString &text) {
    // setText() would not emit textEdited, and the row's typing path hangs on that signal; del()
    // and insert() do emit it. Replacing a filled field therefore reports twice, first empty and
    // then with the new text.
    QLineEdit *field = row(i)->subLab();
    field->selectAll();
    field->del();
    field->insert(text);
    settle();
  }
  void pushNext() {
    auto *next = new ZQBaseViewController;
    next->setIdentifier("next");
    nav->pushViewController(next, false);
    settle();
  }
  QString top() const { return nav->topViewController()->identifier(); }

  ZQWifiSettingServices saved;
  // In these tests 2 brings no alert, while 0 and 1 both do.
  int status = 2;
  std::optional<std::string> ssid = std::string("Home");
  std::map<std::string, std::string> remembered{{"Home", "home-pass-1"}};
  std::vector<std::string> toasts;
  int settingsOpened = 0;
  std::shared_ptr<SettingStepPermissions> permissions;
  // Shared with the step, so a test can read what the step wrote without asking the screen.
  ZQWiFiAddDevModelRef model = std::make_shared<ZQWiFiAddDevModel>();
  ZQBaseNavigationController *nav = nullptr;
  ZQWiFiAddDevSettingViewController *step = nullptr;
};

// Twenty-five characters, the length the step accepts; the checks below refuse one fewer and one
// more.
const std::string kSettingCode = "A1B2C3D4E5F6G7H8J9K0LMNPQ";

}  // namespace

TEST_F(WifiSettingStepScreens, TheRowsShowTheFreshModelTheLoginGoesFromTheStack) {
  // A leftover code that opening the step has to clear, in the model as well as in the row.
  model->wifiDevActCode = "from an earlier run";
  auto &page = open();
  EXPECT_EQ(page.wifiNavHeader()->wifiNavTitle()->text(), "配置设备");
  ZQWiFiAddDevSettingView *view = page.settingView();
  EXPECT_EQ(view->mainRemindLab()->text(), "请将电脑尽量靠近设备");
  EXPECT_EQ(view->subRemindLab()->text(), "暂不支持5G Wi-Fi");
  EXPECT_EQ(view->findRegCodeBtn()->text(), "注册码在哪里？");
  const char *titles[] = {"设备名称", "Wi-Fi", "Wi-Fi密码", "注册码"};
  const char *values[] = {"我的摄像机", "Home", "home-pass-1", ""};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(row(i), nullptr) << i;
    EXPECT_EQ(row(i)->mainLab()->text(), titles[i]);
    EXPECT_EQ(row(i)->subLab()->text(), values[i]);
    EXPECT_TRUE(row(i)->isVisible());
  }
  EXPECT_EQ(view->wifiPwdCell(), row(2));
  EXPECT_EQ(row(2)->subLab()->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(row(2)->rightBtn()->isHidden());  // a filled-in password is not revealed
  EXPECT_EQ(model->wifiDevActCode, "");
  // The other rows are filled, so the empty code alone is what keeps the buttons off.
  EXPECT_FALSE(view->autoConnectButton()->isEnabled());
  EXPECT_FALSE(view->manuaConnectButton()->isEnabled());
  EXPECT_EQ(view->manuaConnectButton()->property("borderColor").toString(),
            ZQKitStyle::hex(ZQKitPalette::kFaint));
  // The bottom area lies over the content area's bottom.
  EXPECT_EQ(view->bottomViewsBgView()->parentWidget(), page.wifiContentView());
  EXPECT_EQ(view->bottomViewsBgView()->geometry().bottom() + 1, page.wifiContentView()->height());
  // The row height scales with the screen height in whole numbers: 44 * 812 is 35728, and dividing
  // by 667 gives 53. Dividing first would give 44.
  EXPECT_EQ(view->settingTable()->rectForRowAtIndexPath({0, 1}).height(), 44 * 812 / 667);
  EXPECT_EQ(visibleAlert(), nullptr);
  // The login is gone: back from here is the add menu.
  ASSERT_EQ(nav->viewControllers().size(), 2);
  EXPECT_EQ(nav->viewControllers()[0]->identifier(), "ZQAddDeviceTypeChooseViewController");
  // Typing the code turns the buttons on.
  type(3, QString::fromStdString(kSettingCode));
  EXPECT_EQ(model->wifiDevActCode, kSettingCode);
  EXPECT_TRUE(view->autoConnectButton()->isEnabled());
  EXPECT_TRUE(view->manuaConnectButton()->isEnabled());
  EXPECT_EQ(view->manuaConnectButton()->property("borderColor").toString(),
            ZQKitStyle::hex(ZQKitPalette::kAccent));
  // A network with a remembered password brings it; another clears it.
  remembered["Office"] = "office-pass";
  type(1, "Office");
  EXPECT_EQ(row(2)->subLab()->text(), "office-pass");
  // No password is remembered for this network, so the one brought by the previous name must not
  // stay behind. The buttons go off again although the code is still filled in.
  type(1, "Cafe");
  EXPECT_EQ(row(2)->subLab()->text(), "");
  EXPECT_EQ(model->wifiPwd, "");
  EXPECT_FALSE(view->autoConnectButton()->isEnabled());
}

TEST_F(WifiSettingStepScreens, OffWiFiEachAppearanceAndReturnAlertsTheForegroundRereads) {
  // A computer with a Wi-Fi interface, not joined to a network.
  const std::filesystem::path net =
      std::filesystem::temp_directory_path() / ("zq-net-" + std::to_string(getpid()));
  std::filesystem::create_directories(net / "wlan0/wireless");
  ZQWiFiSystemSettings::setNetClassFolder(net.string());
  // Set before opening, because the step reads the status as it appears.
  status = 1;
  open();
  QMessageBox *box = visibleAlert();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), ZQWiFiSystemSettings::kNotOnWiFiText);
  // The name service still answers "Home" here; the row stays empty because the status says the
  // computer is not on Wi-Fi.
  EXPECT_EQ(row(1)->subLab()->text(), "");
  press(box, "去设置");
  EXPECT_EQ(settingsOpened, 1);
  closeAlerts();
  // Back from the settings on another network: no alert, the rows again.
  status = 2;
  ssid = "Office";
  remembered["Office"] = "office-pass";
  platform::NotificationCenter::defaultCenter().post(
      platform::Application::kWillEnterForegroundNotification, nullptr);
  settle();
  EXPECT_EQ(visibleAlert(), nullptr);
  EXPECT_EQ(row(1)->subLab()->text(), "Office");
  EXPECT_EQ(row(2)->subLab()->text(), "office-pass");
  EXPECT_EQ(model->wifiSSID, "Office");
  // Off Wi-Fi again: the return alerts; "否" keeps the step.
  status = 0;
  platform::NotificationCenter::defaultCenter().post(
      platform::Application::kWillEnterForegroundNotification, nullptr);
  settle();
  ASSERT_NE(visibleAlert(), nullptr);
  press(visibleAlert(), "否");
  EXPECT_EQ(top(), "ZQWiFiAddDevSettingViewController");
  closeAlerts();
  // Covered by the next step, the step no longer listens.
  pushNext();
  platform::NotificationCenter::defaultCenter().post(
      platform::Application::kWillEnterForegroundNotification, nullptr);
  settle();
  EXPECT_EQ(visibleAlert(), nullptr);
  ZQWiFiSystemSettings::setNetClassFolder("");
  std::filesystem::remove_all(net);
}

TEST_F(WifiSettingStepScreens, AComputerWithoutWiFiIsToldSoAndWhatToDoInstead) {
  // A folder that does not exist, so no wireless interface can be found in it.
  ZQWiFiSystemSettings::setNetClassFolder("/proc/no-such-net-class");
  status = 1;
  open();
  QMessageBox *box = visibleAlert();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), ZQWiFiSystemSettings::kNoWiFiHardwareText);
  EXPECT_TRUE(box->text().contains("局域网搜索"));
  std::vector<QString> buttons;
  for (QAbstractButton *b : box->buttons()) buttons.push_back(b->text());
  // Comparing the whole list also proves that there is no second button.
  EXPECT_EQ(buttons, std::vector<QString>{"我知道了"}) << "no settings to go to";
  // Nothing on the step can go on: 我知道了 leads back to the add menu,
  // where the search and the address are.
  press(box, "我知道了");
  // The login has already left the stack, so going back one screen lands on the menu.
  EXPECT_EQ(top(), "ZQAddDeviceTypeChooseViewController");
  closeAlerts();
  ZQWiFiSystemSettings::setNetClassFolder("");
}

TEST_F(WifiSettingStepScreens, TheLocationIsAskedOnceFromVersion13) {
  auto &page = open();
  EXPECT_TRUE(page.hasCheckedLocationPermission);
  // How many reads one opening takes is left open; what counts is that coming back to the step
  // adds none.
  const int reads = permissions->locationReads;
  EXPECT_GT(reads, 0);
  pushNext();
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(top(), "ZQWiFiAddDevSettingViewController");
  EXPECT_EQ(permissions->locationReads, reads);
  // open() overwrites the pointer, so the old stack is deleted first. Setting it to null keeps
  // TearDown from deleting it twice if the test stops before the next stack is made.
  delete nav;
  nav = nullptr;
  // The version has to be in place before the step opens. 12.4.1 is below 13, so neither the flag
  // nor the read count may move.
  platform::DeviceIdentity::setSystemVersion("12.4.1");
  permissions->locationReads = 0;
  auto &older = open();
  EXPECT_FALSE(older.hasCheckedLocationPermission);
  EXPECT_EQ(permissions->locationReads, 0);
}

TEST_F(WifiSettingStepScreens, AScanFillsTheCodeRowAndTheModelByHandOpensTheKeyboard) {
  open();
  row(3)->onRightBtnClicked(row(3)->rightBtn());
  settle();
  EXPECT_EQ(permissions->cameraAsks, 1);
  auto *scanner = dynamic_cast<ZQScanQRCodeViewController *>(nav->topViewController());
  ASSERT_NE(scanner, nullptr);
  EXPECT_EQ(scanner->qrType, ZQScanQRCodeKind::RegisterCode);
  ASSERT_TRUE(scanner->getRegisterCodeBlock);
  // Calling the block plays the part of a code read by the camera. It does not close the scanner,
  // so the test pops it.
  scanner->getRegisterCodeBlock(kSettingCode);
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(model->wifiDevActCode, kSettingCode);
  EXPECT_EQ(row(3)->subLab()->text(), QString::fromStdString(kSettingCode));
  EXPECT_TRUE(step->settingView()->autoConnectButton()->isEnabled());

  // The scanner's "type it by hand": the code row takes the keyboard.
  row(3)->onRightBtnClicked(row(3)->rightBtn());
  settle();
  scanner = dynamic_cast<ZQScanQRCodeViewController *>(nav->topViewController());
  ASSERT_NE(scanner, nullptr);
  // Blanks alone are the scanner's sign for typing by hand: the code already in the model stays,
  // and the focus moves to the row's field.
  scanner->getRegisterCodeBlock("  ");
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(model->wifiDevActCode, kSettingCode);
  EXPECT_EQ(QApplication::focusWidget(), row(3)->subLab());

  // No camera permission: no scanner.
  permissions->camera = false;
  row(3)->onRightBtnClicked(row(3)->rightBtn());
  settle();
  EXPECT_EQ(top(), "ZQWiFiAddDevSettingViewController");
}

TEST_F(WifiSettingStepScreens, TheChecksThenTheWaysOnByIdentifierThePasswordRemembered) {
  // The automatic button leads to the same screen in both connect modes and sets addDevMode to 0.
  // The other button sets it to 1, and there the connect mode picks the screen: 0 the access
  // point, 1 the QR code.
  struct Case {
    int64_t connectMode;
    bool automatic;
    const char *next;
    int64_t addDevMode;
  } cases[] = {
      {0, true, "ZQWiFiAddDevConnectAPViewController", 0},
      {1, true, "ZQWiFiAddDevConnectAPViewController", 0},
      {0, false, "ZQWiFiAddDevConnectAPViewController", 1},
      {1, false, "ZQWiFiAddDevQRCodeViewController", 1},
  };
  // The next steps as plain step screens: only how they are reached counts.
  for (const char *id : {"ZQWiFiAddDevConnectAPViewController", "ZQWiFiAddDevQRCodeViewController"})
    platform::ui::ScreenRegistry::add(id, [id] {
      // Made without a model, so the one found on it later must have been handed over by the step.
      auto *next = new ZQWiFiAddDevBaseViewController(nullptr);
      next->setIdentifier(id);
      return next;
    });
  for (const Case &c : cases) {
    SCOPED_TRACE(c.next);
    // Each case gets a new stack, model and set of passwords, so nothing stored by the one before
    // can make it pass.
    delete nav;
    nav = nullptr;
    toasts.clear();
    remembered = {{"Home", "home-pass-1"}};
    model = std::make_shared<ZQWiFiAddDevModel>();
    model->addDevConnectMode = c.connectMode;
    // Neither 0 nor 1, so a refused press that changed the mode would show.
    model->addDevMode = 7;
    open();
    ZQWiFiAddDevSettingView *view = step->settingView();
    QPushButton *button = c.automatic ? view->autoConnectButton() : view->manuaConnectButton();
    // A 7-character password, then a 24-character code: refused, no step.
    type(2, "1234567");
    // At the first press both fields are wrong and one message comes, the password's, so that
    // check runs first. The second press has 8 characters and a 24-character code, the third a
    // 26-character code; both get the code's message.
    type(3, QString::fromStdString(kSettingCode.substr(0, 24)));
    button->click();
    settle();
    type(2, "12345678");
    button->click();
    settle();
    type(3, QString::fromStdString(kSettingCode + "X"));
    button->click();
    settle();
    EXPECT_EQ(toasts, (std::vector<std::string>{"密码不能少于8位字符", "请输入有效的注册码",
                                                "请输入有效的注册码"}));
    EXPECT_EQ(top(), "ZQWiFiAddDevSettingViewController");
    EXPECT_EQ(model->addDevMode, 7);
    // The second and third presses had an acceptable password, yet it is not stored until the code
    // passes too.
    EXPECT_EQ(remembered["Home"], "home-pass-1");
    type(3, QString::fromStdString(kSettingCode));
    button->click();
    settle();
    EXPECT_EQ(top(), c.next);
    auto *next = dynamic_cast<ZQWiFiAddDevBaseViewController *>(nav->topViewController());
    ASSERT_NE(next, nullptr);
    // Compares pointers: the next screen shares the step's model and does not work on a copy.
    EXPECT_EQ(next->addDevModel, model);
    EXPECT_EQ(model->addDevMode, c.addDevMode);
    EXPECT_EQ(remembered["Home"], "12345678");
  }
}

TEST_F(WifiSettingStepScreens, TheFindCodeHelpAndTheNetworkArrow) {
  open();
  step->settingView()->findRegCodeBtn()->click();
  settle();
  ASSERT_NE(step->presentedViewController(), nullptr);
  // The help is presented over the step and not pushed, so the stack's top would not show it.
  EXPECT_EQ(step->presentedViewController()->identifier(), "ZQWiFiAddDevFindActcodeViewController");
  step->dismissViewControllerAnimated(false);
  settle();
  row(1)->onRightBtnClicked(row(1)->rightBtn());
  // The arrow opens the settings directly, with no alert in between.
  EXPECT_EQ(settingsOpened, 1);
}

TEST_F(WifiSettingStepScreens, TheCloudLoginGoesOnWithThisStepAndItsModel) {
  // A hook that is not set ends the test here, before the call below relies on it.
  ASSERT_TRUE(ZQCloudLoginViewController::services().makeWiFiSetting);
  auto handed = std::make_shared<ZQWiFiAddDevModel>();
  // This screen never joins a stack, so the test owns it and frees it.
  std::unique_ptr<platform::ui::ViewController> screen(
      ZQCloudLoginViewController::services().makeWiFiSetting(handed));
  auto *settings = dynamic_cast<ZQWiFiAddDevSettingViewController *>(screen.get());
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->addDevModel, handed);
}

TEST_F(WifiSettingStepScreens, LandscapePutsTheButtonsSideBySide) {
  auto &page = open({812, 375});
  ZQWiFiAddDevSettingView *view = page.settingView();
  const QRect a = view->autoConnectButton()->geometry();
  const QRect m = view->manuaConnectButton()->geometry();
  // Equal tops with the first button ending before the second begins means one row; in it the
  // notice comes below the buttons.
  EXPECT_EQ(a.top(), m.top());
  EXPECT_LT(a.right(), m.left());
  EXPECT_GT(view->autoConnectNoticeLab()->geometry().top(), a.bottom());
  // A row's own position is relative to its parent, so it is mapped to the table's background
  // before the inset is compared.
  EXPECT_EQ(row(0)->mapTo(view->settingTableBgView(), QPoint(0, 0)).x(), 44);
}
