#pragma once
// The sign-up's first step: the new account's phone number or e-mail
// address, its country, the service agreement, and the code request.

#include <QPointer>

#include "app/account/screens/zq_account_step_one_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"

class ZQcloudSignUpDomesticStepOneViewController : public ZQAccountStepOneViewController,
                                                   public ZQOpensWith<ZQSignUpStepOneInput> {
  Q_OBJECT

 public:
  void openWith(const ZQSignUpStepOneInput &input) override;

  // Handed on to step two unchanged.
  QPointer<QObject> nextViewController;
  QObject *nextViewControllerObject() const { return nextViewController; }
  void setNextViewController(QObject *screen) { nextViewController = screen; }
  // The chosen country's two-letter code.
  QString countryCodeStr;
  bool isSupportPhone = false;
  // Whether the country row and the kind switch show.
  bool fullLayout = false;

  QPushButton *agreeButton = nullptr;
  QLabel *agreeLabel = nullptr;
  QPushButton *showButton = nullptr;
  QPushButton *privacyButton = nullptr;
  QWidget *agreeView = nullptr;

  bool isNeedCheckSelectAgreeButton() const;
  void onNextButtonClicked();
  void onAgreeButtonClicked();
  void onServiceAgreementButtonClicked();
  void onPrivacyAgreementButtonClicked();
  void onCountryListClick();
  void updateSignUpType();
  void checkButtonType();

 protected:
  void initViews() override;
  std::vector<QWidget *> rowsInOrder() const override;
  QString screenTitle() const override;
  void textFieldDidChange() override { checkButtonType(); }

 private:
  void openStepTwo(const ZQAccountSent &sent);
};
