#pragma once
// The kit's alert controller: the platform alert of the phone, drawn as the
// app's own white panel inside the window of the screen that shows it, over
// a dimmed cover that keeps the window's other controls out of reach while
// it is up. It keeps QMessageBox's interface (texts, buttons and their
// roles, buttonClicked, open, done), so a screen asks it what it asked a
// message box, and its owner finds it among its children. Esc presses the
// cancel button, Enter the preferred one (the default button when one was
// set, else the first that neither cancels nor destroys), and the first
// text field, else the preferred button, has the focus.

#include <QMessageBox>
#include <QPointer>

class ZQAlertController : public QMessageBox {
  Q_OBJECT
 public:
  // `owner` is the screen or view asking; the alert is its child and goes
  // when it goes.
  explicit ZQAlertController(QWidget *owner = nullptr);
  ZQAlertController(Icon icon, const QString &title, const QString &text,
                    StandardButtons buttons = NoButton, QWidget *owner = nullptr);
  ~ZQAlertController() override;

  // What Enter presses.
  QAbstractButton *preferredButton() const;
  // What Esc presses: the cancel button, or the only button.
  QAbstractButton *cancelButton() const;
  // The kit alerts shown in `widget`'s window, bottom to top.
  static QList<ZQAlertController *> shownIn(const QWidget *widget);

  // Moves into the window it shows in before it is shown.
  void setVisible(bool visible) override;

 protected:
  bool event(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void setUp();
  QWidget *chooseHost();
  void place();
  void showTitle();
  void dropIconIndent();
  class QLabel *title_ = nullptr;  // the title, inside: there is no window bar
  int titleRoom_ = 0;
  QPointer<QWidget> cover_;
  QPointer<QWidget> host_;
  bool placing_ = false;
};
