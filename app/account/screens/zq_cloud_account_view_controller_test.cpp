// The account page: its rows from the stored record, what it resets when
// it appears, back and logout at the root of the side menu's content and
// pushed onto another stack, the screens its rows open, and the account
// cancellation's opening and results.
#include "app/account/screens/zq_cloud_account_view_controller.h"

#include "app/account/screens/zq_account_page_test_support.h"
#include "app/account/screens/zq_modify_contact_view_controllers.h"
#include "app/account/screens/zq_modify_user_name_view_controller.h"
#include "app/shell/screens/zq_h5_view_controller.h"
#include "app/shell/zq_h5_test_page.h"
#include "platform/foundation/clock.h"
#include "platform/ui/side_menu_container.h"

using account_page_test::PageTest;
using account_page_test::user;
using platform::ui::ViewController;

namespace {

// Puts the page into a real side menu and navigation stack, so the tests can click its buttons and
// then look at the menu's content or the top of the stack.
class AccountPage : public PageTest {
 protected:
  // The page as the side menu's content (the root of its stack) or pushed
  // over another screen.
  ZQCloudAccountViewController *open(bool atRoot) {
    // Each call replaces the earlier container and nav, so a test that opens the page twice must
    // use the page returned last.
    container = std::make_unique<platform::ui::SideMenuContainer>();
    container->resize(platform::ui::kDefaultWindowSize);
    nav = new ZQBaseNavigationController;
    // The extra screen underneath makes a stack of two, which is what atRoot tests for; without it
    // the page would count as the root.
    if (!atRoot) nav->pushViewController(new ZQBaseViewController, false);
    auto *page = new ZQCloudAccountViewController;
    nav->pushViewController(page, false);
    container->setContentViewController(nav);
    container->show();
    // Makes sure the rows exist before a test reads a label or clicks a button.
    page->loadViewIfNeeded();
    return page;
  }
  // Names the section the side menu shows at the moment; an empty string means it has no content.
  std::string contentName() const {
    ViewController *c = container->contentViewController();
    return c ? c->identifier().toStdString() : "";
  }
  std::unique_ptr<platform::ui::SideMenuContainer> container;
  ZQBaseNavigationController *nav = nullptr;
};

}  // namespace

// The record, app model and flag are written before each open(), because the page reads them while
// it loads.
TEST_F(AccountPage, RowsFromTheStoredRecordForEachAccountKind) {
  struct Case {
    const char *name;
    int64_t appModel;
    std::string email;
    const char *title, *text;
    bool isEmail;
  };
  const Case cases[] = {
      {"domestic", 1, "", "手机号码", "+86 13912345678", false},
      {"international phone", 3, "", "手机号码", "+44 7700900123", false},
      {"international e-mail", 3, "ann@example.com", "电子邮箱", "ann@example.com", true},
  };
  for (const Case &c : cases) {
    store.writeAppModel(c.appModel);
    // The foreign number is stored with its calling code in front: "447700900123" has to appear as
    // "+44 7700900123", while the domestic "13912345678" gets "+86" added.
    store.writeUserInfo(user(c.appModel == 1 ? "13912345678" : "447700900123", c.email));
    ZQCloudAccountViewController *page = open(true);
    EXPECT_EQ(page->usernameLabel->text(), "ann_lee") << c.name;
    EXPECT_EQ(page->mobileTitleLabel->text().toStdString(), c.title) << c.name;
    EXPECT_EQ(page->mobileLabel->text().toStdString(), c.text) << c.name;
    EXPECT_EQ(page->isEmailType, c.isEmail) << c.name;
    // The distributed flag isn't written until after the loop, so these cases must all hide the
    // server row.
    EXPECT_TRUE(page->serverRow->isHidden()) << c.name;
    // The click shows that the kind found while loading also reaches the first step of the contact
    // change.
    page->contactRow->click();
    auto *step = dynamic_cast<ZQModifyPhonenumberOrEmailViewController *>(nav->topViewController());
    ASSERT_TRUE(step) << c.name;
    EXPECT_EQ(step->isEmailType, c.isEmail) << c.name;
  }
  // A distributed international server shows its address and the user area.
  store.writeAppModel(3);
  store.writeDistributedFlag("true");
  auto u = user("447700900123", "");
  u->userType = "0";
  u->areaCode = "GB";
  store.writeUserInfo(u);
  ZQCloudAccountViewController *page = open(true);
  EXPECT_FALSE(page->serverRow->isHidden());
  EXPECT_EQ(page->serverAdressLabel->text(), "127.0.0.1");
  // The expected name comes from the same lookup the page uses, so the test doesn't depend on how
  // the table spells the country.
  EXPECT_EQ(page->userAreaLabel->text().toStdString(),
            ZQCloudAccountViewController::countryByCode("GB"));
  EXPECT_FALSE(page->userAreaLabel->text().isEmpty());
}

// Both stored values start out opposite to what the page should leave behind, so a page that did
// nothing would fail.
TEST_F(AccountPage, AppearingEndsTheCodeWaits) {
  store.writeUserInfo(user("447700900123", ""));
  store.saveLastSendSmsCodeTime(1772888400);
  store.saveIsOKWholePeocessFlag(false);
  open(true);
  EXPECT_FALSE(store.readLastSendSmsCodeTime());
  EXPECT_TRUE(store.readIsOKWholePeocessFlag());
}

TEST_F(AccountPage, LogoutAtTheRootMakesTheLoginStackTheContent) {
  store.writeUserInfo(user("447700900123", ""));
  ZQCloudAccountViewController *page = open(true);
  page->changeAccountButton->click();
  // The logout runs in the background and changes the content from the main queue, so events are
  // pumped for up to five seconds until the login section shows.
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return contentName() == "CloudLoginNavigationController"; }, 5));
  // At the root the logout returns before it posts the clearing notification.
  EXPECT_EQ(clears, 0);
  auto kept = store.readUserInfo();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->username, "ann_lee") << "the name stays for the next login";
  EXPECT_TRUE(kept->password.empty()) << "logged out";
  EXPECT_FALSE(store.isLogin());
}

// The counterpart of the test above: here the stack itself stays and only its top screen changes.
TEST_F(AccountPage, LogoutOnAnotherStackPutsTheLoginScreenInThePagesPlace) {
  store.writeUserInfo(user("447700900123", ""));
  ZQCloudAccountViewController *page = open(false);
  // Remembered before the click, to prove that the screen underneath is the same object
  // afterwards.
  ViewController *below = nav->viewControllers().first();
  page->changeAccountButton->click();
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return nav->topViewController()->identifier() == "CloudLoginViewController"; }, 5));
  // Still two screens: the login took the page's place and wasn't pushed on top of it.
  EXPECT_EQ(nav->viewControllers().size(), 2);
  EXPECT_EQ(nav->viewControllers().first(), below);
  EXPECT_EQ(clears, 1);
  EXPECT_FALSE(store.isLogin());
}

// The first half opens the page as the root, where back follows lastIdentifier; the second opens
// it over another screen, where back pops and leaves that one screen.
TEST_F(AccountPage, BackReturnsToTheLastSectionAtTheRootAndPopsOtherwise) {
  store.writeUserInfo(user("447700900123", ""));
  store.lastIdentifier = "RecordingsNavigationController";
  open(true)->navigationBar()->backButton->click();
  EXPECT_EQ(contentName(), "RecordingsNavigationController");
  EXPECT_EQ(store.currentIdentifier, "RecordingsNavigationController");
  open(false)->navigationBar()->backButton->click();
  EXPECT_EQ(nav->viewControllers().size(), 1);
}

// Each opened screen is popped without animation before the next click, so topViewController
// always names the newest one. The devices row comes last because it replaces the content, and the
// page with it.
TEST_F(AccountPage, RowsOpenTheirScreens) {
  store.writeUserInfo(user("447700900123", ""));
  ZQCloudAccountViewController *page = open(true);
  page->userNameRow->click();
  auto *rename = dynamic_cast<ZQModifyUserNameViewController *>(nav->topViewController());
  ASSERT_TRUE(rename);
  EXPECT_EQ(rename->delegate, page);
  nav->popViewControllerAnimated(false);
  page->qrCodeRow->click();
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQDeviceQRCodeRecordViewController");
  nav->popViewControllerAnimated(false);
  page->devicesRow->click();
  EXPECT_EQ(contentName(), "DevicesManagerNavigationController");
  EXPECT_EQ(store.currentIdentifier, "DevicesManagerNavigationController");
}

TEST_F(AccountPage, CancellationScreenShownWhenItsPageIsReadyElseGivenUp) {
  store.writeUserInfo(user("447700900123", ""));
  // The scripted page stands in for the HTML5 runtime and has to be installed before the row is
  // clicked.
  auto page = std::make_shared<h5_test::ScriptedPage>();
  zqSetH5Runtime(page);
  ZQCloudAccountViewController *screen = open(true);
  screen->cancellationRow->click();
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return dynamic_cast<ZQH5ViewController *>(nav->topViewController()); }, 5));
  EXPECT_EQ(page->scripts, (std::vector<std::string>{"pageTo(\"3\")"}));
  nav->popViewControllerAnimated(false);

  // Never ready: given up after ten seconds on the test clock.
  auto clock = std::make_shared<platform::ManualClock>(1772888400.0);
  // With the manual clock the ten-second limit passes without real waiting; 10.5 seconds is just
  // beyond it.
  platform::Clock::install(clock);
  page->answersReady = false;
  screen->cancellationRow->click();
  platform::mainQueue()->advanceClock(*clock, 10.5);
  EXPECT_TRUE(toasted("加载失败，请稍后再试"));
  // Only the account page is left, so the cancellation screen was never pushed.
  EXPECT_EQ(nav->viewControllers().size(), 1);
  // The clock and the runtime are global, so both are reset to keep them from reaching later
  // tests.
  platform::Clock::install(nullptr);
  zqSetH5Runtime(nullptr);
}

// Sends the results 5, -1 and 0 through the notification, as the page receives them in use. The
// order matters: the first two leave the user logged in, and 0 removes the record.
TEST_F(AccountPage, CancellationResults) {
  auto post = [](int64_t result) {
    platform::UserInfo info{{"accountCancellationResult", platform::Value(result)}};
    platform::NotificationCenter::defaultCenter().post(
        zqnotice::kAccountCancellationResultNotification, nullptr, info);
  };
  // 5: nothing changes.
  store.writeUserInfo(user("447700900123", ""));
  // Gives the -1 case a section to remember; it must turn up in lastIdentifier further down.
  store.currentIdentifier = "CloudAccountNavigationController";
  open(true);
  post(5);
  EXPECT_EQ(nav->viewControllers().size(), 1);
  EXPECT_TRUE(store.isLogin());
  EXPECT_EQ(clears, 0);

  // -1: back to the devices manager, the page's section remembered.
  post(-1);
  EXPECT_EQ(contentName(), "DevicesManagerNavigationController");
  EXPECT_EQ(store.lastIdentifier, "CloudAccountNavigationController");
  EXPECT_EQ(store.currentIdentifier, "DevicesManagerNavigationController");
  EXPECT_TRUE(store.isLogin());

  // 0: logged out, forgotten, the login stack the content; the old stack
  // keeps neither the cancellation screen nor the page.
  ZQCloudAccountViewController *page = open(false);
  // The old stack is now [other, account, cancellation]; after result 0 only the first may be
  // left.
  nav->pushViewController(ZQH5ViewController::initForAccountCancellation(), false);
  ZQBaseNavigationController *old = nav;
  // Both objects may be destroyed by the result, so they are watched through QPointers, and the
  // stack is examined only if it still exists.
  QPointer<ZQBaseNavigationController> oldStack(old);
  QPointer<ZQCloudAccountViewController> gone(page);
  post(0);
  EXPECT_EQ(contentName(), "CloudLoginNavigationController");
  EXPECT_FALSE(store.readUserInfo()) << "the record is removed";
  // A single clearing also shows that the page from the first open() no longer answers the
  // notification.
  EXPECT_EQ(clears, 1);
  if (oldStack) {
    EXPECT_EQ(oldStack->viewControllers().size(), 1);
    EXPECT_FALSE(dynamic_cast<ZQH5ViewController *>(oldStack->topViewController()));
  }
  // The page may be deleted only once events are processed, so the test pumps for up to two
  // seconds before it checks.
  platform::ui::pumpUntil([&] { return gone.isNull(); }, 2);
  EXPECT_TRUE(gone.isNull());
}
