/*
 * Exercises the navigation stack with real widgets: replacing the top, jumping to a screen or a
 * section, finding a screen by class and opening the side menu. Screens are deleted through the
 * event loop, so the tests hold them in QPointers and pump the loop to see them go.
 */
#include "app/kit/screens/zq_base_navigation_controller.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/side_menu_container.h"

using platform::ui::ViewController;

TEST_F(BaseScreensTest, ReplacingTheTopOfAStackOfOneLeavesOnlyTheNewScreen) {
  ZQBaseNavigationController nav;
  nav.resize(platform::ui::kDefaultWindowSize);
  // Turns null by itself when the screen is deleted, which is how the check below notices that the
  // old top has gone.
  QPointer<ViewController> first(new ZQBaseViewController);
  nav.pushViewController(first, false);
  nav.show();
  auto *next = new ZQBaseViewController;
  nav.deleteLastAddNextController(next);
  // A stack of one is the edge case: removing the top empties the list for a moment before the new
  // screen is appended.
  EXPECT_EQ(nav.viewControllers(), QList<ViewController *>{next});
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return first.isNull(); }, 2)) << "the old top goes";

  ZQBaseNavigationController empty;
  QPointer<ViewController> unused(new ZQBaseViewController);
  empty.deleteLastAddNextController(unused);
  EXPECT_TRUE(empty.viewControllers().isEmpty()) << "an empty stack stays empty";
  platform::ui::pumpUntil([&] { return unused.isNull(); }, 2);
}

TEST_F(BaseScreensTest, JumpPushesAScreenAndMakesAStackTheSideMenuContent) {
  // Runs the same jump twice, first with a plain screen and then with a stack, so each outcome is
  // also checked not to have the other's effects.
  for (bool section : {false, true}) {
    platform::ui::SideMenuContainer container;
    container.resize(platform::ui::kDefaultWindowSize);
    auto *nav = new ZQBaseNavigationController;
    nav->pushViewController(new ZQBaseViewController, false);
    container.setContentViewController(nav);
    container.show();
    // Cleared first, so the plain-screen pass can prove that a push leaves the remembered class
    // alone.
    store.currentNavigationClass = "";
    // The two branches have unrelated pointer types, so one is cast to the common base for the
    // conditional to compile.
    ViewController *next = section ? static_cast<ViewController *>(new ZQBaseNavigationController)
                                   : new ZQBaseViewController;
    nav->jumpToNextViewController(next);
    if (section) {
      EXPECT_EQ(container.contentViewController(), next);
      EXPECT_EQ(nav->viewControllers().size(), 1) << "nothing pushed";
      EXPECT_EQ(store.currentNavigationClass, "ZQBaseNavigationController");
    } else {
      EXPECT_EQ(container.contentViewController(), nav);
      EXPECT_EQ(nav->topViewController(), next);
      EXPECT_EQ(store.currentNavigationClass, "");
    }
  }
}

TEST_F(BaseScreensTest, FindsTheLowestScreenOfAClass) {
  ZQBaseNavigationController nav;
  auto *root = new ZQBaseViewController;
  auto *lower = new ZQAppLockScreen;
  auto *upper = new ZQAppLockScreen;
  // Root first, top last: the search runs in this order, so lower is met before upper.
  nav.setViewControllers({root, lower, upper}, false);
  EXPECT_EQ(nav.getViewControllerWithClass<ZQAppLockScreen>(), lower);
  // The match is a dynamic_cast, so asking for the base class stops at the first screen, root.
  EXPECT_EQ(nav.getViewControllerWithClass<ZQBaseViewController>(), root) << "subclasses match";
  EXPECT_EQ(nav.getViewControllerWithClass<ZQStubViewController>(), nullptr);
}

TEST_F(BaseScreensTest, ShowMenuPutsTheKeyboardDownAndOpensTheMenu) {
  platform::ui::SideMenuContainer container;
  container.resize(platform::ui::kDefaultWindowSize);
  auto *nav = new ZQBaseNavigationController;
  auto *screen = new ZQBaseViewController;
  nav->pushViewController(screen, false);
  container.setContentViewController(nav);
  container.show();
  auto *field = new QLineEdit(screen);
  field->show();
  // The field needs to hold the focus before showMenu() for the check after it to mean anything.
  field->setFocus();
  nav->showMenu();
  EXPECT_FALSE(field->hasFocus());
  EXPECT_TRUE(container.isMenuVisible());
}
