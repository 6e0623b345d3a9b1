#pragma once
// The sign-up's step two (the code) and step three (the password, then the
// new account and a login screen that logs in with it at once).

#include <QPointer>

#include "app/account/screens/zq_account_code_view_controller.h"
#include "app/account/screens/zq_account_password_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"

class ZQcloudSignUpDomesticStepTwoViewController : public ZQAccountCodeViewController,
                                                   public ZQOpensWith<ZQSignUpCodeInput> {
  Q_OBJECT

 public:
  void openWith(const ZQSignUpCodeInput &input) override;

  // Kept from step one; not handed on.
  QPointer<QObject> nextViewController;
  QObject *nextViewControllerObject() const { return nextViewController; }
  void setNextViewController(QObject *screen) { nextViewController = screen; }
  QString countryCodeStr;

 protected:
  bool isCheckRepeat() const override { return true; }
  QString screenTitle() const override;
  void codeChecked(const std::string &token) override;
};

class ZQcloudSignUpDomesticStepThreeViewController : public ZQAccountPasswordViewController,
                                                     public ZQOpensWith<ZQSignUpPasswordInput> {
  Q_OBJECT

 public:
  void openWith(const ZQSignUpPasswordInput &input) override;

  QString countryCodeStr;
  QString vertifyResultGuid;

 protected:
  QString screenTitle() const override;
  QString okTitle() const override;
  void send(const std::string &digest, const std::string &password) override;
};
