// The root container read back: the first section by the stored flags,
// the app lock by its stored kind (with the repair), the auto-login's
// replies with and without a lock screen on top, the start-up message held
// back by the advertisement, the return to the foreground, what is
// presented over the window while the lock is up, and the orientations the
// app allows.
#include "app/shell/screens/zq_root_view_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/codes/zq_code_manager.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_menu_view_controller.h"
#include "app/shell/zq_full_screen_flag.h"
#include "platform/foundation/application.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/orientation_rules.h"

using platform::ui::NavigationController;
using platform::ui::Orientation;
using platform::ui::OrientationRules;
using platform::ui::ViewController;

namespace {

// One scripted answer of the account service to the auto-login.
struct LoginReply {
  // None leaves the login unanswered, Error calls the error handler, Refused calls the success
  // handler with null, and Accepted calls it with the response.
  enum Kind { None, Error, Refused, Accepted } kind = None;
  int64_t status = 0;
  int32_t code = 0;
  std::string info;
};

// The scripted services read reply at the moment the root logs in, so a test sets reply, the
// stored flags and the badge before makeRoot(). The root under test and the counters live here,
// and the services write to them through the captured fixture.
class RootTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerShellScreens();
    ZQMenuViewController::services().unreadCount = [] { return int64_t{0}; };
    auto &s = ZQRootViewController::services();
    // Answers before the call returns, so the root handles the reply inside its own login call.
    // The attempt is noted as "user/password" first, even when no reply follows.
    s.login = [this](const std::string &user, const std::string &password, zqaccount::Handler error,
                     ZQLoginModel::SuccessHandler success) {
      logins.push_back(user + "/" + password);
      QMTKHttpResponse response;
      response.status = reply.status;
      response.apiErrorCode = reply.code;
      response.info = reply.info;
      if (reply.kind == LoginReply::Error) error(response);
      if (reply.kind == LoginReply::Refused) success(nullptr);
      if (reply.kind == LoginReply::Accepted) success(&response);
    };
    // Clears the stored user as well as counting, so a test that goes through several logouts has
    // to call signIn() again before the next root.
    s.logOut = [this] {
      ++logOuts;
      store.clearUserInfo();
    };
    // Runs the task on the spot, which leaves the tests no thread to wait for.
    s.runInBackground = [](std::function<void()> task) { task(); };
    s.createSynConfigInfo = [this] { ++syncs; };
  }
  // The root goes first, while the services it was given are still in place. Those services hold
  // lambdas that capture this fixture, so they must be reset before it ends.
  void TearDown() override {
    root.reset();
    ZQRootViewController::resetServices();
    ZQMenuViewController::resetServices();
    // The badge and the full screen flag below belong to the whole process: a badge left at 3
    // could open the next test's root on the events section.
    platform::Application::shared().setApplicationIconBadgeNumber(0);
    resetZQLaunchNeighbours();
    ZQFullScreenFlag::setFullScreen(false);
    BaseScreensTest::TearDown();
  }

  void signIn() {
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "owner";
    user->password = "pw";
    store.writeUserInfo(user);
  }
  // The new root is constructed before the assignment destroys the one from the last case. It gets
  // its size before its view loads, and awakeFromNib() comes before loading.
  ZQRootViewController &makeRoot() {
    root = std::make_unique<ZQRootViewController>();
    root->resize(platform::ui::kDefaultWindowSize);
    root->awakeFromNib();
    root->loadViewIfNeeded();
    return *root;
  }
  // Names the section itself, not what lies on it: with a lock up this still gives
  // "LiveNavigationController" while top() gives the lock's identifier. Empty when there is no
  // content.
  std::string content() const {
    return root->contentViewController() ? root->contentViewController()->identifier().toStdString()
                                         : "";
  }
  std::string top() const { return top(root.get()); }
  // Takes a plain pointer because one test hands its root over to a window, after which the
  // fixture's own pointer is null.
  static std::string top(const ZQRootViewController *r) {
    return r->topContentScreen() ? r->topContentScreen()->identifier().toStdString() : "";
  }
  NavigationController *stack() const { return stack(root.get()); }
  // Null when the content is no navigation controller, so callers that dereference the result rely
  // on a navigation section being in place.
  static NavigationController *stack(const ZQRootViewController *r) {
    return dynamic_cast<NavigationController *>(r->contentViewController());
  }
  // Keeps the order of the calls and leaves out everything but error toasts, so an empty result
  // does not mean that the presenter was idle.
  std::vector<std::string> errorToasts() const {
    std::vector<std::string> out;
    for (const auto &call : presenter->calls())
      if (call.what == "toast" && call.kind == static_cast<int>(QMTKToastKind::Error))
        out.push_back(call.text);
    return out;
  }

  std::unique_ptr<ZQRootViewController> root;
  LoginReply reply;
  std::vector<std::string> logins;
  int logOuts = 0;
  int syncs = 0;
};

}  // namespace

// The main sections need both the consent and the launch flag; the badge counts only after that.
// With both set, badge 3 opens the events and marks the start as caused by an alarm, while the
// same badge without the launch flag still ends at the welcome section.
TEST_F(RootTest, FirstSectionByTheStoredFlags) {
  struct Case {
    bool consent, launched;
    int64_t badge;
    const char *section;
    bool openedForAlarm;
  };
  const Case cases[] = {
      {false, false, 0, "welcomeLoginNavigationController", false},
      {true, false, 0, "welcomeLoginNavigationController", false},
      {false, true, 0, "welcomeLoginNavigationController", false},
      {true, true, 0, "LiveNavigationController", false},
      {true, true, 3, "EventsManagerNavigationController", true},
      {true, false, 3, "welcomeLoginNavigationController", false},  // badge before any launch
  };
  for (const Case &c : cases) {
    store.saveBool("PRIVACY_POLICY_FLAG", c.consent);
    store.writeLaunchFlag(c.launched);
    // The store lives through all rows. The row with both flags and badge 3 leaves this true, and
    // the next row expects false.
    store.hasAlarmEventNotificationWithLanching = false;
    // Emptied so that the check below proves this root wrote it.
    store.lastIdentifier.reset();
    platform::Application::shared().setApplicationIconBadgeNumber(c.badge);
    makeRoot();
    EXPECT_TRUE(root->menuViewController()->isViewLoaded()) << "loaded with the root";
    // Holds for the welcome and events rows too: the last identifier does not follow the section
    // that is shown, whereas currentIdentifier does.
    EXPECT_EQ(store.lastIdentifier, "LiveNavigationController");
    EXPECT_EQ(content(), c.section) << c.consent << c.launched << c.badge;
    EXPECT_EQ(store.currentIdentifier, c.section);
    EXPECT_FALSE(store.currentNavigationClass.empty());
    EXPECT_EQ(store.hasAlarmEventNotificationWithLanching, c.openedForAlarm);
    EXPECT_FALSE(store.hasAlarmEventNotification) << "a waiting push is taken at start";
    ASSERT_NE(root->menuViewController(), nullptr);
    EXPECT_EQ(root->menuViewController()->identifier(), "MenuViewController");
    EXPECT_FALSE(ZQStoryboard::isStub(root->menuViewController()));
    // The menu screen serves as the delegate itself; the cast gives the address of its delegate
    // base, which is what the root's pointer has to equal.
    EXPECT_EQ(root->delegate(),
              dynamic_cast<platform::ui::SideMenuDelegate *>(root->menuViewController()));
    EXPECT_FALSE(root->backgroundImage().isNull());
    EXPECT_FALSE(root->isJumpToLogin());
  }
  EXPECT_TRUE(logins.empty()) << "nobody signed in: no auto-login";
}

// 9001 puts up the text lock and 9002 the gesture lock. Every other row shows no lock and ends
// with 9000 in the store: a stored 42, for example, is overwritten with 9000.
TEST_F(RootTest, AppLockByKindWithTheRepairOfAnyOther) {
  struct Case {
    // Empty stands for a key that is absent, which is tried apart from a stored 0.
    std::optional<int64_t> stored;
    const char *top;
    int64_t after;
  };
  const Case cases[] = {
      {std::nullopt, "LiveNavigationController", 9000},
      {0, "LiveNavigationController", 9000},
      {9000, "LiveNavigationController", 9000},
      {9001, "ZQTextPWDCheckViewController", 9001},
      {9002, "ZQGeustruePWDCheckViewController", 9002},
      {42, "LiveNavigationController", 9000},
  };
  store.saveBool("PRIVACY_POLICY_FLAG", true);
  store.writeLaunchFlag(true);
  for (const Case &c : cases) {
    if (c.stored)
      store.saveInteger("kPasswordType", *c.stored);
    else
      store.defaults().remove("kPasswordType");
    makeRoot();
    EXPECT_EQ(top(), c.top) << c.stored.value_or(-1);
    EXPECT_EQ(store.defaults().integerFor("kPasswordType"), c.after);
    // Rows without a lock end here. A lock is told by "PWD" in its identifier, so a new lock row
    // needs that text in its name to reach the checks below.
    if (std::string(c.top).find("PWD") == std::string::npos) continue;
    ViewController *lock = root->topContentScreen();
    // The lock learns from its input whom to report to. The root must be that delegate, or a
    // passed check would not reach it, and the absent back button leaves no way round the check.
    const ZQLockCheckInput *input = zqInputOf<ZQLockCheckInput>(lock);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->identifier(), c.top);
    EXPECT_FALSE(input->showBackButton);
    EXPECT_EQ(input->delegate, root.get());
    // Back from the background with the lock still up: not a second one.
    root->enterForeground();
    // Two screens are the section's own and one lock; a second lock would make three.
    EXPECT_EQ(stack()->viewControllers().size(), 2);
    // Nothing gets past it: the menu stays shut by call and by pan, and a
    // section put in meanwhile gets the lock again.
    EXPECT_TRUE(root->isLocked());
    root->presentLeftMenuViewController();
    EXPECT_FALSE(root->panOpen());
    EXPECT_FALSE(root->isMenuVisible());
    root->setContentViewController(ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
        "DevicesManagerNavigationController"));
    // The lock comes over the new section in a later turn of the main queue, so the test pumps
    // until it is on top instead of checking at once.
    ASSERT_TRUE(platform::ui::pumpUntil([&] { return top() == c.top; }, 5)) << top();
    EXPECT_EQ(content(), "DevicesManagerNavigationController");
    // Read again because the section was swapped: the earlier pointer need not be the screen that
    // is on top now.
    lock = root->topContentScreen();
    // A failed check leaves it; a passed one takes it away.
    root->onTextPWDCheckResult(false, lock);
    EXPECT_EQ(top(), c.top);
    EXPECT_TRUE(root->isLocked());
    // Either result handler has to release either lock. Both lock rows fail through the text
    // handler and pass through the gesture one.
    root->onGeustruePWDCheckResult(true, lock);
    EXPECT_EQ(top(), "DevicesManagerNavigationController");
    EXPECT_FALSE(root->isLocked());
    // The same call that did nothing under the lock now opens the menu, so it was the lock that
    // held it shut.
    root->presentLeftMenuViewController();
    EXPECT_TRUE(root->isMenuVisible());
  }
}

// Code 16 and a null success both log out and lead to the cloud login; other errors leave a toast
// and the section alone. With a lock on top the logout still happens at once, but the change of
// section waits until the check is passed.
TEST_F(RootTest, AutoLoginRepliesWithAndWithoutALockOnTop) {
  struct Case {
    const char *what;
    // An Error row with status 2 expects the reply's own text as its toast, while rows with status
    // 1 expect the text looked up by the code.
    LoginReply reply;
    int64_t lockKind;
    std::vector<std::string> toasts;
    int logOuts;
    const char *contentAfter;  // once the login's work ran
    bool jumpPending;
  };
  // Looked up rather than spelled out, so the rows hold whatever wording the code manager gives.
  const std::string mismatch = app::ZQCodeManager::httpApiErrorByCode(16);
  const std::string other = app::ZQCodeManager::httpApiErrorByCode(10001);
  const Case cases[] = {
      {"network",
       {LoginReply::Error, 2, 0, "网络不可用，请检查网络设置"},
       9000,
       {"网络不可用，请检查网络设置"},
       0,
       "LiveNavigationController",
       false},
      {"16",
       {LoginReply::Error, 1, 16, ""},
       9000,
       {mismatch},
       1,
       "CloudLoginNavigationController",
       false},
      {"16 under the lock",
       {LoginReply::Error, 1, 16, ""},
       9001,
       {mismatch},
       1,
       "LiveNavigationController",
       true},
      {"other code",
       {LoginReply::Error, 1, 10001, ""},
       9000,
       {other},
       0,
       "LiveNavigationController",
       false},
      {"refused kind",
       {LoginReply::Refused, 0, 0, ""},
       9000,
       {},
       1,
       "CloudLoginNavigationController",
       false},
      {"refused under the gesture lock",
       {LoginReply::Refused, 0, 0, ""},
       9002,
       {},
       1,
       "LiveNavigationController",
       true},
      {"accepted",
       {LoginReply::Accepted, 0, 0, ""},
       9000,
       {},
       0,
       "LiveNavigationController",
       false},
      {"no reply", {LoginReply::None, 0, 0, ""}, 9001, {}, 0, "LiveNavigationController", false},
  };
  store.saveBool("PRIVACY_POLICY_FLAG", true);
  store.writeLaunchFlag(true);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Needed for every row, since a row that logged out has emptied the store and the next root
    // would then have nobody to log in.
    signIn();
    logins.clear();
    logOuts = 0;
    // Lets go of the last row's presenter and picks up the one now in force, so that earlier
    // toasts do not count against this row's exact list.
    setQMTKPresenter(nullptr);
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    store.saveInteger("kPasswordType", c.lockKind);
    reply = c.reply;
    makeRoot();
    // The logout's second half waits on the main queue: a task queued
    // behind it has run once it has.
    bool drained = false;
    platform::mainQueue()->async([&] { drained = true; });
    ASSERT_TRUE(platform::ui::pumpUntil([&] { return drained; }, 5));
    // Exactly one attempt for each root, also when the reply is an error or never comes.
    EXPECT_EQ(logins, (std::vector<std::string>{"owner/pw"}));
    EXPECT_EQ(errorToasts(), c.toasts);
    EXPECT_EQ(logOuts, c.logOuts);
    EXPECT_EQ(content(), c.contentAfter);
    EXPECT_EQ(root->isJumpToLogin(), c.jumpPending);
    if (!c.jumpPending) continue;
    ViewController *lock = root->topContentScreen();
    root->onTextPWDCheckResult(false, lock);  // a failed attempt changes nothing
    EXPECT_EQ(content(), "LiveNavigationController");
    EXPECT_TRUE(root->isJumpToLogin());
    // The pending jump runs inside this call: nothing is pumped before the section is checked, and
    // the pending mark is gone afterwards.
    root->onTextPWDCheckResult(true, lock);
    EXPECT_EQ(content(), "CloudLoginNavigationController");
    EXPECT_EQ(store.currentIdentifier, "CloudLoginNavigationController");
    EXPECT_FALSE(root->isJumpToLogin());
  }
}

// The message is handed in directly, so no user or login reply is needed here.
TEST_F(RootTest, StartUpMessageWaitsForTheAdvertisement) {
  store.writeLaunchFlag(true);
  makeRoot();
  ZQADView ad;
  ZQADView::setLaunchADView(&ad);
  root->shownoticeAlertWithError("登录失败");
  EXPECT_TRUE(errorToasts().empty()) << "not while the advertisement covers the screen";
  // Taken away before finish(), as the pointer is to a local object. The waiting message must
  // therefore come from the advertisement's own end, and it comes exactly once.
  ZQADView::setLaunchADView(nullptr);
  ad.finish();
  EXPECT_EQ(errorToasts(), (std::vector<std::string>{"登录失败"}));
  root->shownoticeAlertWithError("again");
  EXPECT_EQ(errorToasts().size(), 2u) << "no advertisement: at once";
}

// No lock kind is stored at first, so the menu can open and the section stays on top.
TEST_F(RootTest, ForegroundOpensAWaitingAlarmAndBackgroundClosesTheMenu) {
  store.saveBool("PRIVACY_POLICY_FLAG", true);
  store.writeLaunchFlag(true);
  makeRoot();
  root->show();
  root->presentLeftMenuViewController();
  root->enterBackground();
  EXPECT_FALSE(root->isMenuVisible());
  root->enterForeground();
  EXPECT_EQ(content(), "LiveNavigationController") << "nothing waiting: the section stays";
  store.hasAlarmEventNotification = true;
  // Stored while the root is already running: the kind is read again at each return to the
  // foreground, not just at start.
  store.saveInteger("kPasswordType", 9002);
  // The alarm's section is put in and the lock ends up over it; in the other order the lock would
  // lie on the section that was replaced.
  root->enterForeground();
  EXPECT_EQ(content(), "EventsManagerNavigationController");
  EXPECT_FALSE(store.hasAlarmEventNotification);
  EXPECT_EQ(top(), "ZQGeustruePWDCheckViewController") << "the lock lies over the events";
  root->createSynConfigInfo();
  // One in total, so neither the start nor the returns to the foreground above had called the
  // service already.
  EXPECT_EQ(syncs, 1);
}

// What counts is the owner: screens and alerts that belong to the section, the root or the window
// are hidden by the lock, and one that belongs to the lock itself is not.
TEST_F(RootTest, WhatIsPresentedWhileLockedWaitsUnderTheLock) {
  store.saveBool("PRIVACY_POLICY_FLAG", true);
  store.writeLaunchFlag(true);
  store.saveInteger("kPasswordType", 9001);
  QWidget window;
  window.resize(platform::ui::kDefaultWindowSize);
  makeRoot();
  // The window deletes its child when the test ends, so the fixture must not keep ownership too.
  // That happens before TearDown(), with the services still set.
  ZQRootViewController *r = root.release();  // the window's now
  r->setParent(&window);
  r->setGeometry(window.rect());
  window.show();
  ASSERT_EQ(top(r), "ZQTextPWDCheckViewController");
  ViewController *lock = r->topContentScreen();
  // The section's own screen lies at the bottom of the stack, under the lock.
  ViewController *section = stack(r)->viewControllers().front();

  // From elsewhere while locked (a push, a prompt on a timer): a screen
  // presented by the section, an alert over the window and one over the
  // root wait out of sight; the lock's own alert shows.
  auto *pushed = new ViewController;
  section->presentViewController(pushed, false);
  auto alertOver = [](QWidget *owner) {
    auto *alert =
        new ZQAlertController(QMessageBox::NoIcon, "", "question", QMessageBox::Ok, owner);
    alert->show();
    return alert;
  };
  ZQAlertController *overWindow = alertOver(&window);
  ZQAlertController *overRoot = alertOver(r);
  ZQAlertController *lockOwn = alertOver(lock);
  EXPECT_FALSE(pushed->isVisible());
  EXPECT_FALSE(overWindow->isVisible());
  EXPECT_FALSE(overRoot->isVisible());
  EXPECT_TRUE(lockOwn->isVisible());
  EXPECT_TRUE(lock->isVisible());
  delete lockOwn;

  // Passed: they come back, over the section.
  r->onTextPWDCheckResult(true, lock);
  // The same objects are visible again, so the lock had hidden them and not closed them.
  EXPECT_TRUE(pushed->isVisible());
  EXPECT_TRUE(overWindow->isVisible());
  EXPECT_TRUE(overRoot->isVisible());

  // Locked again with the alert still open: it waits again.
  r->enterForeground();
  ASSERT_EQ(top(r), "ZQTextPWDCheckViewController");
  EXPECT_FALSE(overWindow->isVisible());
  EXPECT_FALSE(pushed->isVisible());
  EXPECT_TRUE(r->topContentScreen()->isVisible());
}

// Three things each hold the orientation: the welcome section, a pane in full screen and the
// advertisement. The test lifts them one at a time, and a turn to landscape is granted once none
// is left.
TEST_F(RootTest, OrientationsOfTheWholeApp) {
  const unsigned kAll = platform::ui::kMaskAllButUpsideDown;
  makeRoot();  // first start: welcome
  EXPECT_FALSE(root->shouldAutorotate());
  EXPECT_EQ(root->supportedInterfaceOrientations(), platform::ui::kMaskPortrait);
  // Starts from a known portrait, so that asking for landscape is a real change.
  platform::ui::ScreenMetrics::setStatusBarOrientation(Orientation::Portrait);
  EXPECT_FALSE(
      OrientationRules::requestOrientation(nullptr, root.get(), Orientation::LandscapeLeft));
  // Written straight to the store while the welcome section stays in place: the root decides by
  // the stored identifier, not by its content.
  store.currentIdentifier = "LiveNavigationController";
  EXPECT_TRUE(root->shouldAutorotate());
  EXPECT_EQ(OrientationRules::supportedMask(root.get()), kAll);
  ZQFullScreenFlag::setFullScreen(true);
  EXPECT_FALSE(root->shouldAutorotate()) << "a pane full screen keeps the orientation";
  EXPECT_FALSE(
      OrientationRules::requestOrientation(nullptr, root.get(), Orientation::LandscapeLeft));
  ZQFullScreenFlag::setFullScreen(false);
  store.isShowAdvertisement = true;
  EXPECT_FALSE(root->shouldAutorotate());
  store.isShowAdvertisement = false;
  EXPECT_TRUE(
      OrientationRules::requestOrientation(nullptr, root.get(), Orientation::LandscapeLeft));
}
