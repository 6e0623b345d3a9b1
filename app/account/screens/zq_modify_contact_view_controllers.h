#pragma once
// The change of the bound phone number or e-mail in four steps: a code to
// the current contact (step one, read-only), its check (step two, with the
// re-send countdown), a code to the new contact, which the service refuses
// when another account has it (step three), and the bind with that code
// (the final step), after which the stored record holds the new contact
// and a fresh account page is the side menu's content. Each screen takes
// its input from its opener (ZQContactStepInput) and works in the mode the
// app model and the e-mail flag give (zq_account_kind.h).

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "app/account/screens/zq_account_form_screen.h"
#include "app/account/zq_account_kind.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"

class ZQCodeCountdown;

// What the four steps share: the mode and the inputs.
class ZQContactStepScreen : public ZQAccountColumnScreen<ZQBaseViewController>,
                            public ZQOpensWith<ZQContactStepInput> {
  Q_OBJECT

 public:
  explicit ZQContactStepScreen(QWidget *parent = nullptr);
  ~ZQContactStepScreen() override;

  // The contact kind, the contact handed on and the countdown's start.
  void openWith(const ZQContactStepInput &input) override;

  bool isEmailType = false;
  QString mobilePhoneNumberString;
  int64_t timeNumber = -1;
  QLabel *titleLable = nullptr;

  ZQAccountKind kind() const;

 protected:
  QString titleKey() const;
  // Seconds still to wait before a new code may go to the same account:
  // -1 without a wait, or while the flow counts as finished.
  static int64_t sendCheckCodeWaitTime(std::optional<int64_t> lastRequest);
  // The refusal of a second code to `account` within the wait.
  static bool refusesRepeat(const std::string &account, int64_t wait);
  // The re-send button and the countdown label of steps two and four.
  void addCodeRow();
  void startCountdown(int64_t from);

 public:
  QLineEdit *codeTextFild = nullptr;
  QPushButton *codeButton = nullptr;
  QLabel *timeLable = nullptr;
  QPushButton *nextButton = nullptr;
  std::unique_ptr<ZQCodeCountdown> countdown;
};

class ZQModifyPhonenumberOrEmailViewController : public ZQContactStepScreen {
  Q_OBJECT

 public:
  using ZQContactStepScreen::ZQContactStepScreen;
  QLabel *phoneCodeLabel = nullptr;
  QLineEdit *mobilePhoneNumberTextField = nullptr;
  QLineEdit *emailTextField = nullptr;
  QPushButton *getbutton = nullptr;
  void onNextButtonClicked();

 protected:
  void initViews() override;
};

class ZQModifyPhonenumberOrEmailStepTwoViewController : public ZQContactStepScreen {
  Q_OBJECT

 public:
  using ZQContactStepScreen::ZQContactStepScreen;
  QLabel *tipLable = nullptr;
  QLabel *mobilePhoneNumber = nullptr;
  void onGetCodeButtonClick();
  void onNextButtonClicked();
  void onBackButtonClicked();

 protected:
  void initViews() override;
  void loadData() override;
};

class ZQModifyPhonenumberOrEmailStepThreeViewController : public ZQContactStepScreen {
  Q_OBJECT

 public:
  using ZQContactStepScreen::ZQContactStepScreen;
  QLabel *phoneCode = nullptr;
  QLineEdit *mobilePhoneNumberTextField = nullptr;
  QLineEdit *emailTextField = nullptr;
  QPushButton *getbutton = nullptr;
  void onNextButtonClicked();

 protected:
  void initViews() override;

 private:
  void textFieldDidChange();
  QString previousTextFieldContent;
};

class ZQAddNewPhonenumberOrEmailViewController : public ZQContactStepScreen {
  Q_OBJECT

 public:
  using ZQContactStepScreen::ZQContactStepScreen;
  QLabel *tipLable = nullptr;
  QLabel *mobilePhoneNumber = nullptr;
  void onGetCodeButtonClick();
  void onNextButtonClicked();
  void onBackButtonClicked();

 protected:
  void initViews() override;
  void loadData() override;
};
