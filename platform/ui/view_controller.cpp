/*
 * Builds a screen's content once, reports its appearances and lays other screens over its window.
 * Qt's show and hide events, or calls made by hand, go through beginAppearance() and then
 * endAppearance(): the first loads the content if needed, the second records the new state in
 * visible_, by which the event handlers avoid reporting it twice. Presentation ties two screens
 * together with a pair of raw pointers, presented_ and presenting_, which are set together and
 * cleared on dismissal or destruction.
 */
#include "platform/ui/view_controller.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QShowEvent>

#include "platform/ui/animations.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

namespace platform::ui {

namespace {
std::function<void(ViewController *)> &didLoadHook() {
    static std::function<void(ViewController *)> hook;
    return hook;
}
}  // namespace

void ViewController::setDidLoadHook(std::function<void(ViewController *)> hook) {
    didLoadHook() = std::move(hook);
}

ViewController::ViewController(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, true);
}

ViewController::~ViewController() {
    if (presenting_ && presenting_->presented_ == this) presenting_->presented_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

void ViewController::loadViewIfNeeded() {
    if (loaded_) return;
    // Set before viewDidLoad(), so that a load asked for from inside it, or from the hook, returns
    // at once instead of building the content twice.
    loaded_ = true;
    viewDidLoad();
    if (didLoadHook()) didLoadHook()(this);
    if (isVisible()) {
        // The view loads as it is first shown, so the widgets viewDidLoad
        // made came after the show that would have shown them: show those
        // it did not hide itself.
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Qt sets this attribute when show() or hide() is called on a widget, so a child that
            // viewDidLoad() hid stays hidden.
            if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
    // The view's size came before its widgets did.
    viewDidLayoutSubviews();
}

NavigationController *ViewController::navigationController() const {
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *nav = dynamic_cast<NavigationController *>(w)) return nav;
    }
    return nullptr;
}

SideMenuContainer *ViewController::sideMenuContainer() const { return SideMenuContainer::of(this); }

void ViewController::beginAppearance(bool appearing, bool animated) {
    if (appearing) {
        loadViewIfNeeded();
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearance(bool appearing, bool animated) {
    visible_ = appearing;
    if (appearing) {
        viewDidAppear(animated);
    } else {
        viewDidDisappear(animated);
    }
}

void ViewController::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored, and
    // are no change of screen. visible_ is already true when the appearance was driven by hand.
    if (event->spontaneous() || visible_) return;
    beginAppearance(true, false);
    endAppearance(true, false);
}

void ViewController::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (event->spontaneous() || !visible_) return;
    beginAppearance(false, false);
    endAppearance(false, false);
}

void ViewController::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (presented_) presented_->setGeometry(presented_->parentWidget()->rect());
    viewDidLayoutSubviews();
}

void ViewController::presentViewController(ViewController *screen, bool animated,
                                           std::function<void()> completion) {
    if (!screen) return;
    if (presented_) {
        // One screen at a time over another, as on the phone: the new one
        // goes over the screen already presented.
        presented_->presentViewController(screen, animated, std::move(completion));
        return;
    }
    QWidget *host = window();
    presented_ = screen;
    screen->presenting_ = this;
    // setParent() hides the widget, so show() has to come after it.
    screen->setParent(host);
    screen->setGeometry(host->rect());
    screen->loadViewIfNeeded();
    screen->raise();
    screen->show();
    if (host->isVisible() && animated && !Animations::instant()) {
        auto *slide = new QPropertyAnimation(screen, "pos");
        slide->setDuration(250);
        slide->setStartValue(QPoint(0, host->height()));
        slide->setEndValue(QPoint(0, 0));
        Animations::start(slide);
    }
    if (completion) completion();
}

void ViewController::dismissViewControllerAnimated(bool animated,
                                                   std::function<void()> completion) {
    (void)animated;
    if (!presented_) {
        if (presenting_)
            presenting_->dismissViewControllerAnimated(animated, std::move(completion));
        return;
    }
    ViewController *gone = presented_;
    // The test on presented_ matters: a screen that presents nothing passes the call to its
    // presenter, here this one, which would call it again without end.
    if (gone->presented_) gone->dismissViewControllerAnimated(false);
    // The links go before hide(), so the disappearance callbacks already find the screen
    // dismissed. Deletion is deferred because the call may come from the dismissed screen's own
    // handlers.
    presented_ = nullptr;
    gone->presenting_ = nullptr;
    gone->hide();
    gone->deleteLater();
    if (completion) completion();
}

}  // namespace platform::ui
