#pragma once
// The cloud login's lock-out: the service's wrong-password answers are
// counted in the settings, the fifth locks the login for 30 s from the time
// stored there (so a restart keeps the lock), and the wait left is read
// again every second while the screen lives. It needs nothing of its
// screen: what it reads is the stored count and time. Main thread only.

#include <cstdint>
#include <memory>

class ZQCloudLoginLockoutPanel {
 public:
  ZQCloudLoginLockoutPanel() = default;
  ~ZQCloudLoginLockoutPanel();
  ZQCloudLoginLockoutPanel(const ZQCloudLoginLockoutPanel &) = delete;
  ZQCloudLoginLockoutPanel &operator=(const ZQCloudLoginLockoutPanel &) = delete;

  // The once-a-second reading, started on the first call only.
  void startCountdown();
  // The wait left from the stored lock time; read again a second later.
  void checkCanSendCheckCode();
  // True while locked; then the failure text has been shown instead of a
  // login. Otherwise a count that reached the limit starts over.
  bool holdsLogin();
  // The service refused the password: one more failure, the lock at the
  // limit, and the failure text.
  void passwordRefused();
  // A login went through: count and lock are forgotten.
  void loginSucceeded();
  void showCloudLoginPasswdErrorview();
  int64_t sendCheckCodeWaitTime() const { return wait_; }

 private:
  int64_t wait_ = -1;
  bool counting_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
