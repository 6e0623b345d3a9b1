#pragma once
// The keyboard of every kit alert and of the forms the screens mark: Esc is
// the alert's cancel, Enter its preferred action, and the first text field
// (else the alert itself) takes the focus when the alert opens. A form's
// submit button, once marked, is what Enter presses in the form, and the
// form's first text field takes the focus when it appears. The app's window
// asks here for the topmost alert when Esc reaches it unanswered.

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

class ZQAlertKeys : public QObject {
  Q_OBJECT

 public:
  // Gives `alert` the keys; `cancel` and `preferred` may be empty (the key
  // then does nothing). The keys live as long as the alert.
  static void install(QWidget *alert, std::function<void()> cancel,
                      std::function<void()> preferred);
  // The shown alert with the keys that is on top in `window`, if any.
  static QWidget *topmostIn(const QWidget *window);
  // Presses the topmost alert's cancel; answers whether there was one.
  static bool cancelTopmostIn(const QWidget *window);

  // The first visible, enabled text field of `root` by place (top to bottom,
  // then left to right), if any.
  static QLineEdit *firstTextField(QWidget *root);

  // Marks `button` as its form's submit: Enter in the form presses it.
  static void markSubmitButton(QAbstractButton *button);
  // The marked submit of the form holding `widget`: the nearest ancestor
  // with a visible marked button; null when none.
  static QAbstractButton *submitButtonFor(QWidget *widget);
  // Whether `form` holds a marked submit button (shown or not).
  static bool isForm(const QWidget *form);
  // The marked submit button shown inside `root`, if any.
  static QAbstractButton *shownSubmitIn(const QWidget *root);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  ZQAlertKeys(QWidget *alert, std::function<void()> cancel, std::function<void()> preferred);
  void focusFirst();
  QWidget *alert_;
  std::function<void()> cancel_;
  std::function<void()> preferred_;
  quint64 shownAt_ = 0;
};
