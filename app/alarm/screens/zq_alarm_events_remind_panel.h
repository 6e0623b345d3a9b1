#pragma once
// The events screen's bar asking the user to allow notifications: a strip
// under the navigation bar while the platform allows the app none, which
// pushes the filter bar and the list down; a tap opens the app's page of
// the system settings. Checked at each appearance and on the way back to
// the foreground. Main thread only.

#include <QPushButton>
#include <QWidget>
#include <memory>

class ZQAlarmEventsRemindPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the bar is a child of.
    virtual QWidget *panelParent() = 0;
    // Whether the platform lets the app show some kind of notification.
    virtual bool notificationsAllowed() = 0;
    virtual void openSettings() = 0;
    // The bar came or went: what is under it moves.
    virtual void remindShownChanged() = 0;
  };

  static constexpr int kRemindHeight = 36;

  explicit ZQAlarmEventsRemindPanel(std::unique_ptr<Host> host);

  // The bar, built on first use (hidden).
  QPushButton *remindView();
  // An appearance hides the bar before the base screen's step and shows it
  // after when notifications are off.
  void hideForAppearance();
  void showWhenNotAllowed();
  // Back in the foreground: shown exactly while notifications are off.
  void enterForegroundSubMethod();
  void onRemindViewClick();

  bool shown() const { return remindView_ && !remindView_->isHidden(); }
  // How far the filter bar sits under the navigation bar.
  int alarmFilterViewTop() const { return shown() ? kRemindHeight : 0; }
  // The bar at `top`, its icon and arrow inside the screen's insets.
  void layout(int top, int width, int lead, int trail);

 private:
  std::unique_ptr<Host> host_;
  QPushButton *remindView_ = nullptr;
};
