#pragma once
// The navigation stack of the app's screens, and of the top-level sections
// the side-menu container shows: opening the side menu, moving to the next
// screen or section, replacing the top screen, finding a screen of a class.

#include <QObject>

#include "platform/ui/navigation_controller.h"

class ZQBaseNavigationController : public platform::ui::NavigationController,
                                   public platform::ui::GestureDelegate {
  Q_OBJECT

 public:
  explicit ZQBaseNavigationController(QWidget *parent = nullptr);
  ~ZQBaseNavigationController() override;

  // The side menu; kept, never read here. Not owned.
  platform::ui::ViewController *menuViewController1 = nullptr;

  // Puts the keyboard down and shows the side menu of the container.
  void showMenu();
  // A navigation stack becomes the container's content (a section change,
  // its class remembered as the current one); any other screen is pushed.
  void jumpToNextViewController(platform::ui::ViewController *controller);
  // The lowest screen of the stack that is a T (or derives from it).
  template <class T>
  T *getViewControllerWithClass() const {
    for (platform::ui::ViewController *screen : viewControllers())
      if (auto *match = dynamic_cast<T *>(screen)) return match;
    return nullptr;
  }
  // Replaces the top screen by `controller`, with no way back to it; an
  // empty stack is left alone.
  void deleteLastAddNextController(platform::ui::ViewController *controller);

  bool shouldAutorotate() const override { return true; }
  unsigned supportedInterfaceOrientations() const override {
    return platform::ui::kMaskAllButUpsideDown;
  }

  // The stack containing this one swipes only while no app-lock screen is
  // on top here.
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;

 protected:
  void viewDidAppear(bool animated) override;
};
