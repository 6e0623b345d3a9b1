#pragma once
// An action sheet shown in the key window's top view: the sheet's actions as
// a menu rising from that view's bottom edge.

class QMenu;
class QWidget;

class QMTKActionSheet {
 public:
  // The view the sheet goes into: the key window's last child widget, else
  // the key window; null when there is no window.
  static QWidget *hostView();
  static void show(QMenu *sheet);
};
