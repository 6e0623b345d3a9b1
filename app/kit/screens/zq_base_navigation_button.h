#pragma once
// The navigation bar's buttons: held down, they show the theme's highlight
// (the main theme colour when a downloaded theme is in use). The back and
// menu buttons are the same button under the names the screens use.

#include <QPushButton>
#include <QRect>

class ZQBaseNavigationButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ZQBaseNavigationButton(QWidget *parent = nullptr);
  ZQBaseNavigationButton(const QRect &frame, QWidget *parent);

 private:
  void applyTheme();
};

class ZQBaseNavigationBackButton : public ZQBaseNavigationButton {
  Q_OBJECT
 public:
  using ZQBaseNavigationButton::ZQBaseNavigationButton;
};

class ZQBaseNavigationMenuButton : public ZQBaseNavigationButton {
  Q_OBJECT
 public:
  using ZQBaseNavigationButton::ZQBaseNavigationButton;
};
