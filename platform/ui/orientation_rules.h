#pragma once
// Which orientations the window may take, decided in one place: the window's
// own rule (installed by the program), the root screen's answer and the
// answer of the screen presented over it, intersected. Containers answer
// for a screen of theirs: a navigation stack for its top, a tab container
// for its last screen (not the selected one); a container with no screens
// allows portrait and both landscapes. The photo picker never rotates.
//
// On a desktop, turning means the status-bar orientation of ScreenMetrics
// and the window's shape (taller than wide in portrait, wider in landscape).

#include <QList>
#include <functional>

#include "platform/ui/view_controller.h"

class QStackedWidget;

namespace platform::ui {

// A row of screens of which one is shown; the bar of tabs is the app's.
class TabBarController : public ViewController {
public:
    explicit TabBarController(QWidget *parent = nullptr);
    void setViewControllers(const QList<ViewController *> &screens);
    QList<ViewController *> viewControllers() const { return screens_; }
    void setSelectedIndex(int index);
    int selectedIndex() const { return selected_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<ViewController *> screens_;
    QStackedWidget *pages_;
    int selected_ = -1;
};

// The picker of photos from the library: always upright.
class ImagePickerController : public ViewController {
public:
    using ViewController::ViewController;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return kMaskPortrait; }
};

class OrientationRules {
public:
    // The mask a container with nothing to ask answers.
    static constexpr unsigned kEmptyContainerMask = kMaskAllButUpsideDown;

    // The screen whose answers stand for `screen`: down through navigation
    // stacks (their top) and tab containers (their last); `screen` itself
    // for any other; null for an empty container.
    static const ViewController *answeringScreen(const ViewController *screen);
    static bool shouldAutorotate(const ViewController *screen);
    static unsigned supportedInterfaceOrientations(const ViewController *screen);

    // The window's rule, read on every question; without one, every
    // orientation but upside down.
    static void setWindowRule(std::function<unsigned()> rule);
    static unsigned windowMask();

    // The screen presented last over `root` (following presented screens of
    // presented screens), or null.
    static const ViewController *topPresented(const ViewController *root);
    // Window rule ∩ root's answer ∩ the top presented screen's answer.
    static unsigned supportedMask(const ViewController *root);
    // Whether the root (and the screen over it) allow turning at all.
    static bool allowsAutorotate(const ViewController *root);
    // Whether a turn to `orientation` is granted: inside the mask and
    // allowed to turn (or already there).
    static bool grants(const ViewController *root, Orientation orientation, Orientation current);
    // Turns `window` when granted: sets the status-bar orientation and gives
    // the window the shape of the orientation. Answers whether it turned.
    static bool requestOrientation(QWidget *window, const ViewController *root,
                                   Orientation orientation);
};

unsigned orientationBit(Orientation orientation);

}  // namespace platform::ui
