#pragma once
// The favourites screens' question over a dimmed screen: a title, a text
// field when a name is asked for, a cancel button and a second one. The
// buttons run their actions and leave closing to them.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

class ZQFavoritesAlert : public QWidget {
 public:
  // Over the whole of `host`, shown at once; titles are localisation keys.
  ZQFavoritesAlert(QWidget *host, const char *titleKey, bool withTextField, const char *cancelKey,
                   const char *otherKey);

  QLabel *titleLabel = nullptr;
  QLineEdit *textField = nullptr;  // null without a text field
  QPushButton *cancelButton = nullptr;
  QPushButton *otherButton = nullptr;
  QWidget *panel = nullptr;
  std::function<void()> cancelAction;
  std::function<void()> otherAction;

  // Hides the alert and deletes it later (safe from its own buttons).
  void close();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void layout();
};
