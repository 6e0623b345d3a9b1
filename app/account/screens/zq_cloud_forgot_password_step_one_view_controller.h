#pragma once
// The password recovery's first step: the account (a phone number with its
// country, or an e-mail address) and the code request.

#include "app/account/screens/zq_account_step_one_view_controller.h"

class ZQCloudForgotPasswordStepOneViewController : public ZQAccountStepOneViewController {
  Q_OBJECT
  Q_PROPERTY(QString phoneTextStr MEMBER phoneTextStr)
  Q_PROPERTY(QString emailTextStr MEMBER emailTextStr)
  Q_PROPERTY(QString countryNameStr MEMBER countryNameStr)

 public:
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
