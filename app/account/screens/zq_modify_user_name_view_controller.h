#pragma once
// The user-name change: a name of 1 to 20 ASCII letters, digits and
// underscores with at least one letter goes to the account service; on
// success the stored record takes it, its cached server address is keyed
// under the new name, the account page shows it and the screen closes.

#include <QLineEdit>
#include <QPushButton>

#include "app/account/screens/zq_account_form_screen.h"

class ZQModifyUserNameViewControllerDelegate;

class ZQModifyUserNameViewController : public ZQAccountColumnScreen<ZQBaseViewController> {
  Q_OBJECT

 public:
  explicit ZQModifyUserNameViewController(QWidget *parent = nullptr);

  static bool validateUserName(const QString &name);

  QLineEdit *userNameTextField = nullptr;
  QPushButton *okButton = nullptr;
  ZQModifyUserNameViewControllerDelegate *delegate = nullptr;  // not owned: the page below

  void onOkButtonClick();
  void backLastVC();

 protected:
  void initViews() override;
  void viewDidAppear(bool animated) override;
};
