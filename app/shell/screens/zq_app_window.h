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

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void toBackground();
  void toForeground();
  ZQRootViewController *root_;
  std::function<void()> onClose_;
  bool shownOnce_ = false;
  bool background_ = false;
  bool terminated_ = false;
};
