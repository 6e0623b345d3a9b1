/*
 * Moves between screens in three ways: a plain screen is pushed, a navigation stack becomes the
 * side-menu container's content, and a replacement rewrites the stack without its old top. The
 * controller may itself sit in an outer stack; it then becomes the delegate of that stack's
 * swipe-back gesture each time it appears, and gives the role up when destroyed.
 */
#include "app/kit/screens/zq_base_navigation_controller.h"

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "platform/foundation/logger.h"
#include "platform/ui/side_menu_container.h"

ZQBaseNavigationController::ZQBaseNavigationController(QWidget *parent)
    : platform::ui::NavigationController(parent) {}

ZQBaseNavigationController::~ZQBaseNavigationController() {
  APP_LOG_INFO("");
  if (platform::ui::NavigationController *outer = navigationController()) {
    auto *gesture = outer->interactivePopGestureRecognizer();
    // The outer gesture can outlive this object, so it must not keep the pointer; a delegate that
    // has since taken over is left in place.
    if (gesture->delegate() == this) gesture->setDelegate(nullptr);
  }
}

void ZQBaseNavigationController::showMenu() {
  if (QWidget *editing = focusWidget()) editing->clearFocus();
  platform::ui::SideMenuContainer *container = sideMenuContainer();
  if (!container) return;
  // Also reaches an editor that sits in the container but outside this stack.
  if (QWidget *editing = container->focusWidget()) editing->clearFocus();
  container->presentLeftMenuViewController();
}

void ZQBaseNavigationController::jumpToNextViewController(
    platform::ui::ViewController *controller) {
  if (!controller) return;
  if (dynamic_cast<platform::ui::NavigationController *>(controller)) {
    ZQPublicUtil::storage().currentNavigationClass = controller->metaObject()->className();
    platform::ui::SideMenuContainer *container = sideMenuContainer();
    if (!container) {
      APP_LOG_INFO("no side menu for %@", controller->metaObject()->className());
      // Without a container nothing takes the new stack, so it is disposed of here, once control
      // is back in the event loop.
      controller->deleteLater();
      return;
    }
    container->setContentViewController(controller);
    return;
  }
  pushViewController(controller, true);
}

void ZQBaseNavigationController::deleteLastAddNextController(
    platform::ui::ViewController *controller) {
  if (!controller) return;
  QList<platform::ui::ViewController *> screens = viewControllers();
  if (screens.isEmpty()) {
    // Nothing to replace: the stack stays as it is, the screen unused.
    controller->deleteLater();
    return;
  }
  // With [a, b] on the stack and c passed in, the result is [a, c].
  screens.removeLast();
  screens.append(controller);
  setViewControllers(screens, true);
}

void ZQBaseNavigationController::viewDidAppear(bool animated) {
  platform::ui::NavigationController::viewDidAppear(animated);
  if (platform::ui::NavigationController *outer = navigationController()) {
    auto *gesture = outer->interactivePopGestureRecognizer();
    // With a single screen in the outer stack there is nothing to swipe back to.
    gesture->setEnabled(outer->viewControllers().size() > 1);
    gesture->setDelegate(this);
  }
}

bool ZQBaseNavigationController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *) {
  const platform::ui::ViewController *top = topViewController();
  // A null top casts to null as well, so the swipe is then allowed.
  return !dynamic_cast<const ZQAppLockScreen *>(top);
}
