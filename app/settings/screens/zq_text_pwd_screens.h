#pragma once
// The numeric lock's three screens: setting a code (the code and its
// repetition), resetting it (both fields tested), and the check screen
// that asks for the stored code. Codes are 1 to 6 digits, typed secure.

#include <QLineEdit>
#include <QPushButton>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/settings/screens/zq_pwd_check_screen.h"
#include "app/settings/zq_text_pwd_rules.h"

// The shared look and column of the two screens that set a code.
class ZQTextPwdFormScreen : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQTextPwdFormScreen(QWidget *parent = nullptr);
  QPushButton *okButton = nullptr;

  void textFieldDidChange(QLineEdit *field);
  static bool checkIsHaveNumAndLetter(const QString &text);

 protected:
  void viewDidLayoutSubviews() override;
  // A secure number field that takes digits only, at most six.
  QLineEdit *addCodeField(const char *objectName, const char *placeholderKey);
  void addOkButton();
  // Stores the accepted code, or shows the refusal's toast and empties
  // both fields.
  void finish(zqtextpwd::NewCode outcome, QLineEdit *first, QLineEdit *second);
  QWidget *content = nullptr;
  int nextY_ = 0;
};

class ZQModifyTextPasswordViewController : public ZQTextPwdFormScreen {
  Q_OBJECT

 public:
  explicit ZQModifyTextPasswordViewController(QWidget *parent = nullptr);
  QLineEdit *pwd1TextField = nullptr;
  QLineEdit *pwd2TextField = nullptr;
  void onClickOkButton();

 protected:
  void initViews() override;
};

class ZQReSetTextPasswordProtectionViewController : public ZQTextPwdFormScreen {
  Q_OBJECT

 public:
  explicit ZQReSetTextPasswordProtectionViewController(QWidget *parent = nullptr);
  QLineEdit *pwdTextField = nullptr;
  QLineEdit *reNewPwdTextField = nullptr;
  void onClickOKButton();
  void clearTextFild();

 protected:
  void initViews() override;
};

class ZQTextPWDCheckViewController : public ZQPwdCheckScreen {
  Q_OBJECT

 public:
  explicit ZQTextPWDCheckViewController(QWidget *parent = nullptr);
  QLineEdit *pwdTextField = nullptr;
  QPushButton *okButton = nullptr;
  // OK: refused during a lock-out, else judged 0.5 s later on the main queue.
  void onClickOKButton();

 protected:
  void initViews() override;
  void viewDidLayoutSubviews() override;
  void report(bool passed) override;

 private:
  void judgeEntry();
};

// The OK button's look on the three screens.
void zqStyleLockOkButton(QPushButton *button);
// A lock code field's rule: digits only, at most six.
void zqLimitLockCode(QLineEdit *field);
// A secure number field of the lock screens.
QLineEdit *zqLockCodeField(QWidget *parent, const char *objectName, const char *placeholderKey);
