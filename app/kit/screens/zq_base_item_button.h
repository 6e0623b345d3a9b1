#pragma once
// The look of a themed action button: the main theme colour behind it,
// grey while disabled, rounded; it starts disabled.

class QAbstractButton;

class ZQBaseItemButton {
 public:
  static void setCustomaryButton(QAbstractButton *button);
};
