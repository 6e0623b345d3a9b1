#pragma once
// The code screen both code flows share (the sign-up's step two and the
// recovery's code screen): where the code went, the code field, the check
// button and the re-send button that comes back when the countdown ends,
// and a back button that asks before leaving the flow.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>

#include "app/account/zq_account_kind.h"
#include "app/account/zq_code_wait.h"
#include "app/kit/screens/zq_base_view_controller.h"

class QMessageBox;

class ZQAccountCodeViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQAccountCodeViewController(QWidget *parent = nullptr);
  ~ZQAccountCodeViewController() override;

  bool isEmailType = false;
  // The account as the first step hands it on (the number without calling
  // code, or the address).
  QString mobilePhoneNumberString;
  QString phoneCodeStr;
  qlonglong timeNumber = -1;

  QLabel *tipLable = nullptr;
  QLabel *mobilePhoneNumber = nullptr;
  QLineEdit *codeTextFild = nullptr;
  QPushButton *nextButton = nullptr;
  QPushButton *codeButton = nullptr;
  QLabel *timeLable = nullptr;
  // The back question while it is up.
  QMessageBox *showAlert = nullptr;

  void onGetCodeButtonClick();
  void onNextButtonClicked();
  void onBackButtonClicked();
  // The back question's answer: 0 "否" stays, 1 "是" goes back.
  void alertViewClickedButtonAtIndex(int index);

  ZQAccountKind kind() const;
  // What every request of the screen sends as phone number and e-mail.
  ZQAccountSent accountSent() const;

 protected:
  void initViews() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;

  // Whether the re-send asks that the contact is not an account's yet.
  virtual bool isCheckRepeat() const = 0;
  virtual QString screenTitle() const = 0;
  // The check passed with this proof: the next screen is pushed.
  virtual void codeChecked(const std::string &token) = 0;

 private:
  void showCountdown(const ZQCodeCountdown::Face &face);
  bool verifyAccountForResend() const;
  std::unique_ptr<ZQCodeCountdown> countdown_;
};
