#pragma once
// The common base of the app lock's screens (the two check screens and the
// choice screen): while one of them is the top screen the edge swipe never
// pops, so the lock cannot be swiped away.

#include "app/kit/screens/zq_base_view_controller.h"

class ZQAppLockScreen : public ZQBaseViewController {
 public:
  explicit ZQAppLockScreen(QWidget *parent = nullptr) : ZQBaseViewController(parent) {}
};
