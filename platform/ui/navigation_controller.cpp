/*
 * Keeps a list of screens and shows its last one in a stacked widget. Changes to the list are made
 * first, then showTop() moves the display from the old top to the new one and reports the
 * appearance calls; only after that are dropped screens taken out and deleted. The edge swipe is
 * read from an event filter on the whole application and ends in the same pop as the back button.
 */
#include "platform/ui/navigation_controller.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace platform::ui {

// The delegate is asked last, so it hears only of swipes that could pop: the gesture is enabled
// and at least two screens are there. The pop is virtual, so a subclass's own version runs.
bool InteractivePopGesture::begin() {
    if (!enabled_) return false;
    if (owner_->viewControllers().size() < 2) return false;
    if (delegate_ && !delegate_->gestureRecognizerShouldBegin(this)) return false;
    return owner_->popViewControllerAnimated(true);
}

NavigationController::NavigationController(QWidget *parent) : ViewController(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new QWidget(this);
    bar_->setObjectName("navigationBar");
    bar_->setFixedHeight(44);
    auto *barLayout = new QHBoxLayout(bar_);
    back_ = new QPushButton(QStringLiteral("<"), bar_);
    back_->setObjectName("navigationBack");
    title_ = new QLabel(bar_);
    title_->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(back_);
    barLayout->addWidget(title_, 1);
    bar_->hide();
    pages_ = new QStackedWidget(this);
    layout->addWidget(bar_);
    layout->addWidget(pages_, 1);
    connect(back_, &QPushButton::clicked, this, [this] { popViewControllerAnimated(true); });
    // Mouse events go to the child widget under the pointer, not to this one; a filter on the
    // application sees them wherever they land.
    qApp->installEventFilter(this);
}

NavigationController::~NavigationController() { qApp->removeEventFilter(this); }

void NavigationController::setNavigationBarHidden(bool hidden) {
    bar_->setVisible(!hidden);
    updateBar();
}

// isHidden() tells the bar's own setting; isVisible() would also be false whenever the stack
// itself is off screen.
bool NavigationController::isNavigationBarHidden() const { return bar_->isHidden(); }

void NavigationController::updateBar() {
    ViewController *top = topViewController();
    title_->setText(top ? top->windowTitle() : QString());
    back_->setVisible(stack_.size() > 1);
}

// Expects stack_ to be changed already and `previous` to be the top from before, still alive.
// Appearance calls are made only while the stack is visible; otherwise the page is just switched.
void NavigationController::showTop(ViewController *previous, bool animated) {
    ViewController *top = topViewController();
    if (top == previous) return;
    const bool shown = isVisible();
    // Screens become pages when they first reach the top, so those set beneath it are not added
    // yet.
    if (top && pages_->indexOf(top) < 0) pages_->addWidget(top);
    // As on the phone: the screen coming in has its view before the one
    // going out hears of it.
    if (shown && top) top->loadViewIfNeeded();
    if (shown && previous) previous->beginAppearance(false, animated);
    if (shown && top) top->beginAppearance(true, animated);
    // The stacked widget's own show and hide would report again: mark both
    // as already done.
    if (previous) previous->visible_ = false;
    if (top) top->visible_ = shown;
    if (top) pages_->setCurrentWidget(top);
    if (shown && previous) previous->endAppearance(false, animated);
    if (shown && top) top->endAppearance(true, animated);
    updateBar();
}

void NavigationController::pushViewController(ViewController *screen, bool animated) {
    // A screen is one widget and can hold one place in the stack; pushing it again does nothing.
    if (!screen || stack_.contains(screen)) return;
    ViewController *previous = topViewController();
    stack_.append(screen);
    showTop(previous, animated);
}

bool NavigationController::popViewControllerAnimated(bool animated) {
    if (stack_.size() < 2) return false;
    // Taken off first, so that showTop() finds the new top, but deleted last, as it still gets its
    // disappearance calls. deleteLater() lets the pop be started from a button on the very screen
    // that goes.
    ViewController *gone = stack_.takeLast();
    showTop(gone, animated);
    pages_->removeWidget(gone);
    gone->hide();
    gone->deleteLater();
    return true;
}

void NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.isEmpty()) return;
    setViewControllers({stack_.first()}, animated);
}

void NavigationController::popToViewController(ViewController *screen, bool animated) {
    int at = stack_.indexOf(screen);
    if (at < 0) return;
    // The named screen stays: with A, B and C stacked, popping to B finds it at 1 and keeps the
    // first two, A and B. A screen not in the stack gives -1 and changes nothing.
    setViewControllers(stack_.mid(0, at + 1), animated);
}

void NavigationController::setViewControllers(const QList<ViewController *> &screens,
                                              bool animated) {
    ViewController *previous = topViewController();
    QList<ViewController *> old = stack_;
    stack_.clear();
    // Nulls and repeats are dropped, so each screen keeps its first place.
    for (ViewController *s : screens) {
        if (s && !stack_.contains(s)) stack_.append(s);
    }
    showTop(previous, animated);
    for (ViewController *s : old) {
        if (stack_.contains(s)) continue;
        pages_->removeWidget(s);
        s->hide();
        s->deleteLater();
    }
}

void NavigationController::viewDidAppear(bool animated) { ViewController::viewDidAppear(animated); }

// Sees the mouse events of every widget in the application, and returns false to let them through.
// Only a release that popped a screen is kept from its widget.
bool NavigationController::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !isVisible() || (widget != this && !isAncestorOf(widget))) return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const int x = mapFromGlobal(mouse->globalPosition().toPoint()).x();
    if (event->type() == QEvent::MouseButtonPress) {
        // Measured in the stack's own coordinates; -1 marks a press that did not start at the
        // edge, so its release can't be a swipe.
        pressX_ = x <= InteractivePopGesture::kEdgeWidth ? x : -1;
        return false;
    }
    // In a stack 390 wide, a press at 8 needs a release at 138 or beyond (a third is 130).
    const bool swipe = pressX_ >= 0 && x - pressX_ >= width() / 3;
    // Cleared at the first release seen, so one that Qt passes on to parent widgets isn't counted
    // again.
    pressX_ = -1;
    // Only the innermost stack under the pointer takes the swipe.
    if (swipe) {
        for (QWidget *w = widget; w && w != this; w = w->parentWidget()) {
            if (dynamic_cast<NavigationController *>(w)) return false;
        }
        return popGesture_.begin();
    }
    return false;
}

}  // namespace platform::ui
