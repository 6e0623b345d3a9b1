#pragma once
// What the upgrade manager asks of the upgrade prompts (the alert, the
// floating button and its red dot, the notice bar). The screens' library
// installs the real prompts (`ZQUpgradeAutoSearchUtil`); tests a fake.

#include <string>

class ZQUpgradePrompts {
 public:
  virtual ~ZQUpgradePrompts() = default;
  // A device with newer firmware was registered: red dot, notice bar offer
  // and the once-per-account alert. Called on the main queue.
  virtual void newVersionRegistered() = 0;
  virtual void showUpgradeDeviceSuspendView() = 0;
  virtual void saveAccountWithSuspendShowed() = 0;
  // "true" or "false".
  virtual std::string hasShowSuspend() = 0;
};
