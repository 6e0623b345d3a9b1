#pragma once
// The password recovery's code screen and new-password screen; the reset
// stores the account's new digest and ends on a login screen that logs in
// with the new password at once.

#include <QPointer>

#include "app/account/screens/zq_account_code_view_controller.h"
#include "app/account/screens/zq_account_password_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"

class ZQCloudForgotPasswordViewController : public ZQAccountCodeViewController,
                                            public ZQOpensWith<ZQForgotPasswordCodeInput> {
  Q_OBJECT

 public:
  void openWith(const ZQForgotPasswordCodeInput &input) override;

  // International phone mode: the calling code's digits and the number.
  QString foreginPhone() const;

 protected:
  bool isCheckRepeat() const override { return false; }
  QString screenTitle() const override;
  void codeChecked(const std::string &token) override;
};

class ZQCloudForgetPasswdHSetPsdViewController : public ZQAccountPasswordViewController,
                                                 public ZQOpensWith<ZQForgotPasswordSetInput> {
  Q_OBJECT

 public:
  void openWith(const ZQForgotPasswordSetInput &input) override;

  QString token;

 protected:
  QString screenTitle() const override;
  QString okTitle() const override;
  void send(const std::string &digest, const std::string &password) override;
};
