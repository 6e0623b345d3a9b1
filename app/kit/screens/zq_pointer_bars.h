#pragma once
// The bars a full-window picture hides (live view's head bar and tool
// columns, the recordings' and segment playing's landscape bars, the
// picture viewer's overlay bar, the recording player's header and control
// bar), on a desktop: they come back as the pointer moves over the screen,
// before the press that follows reaches a widget, so that the first click
// where a control was acts on it rather than only bringing the bars back;
// they stay while the pointer rests on one of them or a menu is open (the
// screen's hide timer asks `holdsBars()`), and Esc leaves the screen's
// overlay mode (PTZ, a side panel, the image settings) when no alert is
// up. What the window system sends the screen's window is watched, so no
// widget needs mouse tracking. Main thread only.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class ZQPointerBars : public QObject {
 public:
  struct Hooks {
    // Whether the screen's bars hide by themselves now (its landscape or
    // full-screen layout); the pointer does nothing otherwise.
    std::function<bool()> hiding;
    // Whether the bars show now.
    std::function<bool()> shown;
    // Shows the bars and starts their count again.
    std::function<void()> show;
    // The widgets the pointer keeps the bars up over (hidden ones count
    // for nothing).
    std::function<std::vector<QWidget *>()> bars;
    // A menu of the screen's own is open (a side panel): the bars stay.
    std::function<bool()> menuOpen;
    // Esc: leaves the screen's overlay mode; false when it is in none (the
    // key goes on to the window).
    std::function<bool()> leaveMode;
  };

  // Watches the window `screen` shows in while `screen` lives.
  ZQPointerBars(QWidget *screen, Hooks hooks);
  ~ZQPointerBars() override;

  // Whether the bars must stay: the pointer is over one of them, a popup
  // menu or one of the screen's is open.
  bool holdsBars() const;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // The screen is the one shown at `point` of its window (no other screen,
  // sheet or side menu over it there).
  bool onTop(QPoint point) const;
  void pointerActed(QPoint point, bool pressed);

  QPointer<QWidget> screen_;
  Hooks hooks_;
  // Where the pointer was last seen over the screen's window, in the
  // window's coordinates; none once it left.
  bool pointerIn_ = false;
  QPoint pointer_;
  qint64 lastShow_ = 0;
};
