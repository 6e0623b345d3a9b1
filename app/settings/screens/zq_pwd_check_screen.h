#pragma once
// What the numeric and the gesture check screen share: the wrong-try rule
// with its one-second tick on the main queue (held weakly, it ends with the
// screen), the stored secret, the result to the delegate and the message
// after a wrong or refused try. Whoever shows the screen opens it with
// ZQLockCheckInput (the back button and the delegate) before it is loaded.

#include <QPointer>
#include <memory>
#include <string>

#include "app/kit/screens/zq_app_lock_screen.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/settings/zq_app_lock_rule.h"
#include "app/settings/zq_app_lock_secret.h"

class ZQPwdCheckScreen : public ZQAppLockScreen, public ZQOpensWith<ZQLockCheckInput> {
  Q_OBJECT

 public:
  explicit ZQPwdCheckScreen(QWidget *parent = nullptr);
  ~ZQPwdCheckScreen() override;

  bool isShowBackButton() const { return isShowBackButton_; }
  void setIsShowBackButton(bool shown);
  QObject *delegateObject() const { return delegate_; }
  void setDelegate(QObject *delegate) { delegate_ = delegate; }
  void openWith(const ZQLockCheckInput &input) override {
    setIsShowBackButton(input.showBackButton);
    setDelegate(input.delegate);
  }

  // Seconds the lock-out still runs; -1 when there is none.
  int64_t sendCheckCodeWaitTime() const { return rule_ ? rule_->waitTime() : -1; }
  void checkCanSendCheckCode();
  void showLoginPasswdErrorview();
  // The way back for a forgotten secret: asks whether to clear the app's
  // data (its devices, favourites, files and settings); yes quits the app,
  // whose next start begins again without a lock.
  void onForgotClick();
  // A lock whose secret cannot be judged (its verifier no longer opens):
  // the screen says so and points to the way back; no try is counted.
  bool cannotCheck() const { return secret_ && !secret_->canCheck(); }

 protected:
  void initData() override;
  void initViews() override;
  void viewDidLayoutSubviews() override;
  // The gate of one try; false: refused (the message is shown).
  bool admitTry();
  bool lockedOut() { return rule_ && rule_->lockedOut(); }
  // Judges an admitted try: true on a match.
  bool judge(const std::string &secret);
  virtual void report(bool passed) = 0;

  bool isShowBackButton_ = false;
  QPointer<QObject> delegate_;
  std::unique_ptr<ZQAppLockRule> rule_;
  std::unique_ptr<ZQAppLockSecret> secret_;
  class QPushButton *forgotButton_ = nullptr;
  class QLabel *cannotCheckLabel_ = nullptr;

 private:
  void scheduleTick();
};
