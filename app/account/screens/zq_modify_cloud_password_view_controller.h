#pragma once
// The cloud password change in two screens: the current password, checked
// against the stored digest on the phone, then the new one twice. On
// success the stored record takes the new digest and a fresh login screen
// logs in at once with the new password. Both screens empty their fields
// once done with them, so no password stays behind in the stack.

#include <QLineEdit>
#include <QPushButton>

#include "app/account/screens/zq_account_form_screen.h"

class ZQModifyCloudPasswordStepOneViewController
    : public ZQAccountColumnScreen<ZQBaseViewController> {
  Q_OBJECT

 public:
  explicit ZQModifyCloudPasswordStepOneViewController(QWidget *parent = nullptr);

  QLineEdit *modifyCloudPasswdTextField = nullptr;
  QPushButton *nextButton = nullptr;

  void onNextButtonClicked();

 protected:
  void initViews() override;
};

class ZQModifyCloudPasswordViewController : public ZQAccountColumnScreen<ZQBaseViewController> {
  Q_OBJECT

 public:
  explicit ZQModifyCloudPasswordViewController(QWidget *parent = nullptr);

  QLineEdit *passwdTextField = nullptr;
  QLineEdit *passwdModifyTextField = nullptr;
  QPushButton *okButton = nullptr;
  QPushButton *showTextButton = nullptr;

  void onOkButtonClick();
  void showTextClick();

 protected:
  void initViews() override;

 private:
  void updateOkButton();
};
