#pragma once
// One white row of the settings screen's list: a title at the left and, at
// the right, a value with an arrow, an arrow alone or a switch. The screen
// stacks the rows its panels add, in groups; a row whose height constraint
// is 0 is hidden.

#include <QLabel>
#include <QWidget>
#include <functional>

class ZQBaseSwitch;

class ZQOptionRow : public QWidget {
 public:
  static constexpr int kHeight = 44;

  // `titleKey` is the title's localisation key and the row's object name.
  ZQOptionRow(const char *titleKey, QWidget *parent);

  // The value at the right, with the arrow.
  QLabel *addValue();
  ZQBaseSwitch *addSwitch();

  QLabel *title;
  QLabel *value = nullptr;
  ZQBaseSwitch *toggle = nullptr;
  bool arrow = false;
  bool firstInGroup = false;
  int heightConstraint = kHeight;
  std::function<void()> tapped;

 protected:
  void paintEvent(QPaintEvent *) override;
  void resizeEvent(QResizeEvent *) override;
  void mouseReleaseEvent(QMouseEvent *) override;
};
