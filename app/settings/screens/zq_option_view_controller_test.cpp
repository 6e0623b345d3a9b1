// The settings screen in its own stack over a scratch settings file: the
// values shown with nothing stored and after bad values, the choice list it
// opens and what a choice stores, the lock row's gate, the launch-search
// switch through the real launch search and its prompt, the two login
// alerts, and the temperature unit screen.
#include "app/settings/screens/zq_option_view_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "app/account/zq_scan_qrcode_record.h"
#include "app/devices/screens/zq_launch_search_prompt.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/kit/screens/zq_base_select_view_controller.h"
#include "app/kit/screens/zq_base_switch.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/settings/screens/zq_temperature_unit_view_controller.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/registry.h"
#include "platform/ui/side_menu_container.h"
#include "app/settings/screens/settings_screens.h"

namespace {

// The Wi-Fi configuration screen as far as this screen sees it: a bar whose
// title it sets.
class OptionWiFiStandIn : public ZQBaseViewController {
 protected:
  // The Wi-Fi test reads navigationTitleLabel of the opened screen, and installing the bar is what
  // provides it.
  void initViews() override { installNavigationBar(); }
};

// The camera permission, answered at once.
struct OptionCameraAnswer : ZQPermissionSystem {
  // Starts as a refusal; the Wi-Fi test flips it between two presses to take both branches with
  // the same object.
  bool granted = false;
  // Calls back inside the request itself, so no test has to wait for a permission prompt.
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override { answer(granted); }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    answer(0);
  }
  int locationAuthorizationStatus() override { return 0; }
  int locationAccuracyAuthorization() override { return 0; }
  void openApplicationSettings() override {}
};

// Gives each test a fresh scratch settings file and a navigation stack that open() builds. The
// tests drive the screen's panels directly and then read the result in three places: the labels,
// the stored keys and the top of the stack.
class OptionScreen : public testing::Test {
 protected:
  // The storage is redirected before any screen exists, because the screens reach it through
  // ZQPublicUtil and read their values as they appear. The choice list is registered here by name
  // so that a row's click can make it. The scan record is global and would otherwise carry over
  // from the test before.
  void SetUp() override {
    ZQPublicUtil::useStorage(&store);
    platform::ui::ScreenRegistry::add("BaseSelectViewController",
                                      [] { return new ZQBaseSelectViewController; });
    ZQScanQRCodeRecord::reset();
  }
  // Order matters: the stack and its screens go first, while the prompt, the launch search and the
  // storage they use are still there. In a test that never calls open() nav is null and the delete
  // does nothing.
  void TearDown() override {
    delete nav;
    prompt.reset();
    ZQLaunchSearchUtils::reset();
    ZQScanQRCodeRecord::reset();
    ZQPermissionAccess::setSystem(nullptr);
    ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
    // Objects released with deleteLater wait for an event loop that no longer runs here. Their
    // destructors are run now, before the scratch storage is taken away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZQPublicUtil::useStorage(nullptr);
  }
  // Returns the screen once it is pushed, shown and its pending events are handled, so the labels
  // already hold what was read from the store. Anything a test wants to find stored must be
  // written before this call.
  ZQOptionViewController *open() {
    nav = new ZQBaseNavigationController;
    nav->resize(375, 667);
    screen = new ZQOptionViewController;
    nav->pushViewController(screen, false);
    nav->show();
    QApplication::processEvents();
    return screen;
  }
  QString top() const { return nav->topViewController()->identifier(); }
  // Finds the button by its visible text and returns straight after the click, since the click may
  // close the box whose buttons are being walked. A text that matches none fails the test instead
  // of passing unnoticed.
  static void press(QMessageBox *box, const char *text) {
    for (QAbstractButton *b : box->buttons())
      if (b->text() == QString::fromUtf8(text)) return b->click();
    ADD_FAILURE() << "no button " << text;
  }
  // Installs the real launch search with three of its seams replaced: the scratch store, the
  // fixture's own LAN search and a recording post. The tests that use it call it before open(), so
  // the switch finds it when the screen is built.
  void installLaunchSearch() {
    ZQLaunchDeviceSearch::Seams s = ZQLaunchDeviceSearch::appSeams();
    s.storage = &store;
    // Returned by reference, so lan has to live as long as the search does; as a member of the
    // fixture it outlasts the reset in TearDown.
    s.search = [this]() -> ZQLocalDeviceAutoSearchUtil & { return lan; };
    // Notes the name and still posts it, so the real observers react while the test can count what
    // was sent.
    s.post = [this](const std::string &name) {
      posted.push_back(name);
      platform::NotificationCenter::defaultCenter().post(name);
    };
    prompt = ZQLaunchSearchPrompt::install(std::make_shared<ZQLaunchDeviceSearch>(std::move(s)));
  }

  // Declared before store, which is built on its defaults; members are destroyed in reverse, so
  // the store goes before the settings under it.
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  ZQLocalDeviceAutoSearchUtil lan{ZQLocalDeviceAutoSearchUtil::Seams{}};
  std::shared_ptr<ZQLaunchSearchPrompt> prompt;
  // Notification names in the order they were posted.
  std::vector<std::string> posted;
  // Deleted by hand in TearDown. The screen below belongs to this stack and must not be deleted on
  // its own.
  ZQBaseNavigationController *nav = nullptr;
  ZQOptionViewController *screen = nullptr;
};

// The launch search is installed first because its switch shows that search's state. The values
// checked here are the starting point the later tests click away from.
TEST_F(OptionScreen, NothingStoredShowsTheDefaults) {
  installLaunchSearch();
  open();
  EXPECT_EQ(screen->choicesPanel().captureModeLabel->text(), "1x");
  EXPECT_EQ(screen->choicesPanel().instantPlaybackTimeLabel->text(), "15s");
  EXPECT_EQ(screen->choicesPanel().PTZRevolutions->text(), "6");
  EXPECT_EQ(screen->choicesPanel().temperatureLabel->text(), zqOptionTemperatureText(0));
  EXPECT_TRUE(screen->choicesPanel().temperatureLabel->text().contains(QString::fromUtf8("（℃）")));
  EXPECT_EQ(screen->lockPanel().passwordLabel->text(), QString::fromUtf8("状态：无密码保护"));
  EXPECT_TRUE(screen->switchesPanel().isOnTimeLimitSwitch->isOn());
  EXPECT_TRUE(screen->switchesPanel().isOnLaunchSearchSwitch->isOn());
  EXPECT_TRUE(screen->switchesPanel().recordTimeSyn->isOn());
  EXPECT_FALSE(screen->switchesPanel().isOnUpgradeDeviceAlertSwitch->isOn());
  EXPECT_FALSE(screen->switchesPanel().hardDecodeView->isVisible());
  // Being invisible is not enough: the row's height must be 0 too, or the list would keep a gap
  // where it stands.
  EXPECT_EQ(screen->switchesPanel().hardDecodeView->heightConstraint, 0);
  EXPECT_TRUE(screen->recoveryPanel().reFindPasswdView->isVisible());
  EXPECT_EQ(screen->navigtionHightConstraint, 64);
  EXPECT_EQ(screen->leftBarBtnLeftConstrait, 11);
}

// With an AU account and no stored flag, merely opening the screen turns the switch on and writes
// the flag. Without an account the same switch starts off, as the defaults test shows.
TEST_F(OptionScreen, AustralianAccountTurnsTheUpgradePromptOn) {
  auto user = std::make_shared<ZQUserInfoBean>();
  user->password = "p";
  user->areaCode = "AU";
  store.writeUserInfo(user);
  open();
  EXPECT_TRUE(screen->switchesPanel().isOnUpgradeDeviceAlertSwitch->isOn());
  // This flag's text for on is "true_1", not a plain "true", so comparing it with "true" would
  // fail.
  EXPECT_EQ(scratch.defaults->stringFor("STORAGE_UPGRADE_DEVICE_ALERT_FLAG"), "true_1");
}

// Two bad values and two good ones: a capture count of 2 falls back to 1 and a revolution count of
// 12 to 6, while the unit 1 and the lock kind 9002 are valid and have to be shown as stored.
TEST_F(OptionScreen, BadStoredValuesShowTheirDefaultsAndAreWrittenBack) {
  scratch.defaults->set("STORAGE_CAPTURE_NUM", int64_t{2});
  scratch.defaults->set("STORAGE_PTZ_REVOLUTION", int64_t{12});
  scratch.defaults->set("STORAGE_TEMPERATURE_UNIT", int64_t{1});
  scratch.defaults->set("kPasswordType", int64_t{9002});
  open();
  EXPECT_EQ(screen->choicesPanel().captureModeLabel->text(), "1x");
  // The correction reaches the store as well as the label, so other readers of the key get the
  // valid number too.
  EXPECT_EQ(scratch.defaults->integerFor("STORAGE_CAPTURE_NUM"), 1);
  EXPECT_EQ(scratch.defaults->integerFor("STORAGE_PTZ_REVOLUTION"), 6);
  EXPECT_TRUE(screen->choicesPanel().temperatureLabel->text().contains(QString::fromUtf8("（℉）")));
  EXPECT_EQ(screen->lockPanel().passwordLabel->text(), QString::fromUtf8("状态：手势密码保护中"));
}

// Goes through one list from opening to storing, then shows that the same delegate call is routed
// by currentSelectType to another list.
TEST_F(OptionScreen, ChoiceListPreselectsTheStoredEntryAndStoresTheChoice) {
  open();
  screen->choicesPanel().onPTZRevolutionsButtonClick();
  auto *select = dynamic_cast<ZQBaseSelectViewController *>(nav->topViewController());
  ASSERT_TRUE(select);
  // With nothing stored the value is 6, and the rows count from 0 while the values count from 1,
  // so 6 is row 5.
  EXPECT_EQ(select->selectedIndex, 5);
  EXPECT_EQ(select->stringList.size(), 9);
  EXPECT_EQ(select->navigationTitle, screen->choicesPanel().PTZRevolutionsTitleLabel->text());
  // The screen has several base classes; the cast picks the delegate part of it, which is the
  // pointer the list holds.
  EXPECT_EQ(select->delegate, static_cast<ZQBaseSelectViewDelegate *>(screen));
  // Row 2 stands for the value 3 in this list. The call is made directly, as the list would make
  // it on a pick.
  screen->didSelectRow(2);
  EXPECT_EQ(screen->choicesPanel().PTZRevolutions->text(), "3");
  EXPECT_EQ(scratch.defaults->integerFor("STORAGE_PTZ_REVOLUTION"), 3);

  screen->choicesPanel().onCaptureModeButtonClick();
  // Opening a list sets the type that decides which setting the next didSelectRow changes.
  EXPECT_EQ(screen->choicesPanel().currentSelectType, 0u);
  // The same row 2 now means 5x: in this list a row is an index into its values and not the value
  // less one.
  screen->didSelectRow(2);
  EXPECT_EQ(screen->choicesPanel().captureModeLabel->text(), "5x");
  EXPECT_EQ(scratch.defaults->integerFor("STORAGE_CAPTURE_NUM"), 5);
  screen->didSelectRow(7);  // not a row of the list
  EXPECT_EQ(scratch.defaults->integerFor("STORAGE_CAPTURE_NUM"), 5);
  // A type of 3 belongs to none of the three lists, so even row 0, valid in a list, has to leave
  // the label at 5x.
  screen->choicesPanel().currentSelectType = 3;
  screen->didSelectRow(0);
  EXPECT_EQ(screen->choicesPanel().captureModeLabel->text(), "5x");
}

// First without a password, then with each kind of lock. The stored kind decides whether the row
// opens the protection screen at once or puts a check before it.
TEST_F(OptionScreen, LockRowOpensTheChoiceOrTheCheckForTheStoredKind) {
  open();
  screen->lockPanel().onPasswordProtectionClick();
  EXPECT_EQ(top(), "ZQPasswordProtectionViewController");
  // A missing kind ends up stored as 9000, the value for no password.
  EXPECT_EQ(scratch.defaults->integerFor("kPasswordType"), 9000);
  nav->popToRootViewControllerAnimated(false);

  const struct {
    int64_t kind;
    const char *check;
  } cases[] = {{9001, "ZQTextPWDCheckViewController"}, {9002, "ZQGeustruePWDCheckViewController"}};
  for (const auto &c : cases) {
    scratch.defaults->set("kPasswordType", c.kind);
    screen->lockPanel().onPasswordProtectionClick();
    EXPECT_EQ(top(), c.check);
    platform::ui::ViewController *check = nav->topViewController();
    // The check gets its settings as an input object and not through setters, so the test reads
    // back what was handed over.
    const ZQLockCheckInput *input = zqInputOf<ZQLockCheckInput>(check);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->identifier(), c.check);
    EXPECT_TRUE(input->showBackButton);
    EXPECT_EQ(input->delegate, screen);
    if (c.kind == 9001) {
      // A failed check must leave the check on top; only the call with true leads on to the
      // protection screen.
      screen->onTextPWDCheckResult(false, check);
      EXPECT_EQ(top(), c.check);
      screen->onTextPWDCheckResult(true, check);
    } else {
      screen->onGeustruePWDCheckResult(true, check);
    }
    EXPECT_EQ(top(), "ZQPasswordProtectionViewController");
    // Passing the check opens the way but does not change the lock: 9001 stays 9001.
    EXPECT_EQ(scratch.defaults->integerFor("kPasswordType"), c.kind);
    // Back to the settings screen, so the next kind starts from the same stack.
    nav->popToRootViewControllerAnimated(false);
  }
}

// One click has to reach three places: the store, the notification and the prompt's own box. Then
// a change from outside has to come back to the switch.
TEST_F(OptionScreen, LaunchSearchSwitchOffStoresPostsAndMarksThePrompt) {
  installLaunchSearch();
  open();
  ASSERT_TRUE(screen->switchesPanel().isOnLaunchSearchSwitch->isOn());
  screen->switchesPanel().isOnLaunchSearchSwitch->click();
  EXPECT_FALSE(screen->switchesPanel().isOnLaunchSearchSwitch->isOn());
  // The stored flag is the reverse of the switch: switch off gives true.
  EXPECT_TRUE(store.readAddDeviceAlertFlag());
  // Comparing the whole list also proves that the click posts once and posts nothing else.
  EXPECT_EQ(posted, (std::vector<std::string>{"LAUNCH_SEARCH_ALERTVIEW_NO_SHOW"}));
  EXPECT_TRUE(prompt->alertView()->knownButton->isChecked());

  // Someone else switching it on again reaches the switch.
  ZQLaunchSearchUtils::sharedInstance()->setIsOnLaunchSearch(true);
  EXPECT_TRUE(screen->switchesPanel().isOnLaunchSearchSwitch->isOn());
}

// Each switch is clicked once from its default. The first two start on and store "false"; the
// upgrade prompt starts off without an account and stores "true_1".
TEST_F(OptionScreen, SwitchesStoreTheirTexts) {
  open();
  screen->switchesPanel().isOnTimeLimitSwitch->click();
  screen->switchesPanel().recordTimeSyn->click();
  screen->switchesPanel().isOnUpgradeDeviceAlertSwitch->click();
  EXPECT_EQ(scratch.defaults->stringFor("STORAGE_TIME_LIMIT_FLAG"), "false");
  EXPECT_EQ(scratch.defaults->stringFor("RECORD_TIME_SYN_FLAG"), "false");
  EXPECT_EQ(scratch.defaults->stringFor("STORAGE_UPGRADE_DEVICE_ALERT_FLAG"), "true_1");
}

// Covers both alerts, each first cancelled and then followed to the login. The scan record is what
// the login screen's task depends on, so it is compared as a whole after each step.
TEST_F(OptionScreen, LoginAlertsCancelStoresNothingGoToLoginFillsTheRecord) {
  open();
  // Delivered as the scanner would deliver it, which must both keep the two strings and bring up
  // the old-password alert.
  zqHandInput(screen, ZQScanRecoveryReturnInput{ZQScanRecoveryAlert::OldPassword,
                                                "ABCDEFGHIJ0123456789", "20261230"});
  ASSERT_TRUE(screen->recoveryPanel().oldPWDAlert);
  EXPECT_EQ(screen->recoveryPanel().oldPWDAlert->text(),
            QString::fromUtf8("找回设备密码需先登录云账号"));
  press(screen->recoveryPanel().oldPWDAlert, "取消");
  screen->showEditAlert();
  press(screen->recoveryPanel().EditAlert, "取消");
  // Two cancelled alerts leave the record equal to an empty one, with no screen pushed and nothing
  // written to the settings.
  EXPECT_EQ(ZQScanQRCodeRecord::current(), ZQScanQRCodeRecord{});
  EXPECT_EQ(nav->topViewController(), screen);
  EXPECT_FALSE(scratch.defaults->has("SCAN_QRCODE_INFO"));

  // No new input is handed over: the alert works with the two strings kept since the scanner's
  // hand-over.
  screen->showOldPWDAlert();
  press(screen->recoveryPanel().oldPWDAlert, "去登录");
  EXPECT_EQ(top(), "CloudLoginViewController");
  // The record lists the strings in the other order than the input: the input's second string
  // comes first.
  EXPECT_EQ(ZQScanQRCodeRecord::current(),
            (ZQScanQRCodeRecord{"20261230", "ABCDEFGHIJ0123456789", true, false}));
  ASSERT_TRUE(zqInputOf<ZQCloudLoginInput>(nav->topViewController()));
  EXPECT_EQ(zqInputOf<ZQCloudLoginInput>(nav->topViewController())->devicePassword,
            ZQCloudLoginDevicePassword::Retrieve);
  nav->popToRootViewControllerAnimated(false);

  screen->showEditAlert();
  press(screen->recoveryPanel().EditAlert, "去登录");
  EXPECT_EQ(top(), "CloudLoginViewController");
  // The edit alert replaces the record entirely. The strings from the step before are gone and the
  // two flags have changed places.
  EXPECT_EQ(ZQScanQRCodeRecord::current(), (ZQScanQRCodeRecord{"", "", false, true}));
  ASSERT_TRUE(zqInputOf<ZQCloudLoginInput>(nav->topViewController()));
  EXPECT_EQ(zqInputOf<ZQCloudLoginInput>(nav->topViewController())->devicePassword,
            ZQCloudLoginDevicePassword::Reset);
  // Even after going to the login the record is held in memory only, with nothing under its
  // settings key.
  EXPECT_FALSE(scratch.defaults->has("SCAN_QRCODE_INFO"));
}

// The first half checks that the opener passes the row's own text on as the new screen's title.
// The second presses the recovery row with the camera refused and then granted.
TEST_F(OptionScreen, WiFiRowNamesItsScreenAndRecoveryNeedsTheCamera) {
  platform::ui::ScreenRegistry::add("ZQWiFiConfigurationViewController", [] {
    auto *s = new OptionWiFiStandIn;
    s->setIdentifier("ZQWiFiConfigurationViewController");
    return s;
  });
  open();
  screen->onWiFiConfigurationClick();
  auto *wifi = dynamic_cast<ZQBaseViewController *>(nav->topViewController());
  ASSERT_TRUE(wifi);
  EXPECT_EQ(top(), "ZQWiFiConfigurationViewController");
  ASSERT_TRUE(wifi->navigationTitleLabel);
  EXPECT_EQ(wifi->navigationTitleLabel->text(), screen->WiFiConfigurationLabel->text());
  nav->popToRootViewControllerAnimated(false);

  auto camera = std::make_shared<OptionCameraAnswer>();
  // The system is shared with the test, so changing granted later affects the next request without
  // installing it again.
  ZQPermissionAccess::setSystem(camera);
  // A machine whose scanners have a camera: its permission comes first.
  ZQScanQRCodeViewController::useFrameSourceFactory(
      [] { return std::unique_ptr<platform::qrscan::FrameSource>(); });
  screen->recoveryPanel().reFindPasswdClick();
  // The permission's answer may pass through the main queue and then through Qt's events, so both
  // are emptied before the stack is looked at.
  platform::mainQueue()->drain();
  QApplication::processEvents();
  EXPECT_EQ(nav->topViewController(), screen);
  camera->granted = true;
  screen->recoveryPanel().reFindPasswdClick();
  platform::mainQueue()->drain();
  QApplication::processEvents();
  auto *scanner = dynamic_cast<ZQScanQRCodeViewController *>(nav->topViewController());
  ASSERT_TRUE(scanner);
  // The scanner serves several purposes; the recovery row has to open it with the kind that
  // reports back to this screen.
  EXPECT_EQ(scanner->qrType, ZQScanQRCodeKind::Recovery);
}

// These rows have no member to reach them by, so they are found by their localized title and
// clicked like a person would.
TEST_F(OptionScreen, TrafficAndAboutRowsOpenTheirScreens) {
  for (const char *identifier : {"ZQTrafficStatisticsViewController", "ZQAboutViewController"}) {
    // The lambda keeps only the pointer, which stays good because the identifiers are string
    // literals.
    platform::ui::ScreenRegistry::add(identifier, [identifier] {
      auto *s = new OptionWiFiStandIn;
      s->setIdentifier(identifier);
      return s;
    });
  }
  open();
  const struct {
    const char *title;
    const char *opens;
  } rows[] = {{"流量统计", "ZQTrafficStatisticsViewController"}, {"关于", "ZQAboutViewController"}};
  for (const auto &r : rows) {
    QLabel *title = nullptr;
    for (auto *label : screen->findChildren<QLabel *>())
      if (label->text() == localizedText(r.title)) title = label;
    ASSERT_TRUE(title) << r.title;
    // The click goes to the label's parent, which is the row; the label itself is only the text on
    // it.
    QTest::mouseClick(title->parentWidget(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(top(), r.opens) << r.title;
    nav->popToRootViewControllerAnimated(false);
  }
}

// Builds the stack through the registry as the app does, so open() is not used and nav stays null.
// The container is local and is destroyed before TearDown takes the storage away.
TEST_F(OptionScreen, RegisteredStackIsTheSideMenusContentAndItsButtonOpensTheMenu) {
  registerOptionScreens();
  platform::ui::SideMenuContainer container;
  container.resize(375, 667);
  container.setMenuViewController(new platform::ui::ViewController);
  auto *stack = dynamic_cast<ZQBaseNavigationController *>(
      platform::ui::ScreenRegistry::make("OptionNavigationController"));
  ASSERT_TRUE(stack);
  auto *root = dynamic_cast<ZQOptionViewController *>(stack->topViewController());
  ASSERT_TRUE(root);
  // Being a home screen is part of what is checked, next to the bar button that opens the menu
  // around it.
  EXPECT_TRUE(dynamic_cast<ZQBaseHomeViewController *>(root));
  container.setContentViewController(stack);
  container.show();
  QApplication::processEvents();
  ASSERT_TRUE(root->leftBarButton);
  EXPECT_TRUE(root->leftBarButton->isVisible());
  EXPECT_FALSE(container.isMenuVisible());
  root->leftBarButton->click();
  EXPECT_TRUE(container.isMenuVisible());
}

// Picking a unit stores it, marks it and returns to the settings screen without a separate save
// step.
TEST_F(OptionScreen, TemperatureChoiceIsStoredOnPickingAndShown) {
  open();
  screen->choicesPanel().onTemperatureUnitClick();
  auto *unit = dynamic_cast<ZQTemperatureUnitViewController *>(nav->topViewController());
  ASSERT_TRUE(unit);
  QApplication::processEvents();
  ASSERT_EQ(unit->dataArray.size(), 2);
  EXPECT_EQ(unit->currentSelectIndexPath.row, 0);
  // Reads the mark from the cell the table currently shows; a row without a cell counts as not
  // marked.
  auto marked = [&](int row) {
    auto *cell = dynamic_cast<ZQTemperatureUnitTableViewCell *>(
        unit->tableView->cellForRowAtIndexPath({0, row}));
    return cell && cell->selectButton->isChecked();
  };
  EXPECT_TRUE(marked(0));
  EXPECT_FALSE(marked(1));
  // Showing the default is not a choice: opening the list must not write the key.
  EXPECT_FALSE(scratch.defaults->has("STORAGE_TEMPERATURE_UNIT"));
  EXPECT_FALSE(unit->gestureRecognizerShouldBegin(nullptr));
  // A pick marks the row, is kept and closes the list.
  unit->tableView->selectRowAtIndexPath({0, 1});
  EXPECT_TRUE(marked(1));
  EXPECT_FALSE(marked(0));
  // The row number is the stored value: row 1 is stored as 1 and shown as ℉.
  EXPECT_EQ(scratch.defaults->integerFor("STORAGE_TEMPERATURE_UNIT"), 1);
  // The return to the settings screen is only looked for after the pending events have run.
  QApplication::processEvents();
  EXPECT_EQ(nav->topViewController(), screen);
  EXPECT_TRUE(screen->choicesPanel().temperatureLabel->text().contains(QString::fromUtf8("（℉）")));
}

}  // namespace
