#pragma once
// A navigation stack: screens pushed and popped, the top one shown under an
// optional title bar, and the swipe from the left edge that pops the top
// screen (its gesture enabled, and vetted by a delegate, as the screens
// decide).

#include <QList>
#include <functional>

#include "platform/ui/view_controller.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace platform::ui {

class InteractivePopGesture;

class GestureDelegate {
public:
    virtual ~GestureDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(InteractivePopGesture *gesture) = 0;
};

// The edge swipe of one navigation stack. A mouse press within
// kEdgeWidth of the stack's left edge dragged a third of its width to the
// right begins it; tests call begin().
class InteractivePopGesture {
public:
    static constexpr int kEdgeWidth = 20;
    explicit InteractivePopGesture(NavigationController *owner) : owner_(owner) {}
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    GestureDelegate *delegate() const { return delegate_; }
    // Not owned: a delegate that goes first clears it.
    void setDelegate(GestureDelegate *delegate) { delegate_ = delegate; }
    NavigationController *navigationController() const { return owner_; }
    // The swipe happening: pops the top screen when enabled, the delegate
    // agrees and there is a screen to go back to. Answers whether it popped.
    bool begin();

private:
    NavigationController *owner_;
    bool enabled_ = true;
    GestureDelegate *delegate_ = nullptr;
};

class NavigationController : public ViewController {
public:
    explicit NavigationController(QWidget *parent = nullptr);
    ~NavigationController() override;

    virtual void pushViewController(ViewController *screen, bool animated);
    // Pops and destroys the top screen (never the root); answers whether one went.
    virtual bool popViewControllerAnimated(bool animated);
    void popToRootViewControllerAnimated(bool animated);
    void popToViewController(ViewController *screen, bool animated);
    // Replaces the stack; screens no longer in it are destroyed.
    virtual void setViewControllers(const QList<ViewController *> &screens, bool animated);
    QList<ViewController *> viewControllers() const { return stack_; }
    ViewController *topViewController() const { return stack_.isEmpty() ? nullptr : stack_.last(); }

    InteractivePopGesture *interactivePopGestureRecognizer() { return &popGesture_; }

    // The plain title bar (title and a back button) the stack draws above its
    // screens; hidden by default, the app's screens draw bars of their own.
    void setNavigationBarHidden(bool hidden);
    bool isNavigationBarHidden() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void viewDidAppear(bool animated) override;

private:
    void showTop(ViewController *previous, bool animated);
    void updateBar();
    QList<ViewController *> stack_;
    QWidget *bar_;
    QPushButton *back_;
    QLabel *title_;
    QStackedWidget *pages_;
    InteractivePopGesture popGesture_{this};
    int pressX_ = -1;
};

}  // namespace platform::ui
