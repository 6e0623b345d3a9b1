#pragma once
// The password recovery's first step: the account (a phone number with its
// country, or an e-mail address) and the code request.

#include "app/account/screens/zq_account_step_one_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"

class ZQCloudForgotPasswordStepOneViewController
    : public ZQAccountStepOneViewController,
      public ZQOpensWith<ZQForgotPasswordStepOneInput> {
  Q_OBJECT

 public:
  void openWith(const ZQForgotPasswordStepOneInput &input) override;

  QString phoneTextStr;
  QString emailTextStr;
  QString countryNameStr;

  void onNextButtonClicked();
  void onCountryListClick();
  void getPasswordType();
  void checkTextFieldFormat();
  void getCurrentCountryArea();

 protected:
  void initViews() override;
  std::vector<QWidget *> rowsInOrder() const override;
  QString screenTitle() const override;
  void textFieldDidChange() override { checkTextFieldFormat(); }

 private:
  void openCodeScreen();
};
