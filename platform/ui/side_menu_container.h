#pragma once
// The side-menu container: a content screen in front of a menu that slides
// out from the left over a background picture. A pan from the content's
// left part opens it while panning is on, as does a shorter drag from its
// very left edge, whatever lies there (a picture, a pane); the screens
// switch panning off while something must keep the menu shut. The click on
// the content that puts the open menu away reaches nothing beneath, its
// release included.

#include <QPixmap>
#include <QPointer>
#include <QPropertyAnimation>
#include <functional>

#include "platform/ui/view_controller.h"

namespace platform::ui {

class SideMenuContainer;
class SideMenuBackgroundView;

// Told when the menu is about to come out or go in, and when it has (once
// the slide ended). Not owned: a delegate that goes first clears itself.
class SideMenuDelegate {
public:
    virtual ~SideMenuDelegate() = default;
    virtual void willShowMenuViewController(SideMenuContainer *, ViewController *) {}
    virtual void didShowMenuViewController(SideMenuContainer *, ViewController *) {}
    virtual void willHideMenuViewController(SideMenuContainer *, ViewController *) {}
    virtual void didHideMenuViewController(SideMenuContainer *, ViewController *) {}
};

class SideMenuContainer : public ViewController {
public:
    // How much of the width the open menu takes, at most kMenuMaxWidth: a
    // wide desktop window keeps its content in view beside the menu.
    static constexpr double kMenuShare = 0.7;
    static constexpr int kMenuMaxWidth = 320;
    static int menuWidthFor(int width);

    explicit SideMenuContainer(QWidget *parent = nullptr);

    // The container `widget` is inside of (or is), or null.
    static SideMenuContainer *of(const QWidget *widget);

    // Replaces the content; the one before is destroyed.
    void setContentViewController(ViewController *content);
    ViewController *contentViewController() const { return content_; }
    void setMenuViewController(ViewController *menu);
    ViewController *menuViewController() const { return menu_; }
    void setBackgroundImage(const QPixmap &image);
    QPixmap backgroundImage() const;

    void setDelegate(SideMenuDelegate *delegate) { delegate_ = delegate; }
    SideMenuDelegate *delegate() const { return delegate_; }

    void presentLeftMenuViewController();
    void hideMenuViewController();
    bool isMenuVisible() const { return menuVisible_; }

    // While held shut (an app lock over the content) the menu never comes
    // out, by pan or by call, whatever the screens set panning to.
    void setMenuHeldShut(bool shut);
    bool menuHeldShut() const { return heldShut_; }

    void setPanGestureEnabled(bool enabled) { panEnabled_ = enabled; }
    bool panGestureEnabled() const { return panEnabled_; }
    // A pan to the right over the content: opens the menu when panning is on.
    bool panOpen();

    // A press this far (in points) from the content's left edge, dragged
    // kEdgeDragOpens to the right, opens the menu.
    static constexpr int kEdgeBand = 16;
    static constexpr int kEdgeDragOpens = 60;
    // A press at `global` (the screen's coordinates) over `widget` starts
    // such a drag: the menu would open from there. A widget that starts a
    // gesture of its own on a press (a pane's long press) leaves this one
    // to the menu.
    static bool pressOpensMenuFromEdge(const QWidget *widget, QPoint global);

    // `widget` (a time line, a strip that scrolls) takes its own drags: one
    // that starts on it, or on anything inside it, never opens the menu and
    // ends on the widget, whichever way it goes. A slider keeps its drags
    // without being told.
    static void keepDragsOf(QWidget *widget);
    static bool keepsDrags(const QWidget *widget);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // `done` runs once the content stands where it goes.
    void place(bool animated, std::function<void()> done = nullptr);
    SideMenuBackgroundView *background_;
    // The content's slide under way: a later placing (a resize, the menu
    // shown or hidden again) ends it first, or its end, taken for the size
    // it began at, would lay the content over the new one.
    QPointer<QPropertyAnimation> slide_;
    SideMenuDelegate *delegate_ = nullptr;
    ViewController *menu_ = nullptr;
    ViewController *content_ = nullptr;
    bool menuVisible_ = false;
    bool panEnabled_ = true;
    bool heldShut_ = false;
    int pressX_ = -1;
    // The press began where a stack has a screen to go back to: its edge is
    // that stack's swipe back.
    bool pressOnBackEdge_ = false;
    // The press put the open menu away: its release reaches nothing either.
    bool swallowRelease_ = false;
};

}  // namespace platform::ui
