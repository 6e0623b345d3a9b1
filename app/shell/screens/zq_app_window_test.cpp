// The app's window drives the life cycle: hidden is the background (the
// menu closes), shown again the foreground, closed the termination; a click
// outside the text field being edited puts the keyboard down; the snapshot
// draws the window closed and with the menu open. It opens fitted to its
// screen, keeps a least size and the app's icon; Esc closes what is on top
// and Enter presses a form's submit.
#include "app/shell/screens/zq_app_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_alert_keys.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_menu_view_controller.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "platform/foundation/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/orientation_rules.h"
#include "platform/ui/window_fit.h"

namespace {

// Keeps the life cycle calls in the order they came, so that one comparison with a list catches a
// missing, repeated or misplaced call.
struct LifeJournal : platform::ApplicationDelegate {
  std::vector<std::string> lines;
  void applicationWillEnterForeground() override { lines.push_back("foreground"); }
  void applicationDidEnterBackground() override { lines.push_back("background"); }
  void applicationWillTerminate() override { lines.push_back("terminate"); }
};

// Registers the kit's screens before the shell's, as shell_screens.h asks, and swaps the app's
// delegate and the screens' services for the length of one test.
class AppWindowTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerShellScreens();
    // The services are reached through static calls and outlive a test: set before a root is made,
    // and reset in TearDown() so that the next test does not inherit them.
    ZQMenuViewController::services().unreadCount = [] { return int64_t{0}; };
    ZQRootViewController::services().login = nullptr;
    // The journal is a member and dies with the fixture, so the delegate found here is kept and
    // put back in TearDown(); otherwise the application would be left pointing at a destroyed
    // object.
    previous = platform::Application::shared().delegate();
    platform::Application::shared().setDelegate(&journal);
  }
  void TearDown() override {
    platform::Application::shared().setDelegate(previous);
    ZQMenuViewController::resetServices();
    ZQRootViewController::resetServices();
    BaseScreensTest::TearDown();
  }
  // The same two steps as the registered factory. The root has no parent yet: ZQAppWindow's
  // constructor makes it a child, and the window then deletes it.
  ZQRootViewController *makeRoot() {
    auto *root = new ZQRootViewController;
    root->awakeFromNib();
    return root;
  }
  LifeJournal journal;
  platform::ApplicationDelegate *previous = nullptr;
};

}  // namespace

TEST_F(AppWindowTest, HiddenShownAndClosedDriveTheLifeCycle) {
  int closed = 0;
  ZQAppWindow window(makeRoot(), [&] { ++closed; });
  window.show();
  // showEvent() only sets shownOnce_ the first time and returns before toForeground().
  EXPECT_TRUE(journal.lines.empty()) << "the first show is the launch";
  EXPECT_EQ(window.root()->size(), window.size());
  // Opened so that the check after hide() shows the menu closed by the trip to the background, and
  // not merely closed from the start.
  window.root()->presentLeftMenuViewController();
  window.hide();
  EXPECT_TRUE(window.inBackground());
  EXPECT_FALSE(window.root()->isMenuVisible());
  EXPECT_EQ(platform::Application::shared().applicationState(),
            platform::Application::State::Background);
  window.show();
  EXPECT_FALSE(window.inBackground());
  // closeEvent() sets terminated_ before the window is hidden. The hide that follows still reaches
  // toBackground(), which then returns at once, so the journal ends with "terminate" and gets no
  // second "background".
  window.close();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"background", "foreground", "terminate"}));
  EXPECT_EQ(closed, 1);
}

TEST_F(AppWindowTest, AClickOutsideTheTextFieldPutsTheKeyboardDown) {
  ZQAppWindow window(makeRoot());
  auto *field = new QLineEdit(window.root()->contentViewController());
  field->setGeometry(20, 200, 200, 30);
  field->show();
  window.show();
  // A widget has the keyboard focus only while its window is the active one; without this the
  // ASSERT below would fail.
  QApplication::setActiveWindow(&window);
  field->setFocus();
  ASSERT_TRUE(field->hasFocus());
  // The filter sits on the application and sees this press too, but returns early because the
  // target is the focused field itself.
  QTest::mouseClick(field, Qt::LeftButton);
  EXPECT_TRUE(field->hasFocus()) << "a click in the field keeps it";
  // The field covers x 20 to 219 and y 200 to 229, so (200, 600) is well below it. The press goes
  // to the field's parent, which is neither the field nor inside it, and the filter clears the
  // focus.
  QTest::mouseClick(window.root()->contentViewController(), Qt::LeftButton, {}, QPoint(200, 600));
  EXPECT_FALSE(field->hasFocus());
}

TEST_F(AppWindowTest, SnapshotDrawsTheWindowClosedAndOpen) {
  QTemporaryDir dir;
  ZQAppWindow window(makeRoot());
  window.show();
  // True only when both pictures were saved.
  ASSERT_TRUE(window.snapshot(dir.path()));
  EXPECT_TRUE(QFile::exists(dir.filePath("window.png")));
  EXPECT_TRUE(QFile::exists(dir.filePath("window-menu.png")));
  // snapshot() opens the menu for its second picture and has to leave it closed again.
  EXPECT_FALSE(window.root()->isMenuVisible());
}

TEST_F(AppWindowTest, TurnsAsTheRulesAllow) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  bool drawArea = false;
  // The rule holds a reference to the local drawArea, so it has to be taken out at the end of the
  // test, before that variable goes.
  platform::ui::OrientationRules::setWindowRule([&] { return drawArea ? 24u : 26u; });
  ZQAppWindow window(makeRoot());  // first start: the welcome section, upright
  window.show();
  const QSize upright = window.size();
  const QSize turned = upright.transposed();
  // `turned` is the expected answer and `size` the window's size after the request, whether
  // granted or refused.
  struct Case {
    const char *current;
    bool drawArea;
    Orientation to;
    bool turned;
    QSize size;
  };
  // The rows share one window, so each starts from the size the row before left: the refused
  // Portrait in the fourth stays landscape, and the fifth brings the window upright. Reordering
  // them changes the expected sizes.
  const Case cases[] = {
      {"welcomeLoginNavigationController", false, Orientation::LandscapeLeft, false, upright},
      {"LiveNavigationController", false, Orientation::LandscapeLeft, true, turned},
      {"LiveNavigationController", false, Orientation::LandscapeRight, true, turned},
      {"LiveNavigationController", true, Orientation::Portrait, false, turned},
      {"LiveNavigationController", false, Orientation::Portrait, true, upright},
      {"LiveNavigationController", false, Orientation::PortraitUpsideDown, false, upright},
  };
  for (const Case &c : cases) {
    // The first two rows ask for the same turn and differ only in this identifier: refused in the
    // welcome section, granted in the live one.
    store.currentIdentifier = c.current;
    drawArea = c.drawArea;
    // Read before the request, since a refused turn must leave the orientation as it was.
    const Orientation before = ScreenMetrics::statusBarOrientation(&window);
    EXPECT_EQ(window.requestOrientation(c.to), c.turned) << c.current << int(c.to);
    EXPECT_EQ(window.size(), c.size) << c.current << int(c.to);
    // The root has no layout of its own in the window; resizeEvent() gives it the new size.
    EXPECT_EQ(window.root()->size(), c.size);
    EXPECT_EQ(ScreenMetrics::statusBarOrientation(&window), c.turned ? c.to : before);
  }
  platform::ui::OrientationRules::setWindowRule(nullptr);
}

TEST_F(AppWindowTest, OpensFittedToItsScreenNoSmallerThanItsScreensAndWithTheIcon) {
  using platform::ui::kMinimumWindowSize;
  ZQAppWindow window(makeRoot());
  ASSERT_TRUE(window.screen());
  // Checked before show(), as the constructor already places the window.
  EXPECT_EQ(window.geometry(),
            platform::ui::fitWindowGeometry(platform::ui::kDefaultWindowSize, kMinimumWindowSize,
                                            window.screen()->availableGeometry()));
  window.show();
  // The least size is set by the first setVisible(true), so it can only be checked from here on.
  EXPECT_EQ(window.minimumSize(), kMinimumWindowSize);
  window.resize(200, 300);
  EXPECT_EQ(window.size(), kMinimumWindowSize) << "shrunk no further than its screens lay out";
  EXPECT_FALSE(window.windowIcon().pixmap(64, 64).isNull());
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  EXPECT_FALSE(QIcon(":/talvex/256x256/apps/talvex.png").pixmap(256, 256).isNull());

  // A size given before it shows wins: turned, or even below the minimum.
  const std::pair<QSize, QSize> given[] = {{{600, 400}, {600, 360}}, {{300, 500}, {300, 500}}};
  // 600x400 is wide, so the minimum is laid on its side and then cut to the given size: its height
  // of 360 stays, its width comes down to 600. 300x500 is below the upright minimum both ways and
  // becomes the least size itself.
  for (const auto &[size, least] : given) {
    ZQAppWindow sized(makeRoot());
    // Has to come before show(), which derives the minimum from the size the window has at that
    // moment.
    sized.resize(size);
    sized.show();
    EXPECT_EQ(sized.size(), size);
    EXPECT_EQ(sized.minimumSize(), least);
  }
}

TEST_F(AppWindowTest, EscClosesTheTopAlertTheMenuThenThePresentedScreen) {
  ZQAppWindow window(makeRoot());
  window.show();
  QApplication::setActiveWindow(&window);
  // The key goes to the focused widget when it is inside the window, as a real one would, and
  // climbs from parent to parent to the window's keyPressEvent() if nobody takes it.
  auto escape = [&] {
    QWidget *to = QApplication::focusWidget();
    QTest::keyClick(to && window.isAncestorOf(to) ? to : &window, Qt::Key_Escape);
  };
  window.root()->presentLeftMenuViewController();
  ASSERT_TRUE(window.root()->isMenuVisible());
  escape();
  EXPECT_FALSE(window.root()->isMenuVisible());

  // A plain controller has no navigation bar and no stack, so closeTopmost() skips the back button
  // and the pop and goes straight to the dismissal.
  auto *sheet = new platform::ui::ViewController;
  window.root()->presentViewController(sheet, false);
  std::vector<std::string> calls;
  // A QPointer turns null if the box is deleted on closing, which is why the later check tests it
  // before asking for its visibility.
  QPointer<QMessageBox> box = ZQCustomAlertView::initAlertControllerWithTitle(
      "", "离开？", 1, sheet, "取消", [&] { calls.push_back("cancel"); }, "离开",
      [&] { calls.push_back("leave"); });
  ASSERT_TRUE(box && box->isVisible());
  escape();
  // Esc answers the alert through its cancel action; the other action must not run.
  EXPECT_EQ(calls, std::vector<std::string>{"cancel"});
  EXPECT_FALSE(box && box->isVisible());
  EXPECT_EQ(window.root()->presentedViewController(), sheet) << "the alert went, not the screen";
  escape();
  EXPECT_FALSE(window.root()->presentedViewController());
  escape();  // nothing over the root: nothing happens
  // With the section at its first screen closeTopmost() returns false, and the key falls through
  // to QWidget, which closes only popups on Esc.
  EXPECT_TRUE(window.isVisible());
}

TEST_F(AppWindowTest, UnderTheAppLockEscAndTheMenuReachNothingAndAnOpenScreenWaits) {
  // Both flags are in the store before makeRoot(), so the root awakes with them already set.
  store.saveBool("PRIVACY_POLICY_FLAG", true);
  store.writeLaunchFlag(true);
  ZQAppWindow window(makeRoot());
  window.show();
  QApplication::setActiveWindow(&window);
  ZQRootViewController *root = window.root();
  auto *sheet = new platform::ui::ViewController;
  root->presentViewController(sheet, false);
  ASSERT_TRUE(sheet->isVisible());
  // A gesture lock set, the window down and back: the lock comes over all.
  store.saveInteger("kPasswordType", 9002);
  // This show() is not the launch, so it runs toForeground() and with it the root's
  // enterForeground(); the lock is expected directly afterwards.
  window.hide();
  window.show();
  ASSERT_TRUE(root->isLocked());
  auto *nav = dynamic_cast<platform::ui::NavigationController *>(root->contentViewController());
  ASSERT_TRUE(nav);
  platform::ui::ViewController *lock = nav->topViewController();
  ASSERT_EQ(lock->identifier(), "ZQGeustruePWDCheckViewController");
  EXPECT_FALSE(sheet->isVisible()) << "the open screen waits behind the lock";
  // closeTopmost() answers true at isLocked(), before it looks at presented screens or the stack.
  // Without that stop, repeated presses could dismiss the waiting sheet or pop the lock.
  for (int i = 0; i < 3; ++i) QTest::keyClick(&window, Qt::Key_Escape);
  root->presentLeftMenuViewController();
  EXPECT_FALSE(root->isMenuVisible());
  EXPECT_EQ(nav->topViewController(), lock);
  // Hidden behind the lock but still presented, so it can come back once the lock is passed.
  EXPECT_EQ(root->presentedViewController(), sheet);
  // Reports a passed check directly, without drawing a gesture.
  root->onGeustruePWDCheckResult(true, lock);
  EXPECT_FALSE(root->isLocked());
  EXPECT_TRUE(sheet->isVisible()) << "back once the lock is passed";
}

TEST_F(AppWindowTest, AFormsFirstFieldHasTheFocusAndEnterPressesItsSubmit) {
  ZQAppWindow window(makeRoot());
  window.show();
  QApplication::setActiveWindow(&window);
  auto *form = new platform::ui::ViewController;
  // Made before the user field but placed lower, at y 160 against 100, so that order of creation
  // and order on the screen disagree and the focus check can tell which one counts.
  auto *password = new QLineEdit(form);
  password->setGeometry(20, 160, 200, 30);
  auto *user = new QLineEdit(form);
  user->setGeometry(20, 100, 200, 30);
  auto *login = new QPushButton("登录", form);
  login->setGeometry(20, 220, 200, 40);
  // The mark makes this controller a form; focusFormOf() climbs from the marked button to the
  // nearest controller and looks for the first field there.
  ZQAlertKeys::markSubmitButton(login);
  int logins = 0;
  QObject::connect(login, &QPushButton::clicked, [&] { ++logins; });
  window.root()->presentViewController(form, false);
  // The focus is given by a zero timer started at the Show event, so the event loop must run once
  // before the check.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), user) << "the first field, by place";
  QTest::keyClick(user, Qt::Key_Return);
  EXPECT_EQ(logins, 1);
  password->setFocus();
  // The keypad's Enter carries KeypadModifier, which keyPressEvent() masks out before it asks for
  // a key without modifiers.
  QTest::keyClick(password, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(logins, 2);
  login->setEnabled(false);
  // The submit is still found, so the key is used up, but click() is not called.
  QTest::keyClick(password, Qt::Key_Return);
  EXPECT_EQ(logins, 2) << "a disabled submit is not pressed";
  // A screen over the form has no submit of its own: Enter there is not the
  // form's, and its field is not given the focus.
  login->setEnabled(true);
  auto *over = new platform::ui::ViewController;
  auto *note = new QLineEdit(over);
  note->setGeometry(20, 100, 200, 30);
  password->setFocus();
  // This screen has no marked button, so its Show event should start no focusing.
  window.root()->presentViewController(over, false);
  QApplication::processEvents();
  EXPECT_FALSE(note->hasFocus());
  note->setFocus();
  QTest::keyClick(note, Qt::Key_Return);
  EXPECT_EQ(logins, 2);
  // A stack with a form below its top screen: the top screen's field is left alone.
  auto *stack = new platform::ui::NavigationController;
  auto *below = new platform::ui::ViewController;
  // The submit belongs to the lower screen, so it is not shown once `top` is pushed over it, and
  // focusFormOf() ends without choosing a field.
  ZQAlertKeys::markSubmitButton(new QPushButton("保存", below));
  new QLineEdit(below);
  auto *top = new platform::ui::ViewController;
  auto *search = new QLineEdit(top);
  stack->pushViewController(below, false);
  stack->pushViewController(top, false);
  note->setFocus();
  window.root()->presentViewController(stack, false);
  // Lets a pending focus timer run; without it the check below would pass even if the field were
  // about to take the focus.
  QApplication::processEvents();
  EXPECT_FALSE(search->hasFocus());
}
