#pragma once
// The app's window on a desktop: a phone-shaped top-level widget holding
// the root container. Hiding it (or minimising) sends the app to the
// background, showing it again brings it to the foreground, closing it ends
// the app through the termination; the root is told after the app's
// delegate, as the platform tells its screens. A click outside the text
// field being edited puts the keyboard down (the keyboard manager's rule).
// Buttons need no exclusive touch here: one pointer presses one button.
// Turning the phone is Ctrl+Up (portrait), Ctrl+Left and Ctrl+Right (the
// landscapes), granted as the orientation rules allow.
// It opens where the person left it (its size and place kept in the app's
// settings), else landscape on a screen wider than tall and at the phone's
// portrait on an upright one, shorter where the screen's free area does not
// hold it, centred; it is never made smaller than its screens lay out in (a
// size given before it shows wins, and is then the least). Esc left unanswered closes what is on
// top: a kit alert, the side menu, else the presented screen (back a step, or dismissed), and
// nothing but an alert while the app lock is up; Enter left unanswered presses the submit button of
// the form holding the focus, and a form's first text field takes the focus when the form appears.

#include <QIcon>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/ui/screen_metrics.h"

class ZQRootViewController;

class ZQAppWindow : public QWidget {
 public:
  // Takes the root. `onClose` runs after the termination was sent (the
  // program quits its loop there).
  explicit ZQAppWindow(ZQRootViewController *root, std::function<void()> onClose = {});
  ~ZQAppWindow() override;
  ZQRootViewController *root() const { return root_; }
  bool inBackground() const { return background_; }
  // Draws the window into DIR/window.png, then with the side menu open into
  // DIR/window-menu.png, closes the menu again and logs what was drawn.
  bool snapshot(const QString &dir);
  // Turns the window when the rules grant it; answers whether it turned.
  bool requestOrientation(platform::ui::Orientation orientation);
  // The app's icon (the window's and the application's).
  static QIcon appIcon();
  void setVisible(bool visible) override;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void toBackground();
  void toForeground();
  bool closeTopmost();
  void focusFormOf(QWidget *screen);
  // Where the window opens: where it was left, else the screen's shape.
  QRect openingGeometry();
  void keepGeometry();
  // Back inside its screen when growing from `before` ran it off an edge.
  void keepGrownOnScreen(QSize before);
  ZQRootViewController *root_;
  std::function<void()> onClose_;
  bool shownOnce_ = false;
  bool background_ = false;
  bool terminated_ = false;
  bool placed_ = false;  // opens where it was left, not centred
  QTimer saveGeometryTimer_;
};
