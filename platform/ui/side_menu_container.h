#pragma once
// The side-menu container: a content screen in front of a menu that slides
// out from the left over a background picture. A pan from the content's
// left part opens it while panning is on; the screens switch panning off
// while something must keep the menu shut.

#include <QPixmap>

#include "platform/ui/view_controller.h"

class QLabel;

namespace platform::ui {

class SideMenuContainer : public ViewController {
public:
    // How much of the width the open menu takes.
    static constexpr double kMenuShare = 0.7;

    explicit SideMenuContainer(QWidget *parent = nullptr);

    // The container `widget` is inside of (or is), or null.
    static SideMenuContainer *of(const QWidget *widget);

    // Replaces the content; the one before is destroyed.
    void setContentViewController(ViewController *content);
    ViewController *contentViewController() const { return content_; }
    void setMenuViewController(ViewController *menu);
    ViewController *menuViewController() const { return menu_; }
    void setBackgroundImage(const QPixmap &image);

    void presentLeftMenuViewController();
    void hideMenuViewController();
    bool isMenuVisible() const { return menuVisible_; }

    void setPanGestureEnabled(bool enabled) { panEnabled_ = enabled; }
    bool panGestureEnabled() const { return panEnabled_; }
    // A pan to the right over the content: opens the menu when panning is on.
    bool panOpen();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(bool animated);
    QLabel *background_;
    ViewController *menu_ = nullptr;
    ViewController *content_ = nullptr;
    bool menuVisible_ = false;
    bool panEnabled_ = true;
    int pressX_ = -1;
};

}  // namespace platform::ui
