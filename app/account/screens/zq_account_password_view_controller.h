#pragma once
// The password screen both code flows end on (the sign-up's step three and
// the recovery's new password): the password field with its show button and
// the button that sends the password's digest. The typed password is
// cleared from the field once it has gone on to the login screen.

#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "app/account/zq_account_kind.h"
#include "app/kit/screens/zq_base_view_controller.h"

class ZQAccountPasswordViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQAccountPasswordViewController(QWidget *parent = nullptr);

  bool isEmailType = false;
  QString mobilePhoneNumberString;
  QString phoneCodeStr;

  QLineEdit *passwordField = nullptr;
  QPushButton *eyeButton = nullptr;
  QPushButton *okButton = nullptr;

  void onShowPasswordButtonClicked();
  void onOKButtonClicked();

  ZQAccountKind kind() const;
  ZQAccountSent accountSent() const;

 protected:
  void initViews() override;
  void viewDidLayoutSubviews() override;

  virtual QString screenTitle() const = 0;
  virtual QString okTitle() const = 0;
  // Sends the digest; on success the screen calls passwordSentOn.
  virtual void send(const std::string &digest, const std::string &password) = 0;
  // The login screen has the password: nothing of it stays here.
  void passwordSentOn();
};
