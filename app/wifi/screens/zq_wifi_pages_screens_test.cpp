// The add-type, Wi-Fi settings and troubleshooting pages offscreen: their
// widgets read back after taps, typing and turns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMessageBox>
#include <QTest>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_choose_add_type_view_controller.h"
#include "app/wifi/screens/zq_wifi_question_view_controller.h"
#include "app/wifi/screens/zq_wifi_setting_view_controller.h"
#include "app/wifi/zq_wifi_system_settings.h"
#include "platform/foundation/application.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/fonts.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// Runs the pages on services that answer from the fields below. The lambdas read those fields at
// each call, so a test can log in, join another network or forget a password while its page is
// open.
class WifiPagesScreens : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerWifiScreens();
    // services() hands out the shared object itself, so copies are taken before it is changed and
    // written back in TearDown.
    savedType = ZQWiFiChooseAddTypeViewController::services();
    savedSetting = ZQWifiSettingViewController::services();
    ZQWiFiChooseAddTypeViewController::services().isLogin = [this] { return loggedIn; };
    auto &s = ZQWifiSettingViewController::services();
    s.networkStatus = [this] { return status; };
    s.wifiName = [this] { return ssid; };
    // A network that was never stored gives nullopt, which is not the same as a stored empty
    // password.
    s.rememberedPassword = [this](const std::string &n) -> std::optional<std::string> {
      auto it = remembered.find(n);
      if (it == remembered.end()) return std::nullopt;
      return it->second;
    };
    // Writes to the same map that the lookup reads, so a test sees there what the page has stored.
    s.rememberPassword = [this](const std::string &n, const std::string &p) { remembered[n] = p; };
  }
  void TearDown() override {
    // Deletes the pages while the fakes they call are still in place. A test that deletes the
    // stack itself sets `nav` to null, which makes this a no-op.
    delete nav;
    // Lets work that is still queued run before the real services come back and the fixture goes.
    platform::mainQueue()->drain();
    ZQWiFiChooseAddTypeViewController::services() = savedType;
    ZQWifiSettingViewController::services() = savedSetting;
    BaseScreensTest::TearDown();
  }

  // A stack of a stand-in add-device menu, `below` and the page.
  template <typename Page>
  Page &open(Page *page, QSize size = {375, 812}, QSize mode = {1125, 2436},
             const char *below = nullptr) {
    // The metrics are set before the page is pushed, so its first layout is made for this screen.
    // The defaults are a tall phone of 375 by 812 points at three pixels a point.
    ScreenMetrics::setModePixelSize(mode);
    ScreenMetrics::setStatusBarOrientation(
        size.width() > size.height() ? Orientation::LandscapeRight : Orientation::Portrait);
    // Overwrites `nav` without deleting the old stack; a test that opens a second page has to
    // delete the first stack and clear the pointer before.
    nav = new ZQBaseNavigationController;
    nav->resize(size);
    auto *menu = new ZQBaseViewController;
    menu->setIdentifier("ZQAddDeviceTypeChooseViewController");
    nav->pushViewController(menu, false);
    // Puts one more screen between the menu and the page, for tests of what the page finds beneath
    // it.
    if (below) {
      auto *other = new ZQBaseViewController;
      other->setIdentifier(below);
      nav->pushViewController(other, false);
    }
    nav->pushViewController(page, false);
    nav->show();
    // Lets the show and the first layout happen, so that the caller can read sizes at once.
    QApplication::processEvents();
    return *page;
  }
  void turn(QSize size) {
    // Orientation first, then the size, so the layout that follows the resize reads the new
    // orientation. The mode set by open() stays as it is.
    ScreenMetrics::setStatusBarOrientation(
        size.width() > size.height() ? Orientation::LandscapeRight : Orientation::Portrait);
    nav->resize(size);
    QApplication::processEvents();
  }
  QString topIdentifier() const { return nav->topViewController()->identifier(); }
  QMessageBox *alert() const {
    // The latest alert shown over the stack, or null when there is none.
    const auto shown = ZQAlertController::shownIn(nav);
    return shown.isEmpty() ? nullptr : shown.last();
  }
  void press(QMessageBox *box, const QString &title) {
    // The box must not be null; tests check it first where an alert might be missing. A title that
    // matches no button is reported as a failure of the test.
    for (QAbstractButton *b : box->buttons())
      if (b->text() == title) {
        b->click();
        // Lets what the click set off, such as the next page, finish before the test reads on.
        QApplication::processEvents();
        return;
      }
    FAIL() << "no button " << title.toStdString();
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    // Leaves out the presenter's other calls, so an empty result means no toast was shown, not
    // that nothing was.
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  static ZQWiFiAddInfo record(int64_t mode) {
    auto info = std::make_shared<ZQWiFiAddInfoBean>();
    // The mode decides the check text of the add-type page and the page that follows the settings:
    // 0 goes to the QR code, 1 to the access-point page.
    info->wifiDevAddMode = mode;
    return info;
  }

  // Owned by the fixture, together with the pages on it.
  ZQBaseNavigationController *nav = nullptr;
  bool loggedIn = false;
  // With 2 the settings page takes the network's name from `ssid`; with 0 it raises its alert
  // about Wi-Fi.
  int status = 2;
  std::optional<std::string> ssid = std::string("Home");
  std::map<std::string, std::string> remembered;
  ZQWiFiChooseAddTypeViewController::Services savedType;
  ZQWifiSettingServices savedSetting;
};

// ------------------------------------------------------------ add type

TEST_F(WifiPagesScreens, AddTypeButtonsWaitForTheConfirmation) {
  auto *page = new ZQWiFiChooseAddTypeViewController;
  // The record goes in before open(), because the texts read below depend on its mode.
  page->wifiAddInfo = record(1);
  open(page);
  EXPECT_EQ(page->checkLabel->text().toStdString(), "相机处于等待连接状态");
  // Neither type can be chosen until the person confirms the camera's state.
  EXPECT_FALSE(page->cloudDeviceButton->isEnabled());
  EXPECT_FALSE(page->localDeviceButton->isEnabled());
  QTest::mouseClick(page->checkButton, Qt::LeftButton);
  // The picture button keeps its state in a "selected" property, not in Qt's checked state.
  EXPECT_TRUE(page->checkButton->property("selected").toBool());
  EXPECT_TRUE(page->cloudDeviceButton->isEnabled());
  EXPECT_TRUE(page->localDeviceButton->isEnabled());
  // The confirmation can be taken back, and both buttons follow it.
  QTest::mouseClick(page->checkButton, Qt::LeftButton);
  EXPECT_FALSE(page->cloudDeviceButton->isEnabled());
  EXPECT_FALSE(page->localDeviceButton->isEnabled());
  EXPECT_EQ(page->cloudDeviceButton->size(), QSize(230, 40));
}

// The notice's bold title in the app's face, as the texts under it: a face
// of its own, absent from the desktop, left its Chinese to the fallback.
TEST_F(WifiPagesScreens, AddTypeTitleIsTheAppsFaceInBold) {
  // The application font is shared by the whole process, so it is kept here and put back at the
  // end.
  const QFont before = QApplication::font();
  platform::ui::applyAppFonts();
  auto *page = new ZQWiFiChooseAddTypeViewController;
  page->wifiAddInfo = record(1);
  open(page);
  // QFontInfo tells which font is really used, not which was asked for, so a family that is not
  // installed would show up here.
  const QFontInfo title(page->devAddTypeTitle->font());
  EXPECT_EQ(title.family().toStdString(), QFontInfo(QApplication::font()).family().toStdString());
  EXPECT_TRUE(title.bold());
  // The page goes before the font is changed back; the pointer is cleared so that TearDown does
  // not delete it twice.
  delete nav;
  nav = nullptr;
  QApplication::setFont(before);
}

TEST_F(WifiPagesScreens, AddTypeCheckTextForTheQrMode) {
  // Mode 7 shows that the QR text also serves a mode other than 0; the access-point text was seen
  // with mode 1.
  for (int64_t mode : {0, 7}) {
    auto *page = new ZQWiFiChooseAddTypeViewController;
    page->wifiAddInfo = record(mode);
    open(page);
    EXPECT_EQ(page->checkLabel->text().toStdString(), "相机处于等待扫描二维码状态") << mode;
    delete nav;
    nav = nullptr;
  }
}

TEST_F(WifiPagesScreens, AddTypeCloudLoggedOutAsksThenLocalOpensTheSettings) {
  auto *page = new ZQWiFiChooseAddTypeViewController;
  page->wifiAddInfo = record(1);
  open(page);
  // Ticks the confirmation through the handler, as a disabled cloud button would ignore the click
  // that follows.
  page->checkButtonClick();
  QTest::mouseClick(page->cloudDeviceButton, Qt::LeftButton);
  QMessageBox *box = alert();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text().toStdString(), "添加设备需要登录云账号\n是否去登录？");
  // One button to cancel and one to log in.
  EXPECT_EQ(box->buttons().size(), 2);
  press(box, "取消");
  // The choice is written to the record before the login question, so cancelling leaves 1 there
  // although no page was opened. The local button then overwrites it with 0.
  EXPECT_EQ(page->wifiAddInfo->wifiDevAddType, 1);
  EXPECT_EQ(topIdentifier(), "ZQWiFiChooseAddTypeViewController");
  // A local add does not ask for a login: `loggedIn` is still false and the settings open
  // directly.
  QTest::mouseClick(page->localDeviceButton, Qt::LeftButton);
  EXPECT_EQ(page->wifiAddInfo->wifiDevAddType, 0);
  ASSERT_EQ(topIdentifier(), "ZQWifiSettingViewController");
  auto *settings = dynamic_cast<ZQWifiSettingViewController *>(nav->topViewController());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->wifiAddInfo, page->wifiAddInfo);  // the same record
}

TEST_F(WifiPagesScreens, AddTypeLoginGoesToTheLoginScreenLoggedInStraightOn) {
  auto *page = new ZQWiFiChooseAddTypeViewController;
  page->wifiAddInfo = record(1);
  open(page);
  page->checkButtonClick();
  page->cloudDeviceButtonClick();
  press(alert(), "去登录");
  ASSERT_EQ(topIdentifier(), "CloudLoginViewController");
  // Null unless the top screen was opened with this kind of input, hence the ASSERT before it is
  // used.
  const ZQCloudLoginInput *login = zqInputOf<ZQCloudLoginInput>(nav->topViewController());
  ASSERT_TRUE(login);
  EXPECT_EQ(static_cast<uint64_t>(login->origin), 10u);
  // The login screen gets the very same record, not a copy, so the choices made so far go along
  // with it.
  EXPECT_EQ(login->wifiAddInfo, page->wifiAddInfo);
  nav->popViewControllerAnimated(false);
  // The page asks for the login state at each click and does not keep the first answer.
  loggedIn = true;
  page->cloudDeviceButtonClick();
  // Logged in, the same click goes on without a question.
  EXPECT_FALSE(alert());
  EXPECT_EQ(topIdentifier(), "ZQWifiSettingViewController");
  EXPECT_EQ(page->wifiAddInfo->wifiDevAddType, 1);
}

TEST_F(WifiPagesScreens, AddTypeHelpAlertsAndTroubleshooting) {
  auto *page = new ZQWiFiChooseAddTypeViewController;
  page->wifiAddInfo = record(0);
  open(page);
  const struct {
    QPushButton *icon;
    const char *title, *message;
  } helps[] = {
      {page->cloudDeviceDescription, "什么是云设备？", "添加为云设备后，您可远程使用该设备"},
      {page->localDeviceDescription, "什么是本地设备？",
       "添加为本地设备后，您可在局域网内使用该设备"}};
  for (const auto &h : helps) {
    // The help icons work although the confirmation has not been ticked yet.
    QTest::mouseClick(h.icon, Qt::LeftButton);
    QMessageBox *box = alert();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle().toStdString(), h.title);
    EXPECT_EQ(box->text().toStdString(), h.message);
    // A single button: the help only informs and offers no choice.
    ASSERT_EQ(box->buttons().size(), 1);
    press(box, "我知道了");
    // Carries out deletions that are still pending, so a closed box does not linger until the next
    // round asks for its alert.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  page->checkButtonClick();
  QTest::mouseClick(page->exceptionButton, Qt::LeftButton);
  auto *question = dynamic_cast<ZQWifiQuestionViewController *>(page->presentedViewController());
  ASSERT_TRUE(question);
  EXPECT_EQ(question->questionViewType(), 0u);
  EXPECT_EQ(topIdentifier(), "ZQWiFiChooseAddTypeViewController");  // presented, not pushed
  // The recover button closes the answers and leads back to the page beneath, whose confirmation
  // is still ticked.
  QTest::mouseClick(question->recoverButton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(page->presentedViewController());
  EXPECT_TRUE(page->cloudDeviceButton->isEnabled());
}

TEST_F(WifiPagesScreens, AddTypeTurnsAndCloses) {
  auto *page = new ZQWiFiChooseAddTypeViewController;
  page->wifiAddInfo = record(1);
  // A tablet of 768 by 1024 points at two pixels a point.
  open(page, {768, 1024}, {1536, 2048});
  EXPECT_EQ(page->bottomView->height(), 345);
  EXPECT_EQ(page->navigationBar()->barHeight(), 64);
  page->checkButtonClick();
  turn({1024, 768});
  EXPECT_TRUE(page->isLandSpace);
  // In landscape the bottom area shrinks from 345 to 162, which works because the two buttons
  // share one row, as their equal y shows.
  EXPECT_EQ(page->bottomView->height(), 162);
  EXPECT_EQ(page->cloudDeviceButton->y(), page->localDeviceButton->y());
  EXPECT_TRUE(page->localDeviceButton->isEnabled());  // kept across the turn
  EXPECT_EQ(page->localDeviceButton->size(), QSize(230, 40));
  // open() is about to replace the pointer, so the tablet's stack is deleted first.
  delete nav;
  nav = nullptr;
  // On a notched phone in landscape the bar's buttons move in by 44.
  auto *notched = new ZQWiFiChooseAddTypeViewController;
  notched->wifiAddInfo = record(1);
  open(notched, {812, 375});
  EXPECT_EQ(notched->navigationBar()->leftInset(), 44);
  EXPECT_EQ(notched->navigationBar()->rightInset(), 44);
  notched->closeButton->click();
  // Close stops at the menu itself, not at the screen below it.
  EXPECT_EQ(topIdentifier(), "ZQAddDeviceTypeChooseViewController");
}

// ------------------------------------------------------------ settings

TEST_F(WifiPagesScreens, SettingsFillsARememberedPasswordItCannotReveal) {
  // Stored before the page opens, since the page looks the password up while it fills its fields.
  remembered["Home"] = "remembered-pass";
  auto *page = new ZQWifiSettingViewController;
  page->wifiAddInfo = record(1);
  open(page);
  EXPECT_EQ(page->deviceNameTextField->text().toStdString(), "我的摄像机");
  EXPECT_EQ(page->wifiNameTextField->text(), "Home");
  EXPECT_EQ(page->wifiPasswordTextField->text(), "remembered-pass");
  EXPECT_EQ(page->wifiPasswordTextField->echoMode(), QLineEdit::Password);
  // The person did not type this password here, so there is no button to reveal it.
  EXPECT_FALSE(page->securityButton->isVisibleTo(page));
  EXPECT_TRUE(page->nextButton->isEnabled());
  page->wifiPasswordTextField->setFocus();
  QTest::keyClick(page->wifiPasswordTextField, Qt::Key_Z);
  EXPECT_EQ(page->wifiPasswordTextField->text(), "z");  // the remembered text went whole
  // What stands in the field is now the person's own typing, so it may be revealed.
  EXPECT_TRUE(page->securityButton->isVisibleTo(page));
  QTest::mouseClick(page->securityButton, Qt::LeftButton);
  // The same button switches the field to plain text and marks itself as selected.
  EXPECT_EQ(page->wifiPasswordTextField->echoMode(), QLineEdit::Normal);
  EXPECT_TRUE(page->securityButton->property("selected").toBool());
}

TEST_F(WifiPagesScreens, SettingsNetworkEditsSwapThePasswordAndTypingStopsAtTheLimit) {
  remembered["Home"] = "home-password";
  remembered["Office"] = "office-password";
  auto *page = new ZQWifiSettingViewController;
  page->wifiAddInfo = record(0);
  open(page);
  // setText() fires the field's change signal as typing does, and the page looks up the password
  // for the new name.
  page->wifiNameTextField->setText("Office");
  EXPECT_EQ(page->wifiPasswordTextField->text(), "office-password");
  // No password is stored for this name. The field must be emptied, or the one for "Office" would
  // be sent to another network.
  page->wifiNameTextField->setText("Cafe");
  EXPECT_EQ(page->wifiPasswordTextField->text(), "");
  EXPECT_TRUE(page->securityButton->isVisibleTo(page));
  // Without a network name there is nothing to connect to, and the next button is disabled.
  page->wifiNameTextField->clear();
  EXPECT_FALSE(page->nextButton->isEnabled());
  page->wifiNameTextField->setFocus();
  // Forty characters against a limit of 32: the paste is cut to fit rather than refused as a
  // whole.
  QApplication::clipboard()->setText(QString(40, 'a'));
  QTest::keySequence(page->wifiNameTextField, QKeySequence::Paste);
  EXPECT_EQ(page->wifiNameTextField->text(), QString(32, 'a'));
  // At the limit a further key changes nothing; the text keeps its 32 characters.
  QTest::keyClick(page->wifiNameTextField, Qt::Key_B);
  EXPECT_EQ(page->wifiNameTextField->text(), QString(32, 'a'));
  EXPECT_TRUE(page->nextButton->isEnabled());
}

TEST_F(WifiPagesScreens, SettingsNextChecksStoresAndOpensByMode) {
  // Seven characters are refused and eight accepted. An empty password passes as well, so the
  // minimum does not apply to a network without one. Mode 3 passes the checks but has no page to
  // open.
  struct Case {
    int64_t mode;
    const char *password;
    const char *opened;  // null: stays
  } cases[] = {{1, "1234567", nullptr},
               {1, "12345678", "ZQWifiConnectApModelViewController"},
               {0, "", "ZQWifiQRCodeViewController"},
               {3, "12345678", nullptr}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " '" << c.password << "'");
    // The passwords and the log of toasts would otherwise carry over from one case to the next.
    remembered.clear();
    presenter->clear();
    auto *page = new ZQWifiSettingViewController;
    page->wifiAddInfo = record(c.mode);
    open(page);
    page->wifiPasswordTextField->setText(c.password);
    QTest::mouseClick(page->nextButton, Qt::LeftButton);
    // The refusal hangs on the password alone here, not on the mode.
    const bool refused = std::string(c.password) == "1234567";
    EXPECT_EQ(toasts(), refused ? std::vector<std::string>{"密码不能少于8位字符"}
                                : std::vector<std::string>{});
    // An accepted password is remembered even when no page opens, as in mode 3; a refused one is
    // not stored.
    EXPECT_EQ(remembered.count("Home"), refused ? 0u : 1u);
    if (!refused) {
      // The fields are copied into the record before the next page opens, because that page works
      // from the record.
      EXPECT_EQ(page->wifiAddInfo->wifiName, "Home");
      EXPECT_EQ(page->wifiAddInfo->wifiPassword, c.password);
      EXPECT_EQ(page->wifiAddInfo->deviceName, "我的摄像机");
    }
    EXPECT_EQ(topIdentifier().toStdString(), c.opened ? c.opened : "ZQWifiSettingViewController");
    if (c.opened) {
      // The next page receives the record through its typed input, and it must be the same object.
      const auto *handed = zqInputOf<ZQWifiSetUpPageInput>(nav->topViewController());
      ASSERT_TRUE(handed);
      EXPECT_EQ(handed->wifiAddInfo, page->wifiAddInfo);
    }
    delete nav;
    nav = nullptr;
  }
}

TEST_F(WifiPagesScreens, WithoutWiFiHardwareTheAlertLeadsBackToTheAddMenu) {
  // Nothing on the page can go on without a Wi-Fi interface: 我知道了 goes
  // to the add menu, where the search and the address are.
  ZQWiFiSystemSettings::setNetClassFolder("/proc/no-such-net-class");
  // Status 0 together with a folder that does not exist: the page is neither on Wi-Fi nor able to
  // join one.
  status = 0;
  auto *page = new ZQWifiSettingViewController;
  page->wifiAddInfo = record(1);
  // The add-type page lies between the menu and the settings, so a pop of a single screen would
  // end on the wrong one.
  open(page, {375, 812}, {1125, 2436}, "ZQWiFiChooseAddTypeViewController");
  QMessageBox *box = alert();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text().toStdString(), ZQWiFiSystemSettings::kNoWiFiHardwareText);
  press(box, "我知道了");
  // Two screens are dropped at once, the settings and the add-type page.
  EXPECT_EQ(topIdentifier(), "ZQAddDeviceTypeChooseViewController");
  ZQWiFiSystemSettings::setNetClassFolder("");
}

TEST_F(WifiPagesScreens, SettingsAlertsOffWiFiAndRereadsOnForeground) {
  // A computer with a Wi-Fi interface, not joined to a network: the page
  // stays for the person to join one.
  const std::filesystem::path net =
      std::filesystem::temp_directory_path() / ("zq-pages-net-" + std::to_string(getpid()));
  // An interface folder with a "wireless" entry stands for a Wi-Fi interface; this is what
  // separates the case from the one without hardware.
  std::filesystem::create_directories(net / "wlan0/wireless");
  ZQWiFiSystemSettings::setNetClassFolder(net.string());
  status = 0;
  auto *page = new ZQWifiSettingViewController;
  page->wifiAddInfo = record(1);
  open(page);
  QMessageBox *box = alert();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text().toStdString(), ZQWiFiSystemSettings::kNotOnWiFiText);
  press(box, "我知道了");
  // The same button as in the case without hardware, but here it just closes the alert.
  EXPECT_EQ(topIdentifier(), "ZQWifiSettingViewController");
  EXPECT_EQ(page->wifiNameTextField->text(), "");
  // Changing the fakes tells the page nothing; it reads the network again when the notification
  // below arrives.
  status = 2;
  ssid = "Joined-Later";
  remembered["Joined-Later"] = "later-password";
  // Stands for the person coming back from the system's settings after joining a network.
  platform::NotificationCenter::defaultCenter().post(
      platform::Application::kWillEnterForegroundNotification);
  EXPECT_EQ(page->wifiNameTextField->text(), "Joined-Later");
  EXPECT_EQ(page->wifiPasswordTextField->text(), "later-password");
  ZQWiFiSystemSettings::setNetClassFolder("");
  std::filesystem::remove_all(net);
}

TEST_F(WifiPagesScreens, SettingsConstantsDropsTheLoginScreenAndGoesBack) {
  auto *page = new ZQWifiSettingViewController;
  page->wifiAddInfo = record(1);
  open(page, {812, 375}, {1125, 2436}, "CloudLoginViewController");
  // The login screen was beneath the page when it opened and has been taken out, so going back
  // cannot land on a login that is already done.
  for (auto *screen : nav->viewControllers())
    EXPECT_NE(screen->identifier(), "CloudLoginViewController");
  EXPECT_TRUE(page->isLandSpace);
  EXPECT_EQ(page->navigationBar()->barHeight(), 64);
  // The notch's inset applies in landscape; after the turn to portrait the view starts at 0 again.
  EXPECT_EQ(page->wifiNameView->x(), 44);
  EXPECT_EQ(page->bottomView->height(), 55);
  // QRect::bottom() is y + height - 1, hence the extra 1: in an area 55 high the button leaves a
  // gap of 10 below it.
  EXPECT_EQ(page->bottomView->height() - page->nextButton->geometry().bottom() - 1, 10);
  turn({375, 812});
  EXPECT_FALSE(page->isLandSpace);
  EXPECT_EQ(page->navigationBar()->barHeight(), 88);
  EXPECT_EQ(page->wifiNameView->x(), 0);
  EXPECT_EQ(page->bottomView->height(), 140);
  EXPECT_EQ(page->constants.nextButtonBottom, 60);
  // Back goes to the add-type page; with none in the stack nothing happens.
  page->onBackVCButtonClick();
  // This stack has no add-type page, so back found no target and left the page where it was.
  EXPECT_EQ(topIdentifier(), "ZQWifiSettingViewController");
  page->onCloseButtonClick();
  EXPECT_EQ(topIdentifier(), "ZQAddDeviceTypeChooseViewController");
}

TEST_F(WifiPagesScreens, SettingsOpensTheNetworkSettingsThroughTheSeam) {
  int opened = 0;
  // The opener replaces the desktop's own and returns whether the settings were opened. It holds a
  // reference to a local, so it is taken out before the test ends.
  ZQWiFiSystemSettings::setOpener([&] {
    ++opened;
    return true;
  });
  auto *page = new ZQWifiSettingViewController;
  page->wifiAddInfo = record(1);
  open(page);
  QTest::mouseClick(page->gotoSettingButton, Qt::LeftButton);
  EXPECT_EQ(opened, 1);
  // An opener that reports success leaves nothing for the page to say.
  EXPECT_TRUE(toasts().empty());
  // A desktop without network settings to open: the button says what to do.
  ZQWiFiSystemSettings::setOpener([&] {
    ++opened;
    return false;
  });
  QTest::mouseClick(page->gotoSettingButton, Qt::LeftButton);
  EXPECT_EQ(opened, 2);
  // The opener was tried again and returned false, and this time the page explains it in a toast.
  EXPECT_EQ(toasts(), std::vector<std::string>{ZQWiFiSystemSettings::kNotOpenedText});
  ZQWiFiSystemSettings::setOpener(nullptr);
  // Off screen the page no longer follows the return to the foreground.
  auto *over = new ZQBaseViewController;
  // The page is covered but still in the stack and alive, so it could react if it went on
  // listening.
  nav->pushViewController(over, false);
  QApplication::processEvents();
  ssid = "Elsewhere";
  platform::NotificationCenter::defaultCenter().post(
      platform::Application::kWillEnterForegroundNotification);
  // The name stays as it was: a page that is not showing must not change its fields behind the
  // screen above it.
  EXPECT_EQ(page->wifiNameTextField->text(), "Home");
}

// ------------------------------------------------------------ troubleshooting

TEST_F(WifiPagesScreens, QuestionTextAndButtonByType) {
  // Of these types, 0 is the one with a recover button; the others have just the text.
  const struct {
    uint64_t type;
    QString text;
    bool button;
  } cases[] = {{0, ZQWifiQuestionViewController::devAbnormalAnwser(), true},
               {1, ZQWifiQuestionViewController::unfindWiFiAnwser(), false},
               {2, ZQWifiQuestionViewController::scanFailedAnwser(), false},
               {7, ZQWifiQuestionViewController::autoAddFailedAnwser(), false}};
  // Three line breaks make four lines.
  EXPECT_EQ(ZQWifiQuestionViewController::unfindWiFiAnwser().count('\n'), 3);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    auto *page = new ZQWifiQuestionViewController;
    // The type is given before the page opens, since the text and the button depend on it.
    page->openWith(ZQWifiQuestionInput{static_cast<ZQWifiQuestion>(c.type)});
    open(page);
    EXPECT_EQ(page->questionAnwserView->toPlainText(), c.text);
    EXPECT_TRUE(page->questionAnwserView->isReadOnly());
    EXPECT_EQ(page->recoverButton->isVisibleTo(page), c.button);
    // bottom() + 1 is the first row below the text, so the text ends exactly where the button
    // begins, and keeps that edge even for the types that hide the button.
    EXPECT_EQ(page->questionAnwserView->geometry().bottom() + 1, page->recoverButton->y());
    // The distance grows with the height: 812 / 667 is about 1.217, so 75 becomes about 91.3, and
    // with the 34 added the gap is about 125.3. The tolerance of 1 takes in the rounding to whole
    // pixels.
    const double v = 812 / 667.0;
    EXPECT_NEAR(812 - (page->recoverButton->geometry().bottom() + 1), 75 * v + 34, 1);
    delete nav;
    nav = nullptr;
  }
}

TEST_F(WifiPagesScreens, QuestionOnASmallPhoneAndTurned) {
  auto *page = new ZQWifiQuestionViewController;
  open(page, {375, 667}, {750, 1334});
  EXPECT_EQ(page->recoverButton->size(), QSize(230, 44));
  // At a height of 667 the factor is 1 and nothing is added, which leaves the plain 75.
  EXPECT_EQ(667 - (page->recoverButton->geometry().bottom() + 1), 75);
  turn({667, 375});
  EXPECT_TRUE(page->isLandSpace);
  // Landscape does not scale the gap: it is 10, where 75 * 375 / 667 would give about 42.
  EXPECT_EQ(375 - (page->recoverButton->geometry().bottom() + 1), 10);
}

}  // namespace
