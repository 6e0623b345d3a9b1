/*
 * Answers which orientations are allowed by following containers down to one screen and
 * intersecting masks, and turns the window when the answer permits. requestOrientation() goes
 * through grants(), which needs the orientation in supportedMask() and, for a real change,
 * allowsAutorotate(). The window rule is the one state shared by all callers and is kept under a
 * mutex. The tab container here only holds and switches its pages.
 */
#include "platform/ui/orientation_rules.h"

#include <QStackedWidget>
#include <mutex>

#include "platform/ui/navigation_controller.h"

namespace platform::ui {

namespace {

// Guards gWindowRule, so that it can be installed on one thread while another asks.
std::mutex gWindowRuleMutex;
std::function<unsigned()> gWindowRule;

}  // namespace

TabBarController::TabBarController(QWidget *parent) : ViewController(parent) {
    pages_ = new QStackedWidget(this);
}

void TabBarController::setViewControllers(const QList<ViewController *> &screens) {
    // Screens left out are deleted later; those kept stay the pages they were. The first screen is
    // selected afterwards, whichever was before.
    for (ViewController *old : screens_)
        if (!screens.contains(old)) old->deleteLater();
    screens_ = screens;
    for (ViewController *screen : screens_)
        if (pages_->indexOf(screen) < 0) pages_->addWidget(screen);
    setSelectedIndex(screens_.isEmpty() ? -1 : 0);
}

void TabBarController::setSelectedIndex(int index) {
    // An index outside the row, such as the -1 for an empty one, clears the selection and leaves
    // the page shown alone.
    if (index < 0 || index >= screens_.size()) {
        selected_ = -1;
        return;
    }
    selected_ = index;
    screens_[index]->loadViewIfNeeded();
    // Chosen by widget, not by index: kept screens hold their old page places, so after A, B
    // becomes B, A the two orders differ.
    pages_->setCurrentWidget(screens_[index]);
}

void TabBarController::resizeEvent(QResizeEvent *event) {
    ViewController::resizeEvent(event);
    // The pages are in no layout, so their size is set by hand.
    pages_->setGeometry(rect());
}

unsigned orientationBit(Orientation orientation) {
    switch (orientation) {
        case Orientation::Portrait: return kMaskPortrait;
        case Orientation::PortraitUpsideDown: return kMaskPortraitUpsideDown;
        case Orientation::LandscapeRight: return kMaskLandscapeRight;
        case Orientation::LandscapeLeft: return kMaskLandscapeLeft;
        case Orientation::Unknown: break;
    }
    // Unknown has no bit, so grants() refuses it under any mask.
    return 0;
}

const ViewController *OrientationRules::answeringScreen(const ViewController *screen) {
    // A stack of stacks is followed down; the depth of real screens is small.
    while (screen) {
        if (auto *nav = dynamic_cast<const NavigationController *>(screen)) {
            // An empty stack gives null here, which ends the loop; a stack inside a tab container
            // is followed on to its own top.
            screen = nav->topViewController();
        } else if (auto *tabs = dynamic_cast<const TabBarController *>(screen)) {
            const auto screens = tabs->viewControllers();
            screen = screens.isEmpty() ? nullptr : screens.last();
        } else {
            return screen;
        }
    }
    return nullptr;
}

bool OrientationRules::shouldAutorotate(const ViewController *screen) {
    const ViewController *answering = answeringScreen(screen);
    // With no screen to ask, nothing stands against turning.
    return answering ? answering->shouldAutorotate() : true;
}

unsigned OrientationRules::supportedInterfaceOrientations(const ViewController *screen) {
    const ViewController *answering = answeringScreen(screen);
    const unsigned mask = answering ? answering->supportedInterfaceOrientations() : 0;
    // A screen that answers 0 gets the same default as an empty container, so no single screen can
    // rule out all orientations.
    return mask ? mask : kEmptyContainerMask;
}

void OrientationRules::setWindowRule(std::function<unsigned()> rule) {
    std::lock_guard<std::mutex> lock(gWindowRuleMutex);
    gWindowRule = std::move(rule);
}

unsigned OrientationRules::windowMask() {
    std::function<unsigned()> rule;
    {
        std::lock_guard<std::mutex> lock(gWindowRuleMutex);
        // Copied under the lock and called outside it: the mutex is not recursive, so a rule that
        // called setWindowRule() would otherwise hang.
        rule = gWindowRule;
    }
    return rule ? rule() : kMaskAllButUpsideDown;
}

// The root itself doesn't count. If it presents P and P presents Q, the answer is Q, and P has no
// say in the masks.
const ViewController *OrientationRules::topPresented(const ViewController *root) {
    const ViewController *top = nullptr;
    for (const ViewController *at = root ? root->presentedViewController() : nullptr; at;
         at = at->presentedViewController())
        top = at;
    return top;
}

// The result can be 0, when the answers have nothing in common; grants() then refuses every
// orientation. A photo picker on top leaves portrait at most.
unsigned OrientationRules::supportedMask(const ViewController *root) {
    unsigned mask = windowMask();
    if (root) mask &= supportedInterfaceOrientations(root);
    if (const ViewController *top = topPresented(root)) mask &= supportedInterfaceOrientations(top);
    return mask;
}

bool OrientationRules::allowsAutorotate(const ViewController *root) {
    if (root && !shouldAutorotate(root)) return false;
    const ViewController *top = topPresented(root);
    return !top || shouldAutorotate(top);
}

bool OrientationRules::grants(const ViewController *root, Orientation orientation,
                              Orientation current) {
    if ((supportedMask(root) & orientationBit(orientation)) == 0) return false;
    // Asking for the orientation already held needs only the mask, so it is granted even where a
    // screen forbids turning.
    return orientation == current || allowsAutorotate(root);
}

bool OrientationRules::requestOrientation(QWidget *window, const ViewController *root,
                                          Orientation orientation) {
    // Read before it is set below, as grants() compares the wish with the orientation still in
    // force.
    const Orientation current = ScreenMetrics::statusBarOrientation(window);
    if (!grants(root, orientation, current)) return false;
    ScreenMetrics::setStatusBarOrientation(orientation);
    if (window) {
        const QSize size = window->size();
        const bool wide = size.width() > size.height();
        // Only a wrong shape is changed: from one landscape to the other the size stays. A square
        // window counts as upright.
        if (ScreenMetrics::isLandscape(orientation) != wide) {
            // The window's minimum is an upright or a turned one: it turns too,
            // or it would hold the turned window at the old shape's height.
            const QSize minimum = window->minimumSize();
            // A 390 x 844 window with a minimum of 320 x 568, turned to landscape, first gets the
            // minimum 568 x 320 and then the size 844 x 390. With the old minimum its height would
            // stop at 568.
            if (minimum.width() > minimum.height() ? !ScreenMetrics::isLandscape(orientation)
                                                   : ScreenMetrics::isLandscape(orientation))
                window->setMinimumSize(minimum.transposed());
            window->resize(size.transposed());
        }
    }
    return true;
}

}  // namespace platform::ui
