#pragma once
// What the cloud login's rows and buttons look like, shared by the screen
// and its panels: white text on the login's blue, a row's separator line.

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

class ZQCloudLoginLooks {
 public:
  static constexpr int kRowWidth = 300;
  static constexpr int kRowHeight = 44;
  static constexpr const char *kMaskedPassword = "********";

  // A borderless button; `name` is its object name.
  static QPushButton *flatButton(QWidget *parent, const QString &title, const char *name);
  // A borderless check button in the rows' white with its font size.
  static QPushButton *rowToggle(QWidget *parent, const QString &title, const char *name,
                                int fontPx);
  static QLineEdit *field(QWidget *parent, const char *name, const QString &placeholder);
  // A row: its content laid out left to right over a separator line.
  static QWidget *row(QWidget *parent, const char *name);
};
