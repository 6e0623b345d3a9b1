#pragma once
// The favourites screens' question: the kit's alert with the question as its
// text, a text field when a name is asked for, a cancel button and a second
// one. The buttons run their actions and leave closing to them, so a refused
// name keeps the question up.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <functional>

class ZQAlertController;

class ZQFavoritesAlert : public QObject {
 public:
  // In `host`'s window, shown at once; titles are localisation keys. The
  // question lives as long as its alert.
  ZQFavoritesAlert(QWidget *host, const char *titleKey, bool withTextField, const char *cancelKey,
                   const char *otherKey);

  QLabel *titleLabel = nullptr;
  QLineEdit *textField = nullptr;  // null without a text field
  QPushButton *cancelButton = nullptr;
  QPushButton *otherButton = nullptr;
  ZQAlertController *panel = nullptr;  // the kit's alert
  std::function<void()> cancelAction;
  std::function<void()> otherAction;

  // Hides the alert and deletes it later (safe from its own buttons).
  void close();
  // Back above what was raised over it since, its cover under it.
  void raise();
};
