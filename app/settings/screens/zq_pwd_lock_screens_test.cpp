// The app lock's screens read back offscreen: a gesture drawn twice is
// stored and then unlocks through the root container at launch and on
// return; a three-point drawing is never counted; the numeric check's
// lock-out on the test clock; the set screen's typing rules; the choice
// screen by the stored kind; and the edge swipe refused over each.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/settings/screens/settings_screens.h"
#include "app/settings/screens/zq_gesture_pwd_screens.h"
#include "app/settings/screens/zq_pwd_protection_view_controller.h"
#include "app/settings/screens/zq_text_pwd_screens.h"
#include "app/settings/zq_app_lock_secret.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_menu_view_controller.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

using platform::ui::NavigationController;
using platform::ui::ViewController;

namespace {

// The tests take one of two ways in: open puts a single screen on a navigation stack of its own,
// makeRoot builds the whole root container. Both run on a manual clock and the main queue, so a
// wait passes only when a test calls settle or sets the clock. What the screens said is read back
// from the recorded presenter calls, and what they stored from the base fixture's store.
class LockScreensTest : public BaseScreensTest {
 protected:
  // The iteration count, the clock and the menu's services are set through statics and so outlast
  // a single test; TearDown has to set each again. The screens must be registered before a test
  // opens one by its identifier.
  void SetUp() override {
    BaseScreensTest::SetUp();
    ZQAppLockSecret::setIterations(1000);
    platform::Clock::install(clock);
    registerKitScreens();
    registerShellScreens();
    registerLockScreens();
    ZQMenuViewController::services().unreadCount = [] { return int64_t{0}; };
  }
  // The order matters: the screens go first, then the services they may call, then the queue is
  // drained while the manual clock is still installed, so work left over from a screen doesn't run
  // on another clock.
  void TearDown() override {
    root.reset();
    nav.reset();
    ZQRootViewController::resetServices();
    ZQMenuViewController::resetServices();
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
    ZQAppLockSecret::setIterations(0);
    BaseScreensTest::TearDown();
  }

  // Opens a screen by its identifier on a new stack and returns it as T, or null with a failed
  // expectation when it is of another type. The previous stack is destroyed when nav is assigned,
  // so a pointer from an earlier open must not be used afterwards.
  template <class T>
  T *open(const char *identifier) {
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(platform::ui::kDefaultWindowSize);
    // A plain screen lies underneath, so the tested one is not the bottom of the stack and there
    // is something to go back to.
    nav->pushViewController(new ZQBaseViewController, false);
    ViewController *screen = ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
    auto *typed = dynamic_cast<T *>(screen);
    EXPECT_NE(typed, nullptr) << identifier;
    // Has to come before loadViewIfNeeded below, as a check screen expects its input before it is
    // loaded.
    if (auto *check = dynamic_cast<ZQPwdCheckScreen *>(screen)) check->setIsShowBackButton(true);
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    settle(0);
    return typed;
  }
  // Moves the clock by way of the main queue, so ticks and delayed work falling due on the way can
  // run. Zero seconds serves for work that is due already.
  void settle(double seconds) { platform::mainQueue()->advanceClock(*clock, seconds); }

  // Presses on the first point, sends one move per point and releases on the last. The list must
  // not be empty, since front() and back() are undefined then; the test for an empty drawing sends
  // its own mouse events instead.
  static void draw(GesturePwdView *pad, const std::vector<int> &points) {
    auto at = [pad](int n) {
      ZQPadPoint p = pad->getPointByNumber(n);
      return QPoint(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    QTest::mousePress(pad, Qt::LeftButton, {}, at(points.front()));
    for (int n : points) QTest::mouseMove(pad, at(n));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, at(points.back()));
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &call : presenter->calls())
      if (call.what == "toast") out.push_back(call.text);
    return out;
  }
  // An empty string stands for no toast at all, so a comparison fails with a readable message
  // where back() on an empty list would be undefined.
  std::string lastToast() const { return toasts().empty() ? "" : toasts().back(); }
  // The lock screen on top of the root's content, loaded as when shown.
  ZQGeustruePWDCheckViewController *rootLock() {
    // Null when another screen is on top, so callers assert the result before they draw on it.
    auto *check = dynamic_cast<ZQGeustruePWDCheckViewController *>(root->topContentScreen());
    if (check) check->loadViewIfNeeded();
    settle(0);
    return check;
  }
  std::string top() const {
    ViewController *t = root->topContentScreen();
    return t ? t->identifier().toStdString() : "";
  }
  // Whatever the launch depends on, such as the stored secret and the launch flags, must be in the
  // store before this call, because the top screen is judged right after it.
  void makeRoot() {
    root = std::make_unique<ZQRootViewController>();
    root->resize(platform::ui::kDefaultWindowSize);
    root->awakeFromNib();
    root->loadViewIfNeeded();
    settle(0);
  }

  // Stands still between calls, which is what lets the tests expect exact seconds in the lock-out
  // messages.
  std::shared_ptr<platform::ManualClock> clock =
      std::make_shared<platform::ManualClock>(1800000000.0);
  std::unique_ptr<ZQBaseNavigationController> nav;
  std::unique_ptr<ZQRootViewController> root;
};

}  // namespace

// Follows one pattern, 1-2-3-6, from the set screen through the store to the root's lock. The set
// screen is destroyed before the root is built, so the unlock can rest only on what was stored.
TEST_F(LockScreensTest, AGestureDrawnTwiceIsStoredAndUnlocksAtLaunchAndOnReturn) {
  auto *set = open<ZQModifyGesturePasswordViewController>("ZQModifyGesturePasswordViewController");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->maxPWDView->size(), QSize(230, 230));
  EXPECT_EQ(set->minPWDView->size(), QSize(38, 38));
  draw(set->maxPWDView, {1, 2, 3, 6});
  EXPECT_EQ(set->titleLabel->text().toStdString(), "再次绘制手势密码");
  EXPECT_TRUE(set->minPWDView->model().isSelected(6)) << "the small pad shows the first";
  draw(set->maxPWDView, {1, 2, 3, 6});
  EXPECT_EQ(lastToast(), "手势密码设置成功！");
  EXPECT_EQ(store.defaults().integerFor("kPasswordType"), 9002);
  EXPECT_FALSE(store.defaults().has("kPasswordMD5String"));
  nav.reset();

  store.saveBool("PRIVACY_POLICY_FLAG", true);
  store.writeLaunchFlag(true);
  makeRoot();
  ASSERT_EQ(top(), "ZQGeustruePWDCheckViewController") << "at launch";
  auto *check = rootLock();
  ASSERT_TRUE(check);
  EXPECT_FALSE(check->isShowBackButton());
  EXPECT_EQ(check->delegateObject(), root.get());
  // Four points are enough to be judged, so this wrong pattern counts: one of five tries is used
  // and the toast offers four more. The right pattern afterwards sets the count back to 0.
  draw(check->maxPWDView, {1, 2, 3, 5});
  EXPECT_EQ(lastToast(), "密码输入错误，您还能输入4次");
  EXPECT_EQ(top(), "ZQGeustruePWDCheckViewController");
  draw(check->maxPWDView, {1, 2, 3, 6});
  settle(1);
  EXPECT_EQ(top(), "LiveNavigationController") << "the lock is gone";
  EXPECT_EQ(store.readPasswdInpurEeeorWithNumber(), 0);

  root->enterForeground();
  ASSERT_EQ(top(), "ZQGeustruePWDCheckViewController") << "on return";
  // A second return while the lock is still up must leave the stack at two screens, the content
  // and one lock.
  root->enterForeground();
  auto *stack = dynamic_cast<NavigationController *>(root->contentViewController());
  ASSERT_TRUE(stack);
  EXPECT_EQ(stack->viewControllers().size(), 2u) << "never a second one";
  // Fetched again because the earlier pointer belongs to the lock that was taken away at launch.
  check = rootLock();
  ASSERT_TRUE(check);
  draw(check->maxPWDView, {1, 2, 3, 6});
  settle(1);
  EXPECT_EQ(top(), "LiveNavigationController");
}

TEST_F(LockScreensTest, GestureSetScreenStartsAgainOnAMismatchOrAShortDrawing) {
  auto *set = open<ZQModifyGesturePasswordViewController>("ZQModifyGesturePasswordViewController");
  draw(set->maxPWDView, {1, 2, 3, 6});
  // The same four points in reverse: the order is part of the pattern, so 6-3-2-1 does not confirm
  // 1-2-3-6.
  draw(set->maxPWDView, {6, 3, 2, 1});
  EXPECT_EQ(lastToast(), "两次绘制图案不一致，请重新绘制！");
  EXPECT_EQ(set->titleLabel->text().toStdString(), "请绘制解锁图案");
  EXPECT_TRUE(set->isFirst);
  draw(set->maxPWDView, {1, 2, 3, 6});
  // Three points are one short of the minimum. Even as the second drawing this discards the
  // accepted first one, clears the small pad and goes back to the first step, with a different
  // prompt from the one after a mismatch.
  draw(set->maxPWDView, {1, 2, 3});
  EXPECT_EQ(lastToast(), "至少连接4个点，请重新绘制！");
  EXPECT_EQ(set->titleLabel->text().toStdString(), "绘制手势密码");
  EXPECT_TRUE(set->isFirst);
  EXPECT_FALSE(set->minPWDView->model().isSelected(1));
  EXPECT_FALSE(store.defaults().has("kPasswordType"));
}

TEST_F(LockScreensTest, GestureCheckNeverCountsAShortOrEmptyDrawing) {
  ASSERT_TRUE(ZQAppLockSecret(store).store(ZQAppLockSecret::kGesture, "14789"));
  auto *check = open<ZQGeustruePWDCheckViewController>("ZQGeustruePWDCheckViewController");
  EXPECT_TRUE(check->navigationBar()->backButton->isVisibleTo(check));
  // The first three points of the stored 1-4-7-8-9: too short to be judged, so it earns a hint but
  // uses up no try.
  draw(check->maxPWDView, {1, 4, 7});
  EXPECT_EQ(lastToast(), "至少连接4个点，请重新绘制！");
  EXPECT_EQ(store.readPasswdInpurEeeorWithNumber(), 0);
  presenter->clear();
  // Pressed and released away from the points with no move in between, so the drawing stays empty.
  // It must not even bring up the hint for a short one.
  QTest::mousePress(check->maxPWDView, Qt::LeftButton, {}, QPoint(70, 70));
  QTest::mouseRelease(check->maxPWDView, Qt::LeftButton, {}, QPoint(160, 70));
  EXPECT_TRUE(toasts().empty()) << "nothing joined, nothing said";
  EXPECT_EQ(store.readPasswdInpurEeeorWithNumber(), 0);
}

TEST_F(LockScreensTest, GestureCheckLockOutAndThePadAfterIt) {
  ASSERT_TRUE(ZQAppLockSecret(store).store(ZQAppLockSecret::kGesture, "14789"));
  auto *check = open<ZQGeustruePWDCheckViewController>("ZQGeustruePWDCheckViewController");
  // All five wrong drawings fall at the same moment T, as the clock is not moved between them. The
  // fifth starts the lock-out, which announces 30 seconds but is over at T+29: after 10 seconds
  // the toast says 29 - 10 = 19, and the further 19 seconds lead exactly to the end.
  for (int i = 0; i < 5; ++i) draw(check->maxPWDView, {1, 2, 3, 6});
  EXPECT_EQ(lastToast(), "输入错误5次，请30秒后再试");
  settle(10);
  draw(check->maxPWDView, {1, 4, 7, 8, 9});
  EXPECT_EQ(lastToast(), "输入错误5次，请19秒后再试") << "refused, even the right one";
  // A refused drawing is also wiped from the pad, so its points don't run into the next one.
  EXPECT_EQ(check->maxPWDView->model().password(), "");
  settle(19);  // T+29
  draw(check->maxPWDView, {1, 4, 7, 8, 9});
  EXPECT_EQ(store.readPasswdInpurEeeorWithNumber(), 0) << "the first drawing counts again";
}

TEST_F(LockScreensTest, NumericCheckLocksOutAndHoldsAcrossANewScreen) {
  ASSERT_TRUE(ZQAppLockSecret(store).store(ZQAppLockSecret::kNumeric, "2468"));
  auto *check = open<ZQTextPWDCheckViewController>("ZQTextPWDCheckViewController");
  const std::vector<std::string> expected = {
      "密码输入错误，您还能输入4次", "密码输入错误，您还能输入3次", "密码输入错误，您还能输入2次",
      "密码输入错误，您还能输入1次", "输入错误5次，请30秒后再试"};
  for (const std::string &e : expected) {
    check->pwdTextField->setText("1111");
    check->onClickOKButton();
    // The outcome of a judged code is read after half a second on the queue, whereas the refusal
    // further down is read at once.
    settle(0.5);
    EXPECT_EQ(lastToast(), e);
    EXPECT_TRUE(check->pwdTextField->text().isEmpty());
  }
  // The lock-out is measured from the stored time and not from the last click, since the settle
  // calls have moved the clock on since then.
  const int64_t t = store.readPasswdInpurEeeorWithcodeTime().value_or(0);
  // Only whole seconds count: at t+28.9 the elapsed time is 28, which leaves 29 - 28 = 1 second in
  // the toast. The screen is opened anew to show that the lock-out lives in the store and can't be
  // escaped by leaving the screen.
  clock->setWall(static_cast<double>(t + 28) + 0.9);
  check = open<ZQTextPWDCheckViewController>("ZQTextPWDCheckViewController");
  check->pwdTextField->setText("2468");
  check->onClickOKButton();
  EXPECT_EQ(lastToast(), "输入错误5次，请1秒后再试") << "a new screen: refused to T+28";
  clock->setWall(static_cast<double>(t + 29));
  check->pwdTextField->setText("2468");
  check->onClickOKButton();
  settle(0.5);
  EXPECT_EQ(store.readPasswdInpurEeeorWithNumber(), 0) << "accepted from T+29";
  presenter->clear();
  // An empty field is answered with its own message and uses up no try, so the count stays at 0.
  check->pwdTextField->clear();
  check->onClickOKButton();
  settle(0.5);
  EXPECT_EQ(lastToast(), "密码不能为空，请重新输入！");
  EXPECT_EQ(store.readPasswdInpurEeeorWithNumber(), 0);
}

TEST_F(LockScreensTest, NumericSetScreenTakesDigitsOnlyAndStoresTheCode) {
  auto *set = open<ZQModifyTextPasswordViewController>("ZQModifyTextPasswordViewController");
  set->pwd1TextField->setFocus();
  // Typed key by key, so the letter is dropped and the digits around it stay: 12a3 becomes 123.
  QTest::keyClicks(set->pwd1TextField, "12a3");
  EXPECT_EQ(set->pwd1TextField->text(), "123");
  set->pwd1TextField->clear();
  set->pwd1TextField->insert("12345678");
  EXPECT_EQ(set->pwd1TextField->text(), "123456") << "a paste is cut to six";
  set->pwd2TextField->clear();
  set->onClickOkButton();
  EXPECT_EQ(lastToast(), "密码输入不一致，请重新输入！");
  EXPECT_TRUE(set->pwd1TextField->text().isEmpty());
  // One digit is a valid code; the set screen limits the length at the top but asks for no minimum
  // beyond not being empty.
  set->pwd1TextField->setText("7");
  set->pwd2TextField->setText("7");
  set->onClickOkButton();
  EXPECT_EQ(lastToast(), "数字密码设置成功！");
  EXPECT_EQ(store.defaults().integerFor("kPasswordType"), 9001);
  EXPECT_TRUE(ZQAppLockSecret(store).matches("7"));
  auto *reset = open<ZQReSetTextPasswordProtectionViewController>(
      "ZQReSetTextPasswordProtectionViewController");
  // 1234 doesn't match the stored 7 either, yet the toast speaks of the empty new code: that is
  // checked before a wrong old one is reported.
  reset->pwdTextField->setText("1234");
  reset->onClickOKButton();
  EXPECT_EQ(lastToast(), "新密码不能为空，请重新输入！");
}

TEST_F(LockScreensTest, ChoiceScreenFollowsTheStoredKind) {
  // One row per stored kind: which button is checked, whether the reset row shows and with what
  // text, and which of the two lock rows can still be clicked. The row of the kind in use is the
  // disabled one.
  struct Case {
    int64_t kind;
    const char *checked;
    bool resetShown;
    const char *resetText;
    bool textEnabled, gestureEnabled;
  };
  const Case cases[] = {
      {9000, "noPsdButton", false, "", true, true},
      {9001, "textPsdButton", true, "重置数字密码", false, true},
      {9002, "geustPsdButton", true, "重置手势密码", true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    // Only the kind is written, without a secret, because the screen's look follows from the kind
    // alone.
    store.saveInteger("kPasswordType", c.kind);
    auto *choice = open<ZQPasswordProtectionViewController>("ZQPasswordProtectionViewController");
    nav->show();
    for (QPushButton *b : {choice->noPsdButton, choice->textPsdButton, choice->geustPsdButton})
      EXPECT_EQ(b->isChecked(), b->objectName() == c.checked) << b->objectName().toStdString();
    EXPECT_EQ(choice->reSetPsdView->isVisibleTo(choice), c.resetShown);
    if (c.resetShown) {
      EXPECT_EQ(choice->reSetPsdLable->text().toStdString(), c.resetText);
    }
    EXPECT_EQ(choice->textPsdButton->isEnabled(), c.textEnabled);
    EXPECT_EQ(choice->geustPsdButton->isEnabled(), c.gestureEnabled);
    EXPECT_FALSE(ZQBaseViewController::allowsSwipeBackOver(choice));
  }
  // From here on a real secret is needed, since choosing no lock has to be seen removing it as
  // well as setting the kind to 9000.
  ASSERT_TRUE(ZQAppLockSecret(store).store(ZQAppLockSecret::kNumeric, "1"));
  auto *choice = open<ZQPasswordProtectionViewController>("ZQPasswordProtectionViewController");
  choice->reSetPsdClick();
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQReSetTextPasswordProtectionViewController");
  nav->popViewControllerAnimated(false);
  choice->onClickNoneBtn();
  EXPECT_EQ(store.defaults().integerFor("kPasswordType"), 9000);
  EXPECT_FALSE(ZQAppLockSecret(store).hasSecret());
  EXPECT_TRUE(choice->textPsdButton->isEnabled());
  EXPECT_TRUE(choice->geustPsdButton->isEnabled());
  choice->onGuestPsdClick();
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQModifyGesturePasswordViewController");
}

TEST_F(LockScreensTest, TheEdgeSwipeNeverPopsACheckScreen) {
  for (const char *id : {"ZQTextPWDCheckViewController", "ZQGeustruePWDCheckViewController"}) {
    auto *screen = open<ViewController>(id);
    EXPECT_FALSE(ZQBaseViewController::allowsSwipeBackOver(screen)) << id;
    // Asks the stack's own recognizer too, so the rule is shown to reach the gesture and not just
    // the static function.
    EXPECT_FALSE(nav->gestureRecognizerShouldBegin(nav->interactivePopGestureRecognizer())) << id;
  }
  auto *set = open<ViewController>("ZQModifyTextPasswordViewController");
  EXPECT_TRUE(ZQBaseViewController::allowsSwipeBackOver(set));
}

TEST_F(LockScreensTest, TurningTheGestureSetScreenClearsThePadsButKeepsTheStep) {
  auto *set = open<ZQModifyGesturePasswordViewController>("ZQModifyGesturePasswordViewController");
  nav->show();
  draw(set->maxPWDView, {1, 2, 3, 6});
  ASSERT_TRUE(set->minPWDView->model().isSelected(6));
  // The orientation is set before the resize, so the layout that the resize brings about already
  // sees landscape.
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::LandscapeLeft);
  nav->resize(platform::ui::kDefaultWindowSize.transposed());
  QCoreApplication::processEvents();
  EXPECT_FALSE(set->minPWDView->model().isSelected(6));
  EXPECT_FALSE(set->minPWDView->isVisibleTo(set)) << "no small pad in landscape";
  EXPECT_FALSE(set->isFirst);
  // A single drawing completes the change, which shows that the first pattern is kept apart from
  // the pads that were cleared.
  draw(set->maxPWDView, {1, 2, 3, 6});
  EXPECT_EQ(lastToast(), "手势密码设置成功！");
}

TEST_F(LockScreensTest, APatternDrawnRightwardEndsOnThePadNotInTheSideMenu) {
  auto *set = open<ZQModifyGesturePasswordViewController>("ZQModifyGesturePasswordViewController");
  platform::ui::SideMenuContainer container;
  container.resize(platform::ui::kDefaultWindowSize);
  container.setMenuViewController(new ViewController);
  // The container takes the stack over, so nav has to let go of it or it would be deleted twice.
  // The set pointer stays valid as long as the container does, to the end of the test.
  container.setContentViewController(nav.release());
  container.show();
  settle(0);
  // 1 2 3 6 runs from the left third across a third of the width: the
  // menu's pan, had the pad not held it.
  draw(set->maxPWDView, {1, 2, 3, 6});
  EXPECT_FALSE(container.isMenuVisible());
  EXPECT_FALSE(set->isFirst) << "the first drawing taken";
  EXPECT_EQ(set->titleLabel->text().toStdString(), "再次绘制手势密码");
  EXPECT_TRUE(container.panGestureEnabled()) << "given back on release";
}
