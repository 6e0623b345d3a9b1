#pragma once
// What the app-lock check screens report to whoever put them up: one
// result per check, with the screen itself. The screens find their
// delegate in their "delegate" input (a QObject that adopts the interface).

namespace platform::ui {
class ViewController;
}

class ZQTextPWDCheckDelegate {
 public:
  virtual ~ZQTextPWDCheckDelegate() = default;
  virtual void onTextPWDCheckResult(bool passed, platform::ui::ViewController *vc) = 0;
};

class ZQGeustruePWDCheckDelegate {
 public:
  virtual ~ZQGeustruePWDCheckDelegate() = default;
  virtual void onGeustruePWDCheckResult(bool passed, platform::ui::ViewController *vc) = 0;
};
