#include "app/account/screens/zq_cloud_forgot_password_step_one_view_controller.h"

#include <QPointer>

#include "app/account/screens/zq_account_form_support.h"
#include "app/account/zq_country_list.h"
#include "app/account/zq_sign_up_rules.h"
#include "app/cloud/zq_account_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/text/zq_string_ext.h"
#include "platform/ui/navigation_controller.h"

QString ZQCloudForgotPasswordStepOneViewController::screenTitle() const {
  return localizedText("找回密码");
}

void ZQCloudForgotPasswordStepOneViewController::initViews() {
  ZQAccountStepOneViewController::initViews();
  connect(getbutton, &QPushButton::clicked, this, [this] { onNextButtonClicked(); });
  connect(typeButton, &QPushButton::clicked, this, [this] { getPasswordType(); });
  connect(areaView, &QPushButton::clicked, this, [this] { onCountryListClick(); });

  switch (kind()) {
    case ZQAccountKind::Email:
      // A flow started by e-mail stays by e-mail: no country, no switch.
      showPhoneRow(false);
      areaView->hide();
      typeButton->hide();
      if (zqIsValiEmail(emailTextStr.toStdString())) emailTextField->setText(emailTextStr);
      break;
    case ZQAccountKind::DomesticPhone:
      showPhoneRow(true);
      areaView->hide();
      typeButton->hide();
      phoneCodeLabel->setText(phoneCodeStr);
      if (ZQStringExt::isMobileNumber(phoneTextStr.toStdString()))
        phoneTextField->setText(
            QString::fromStdString(zqDomesticGrouping(phoneTextStr.toStdString())));
      break;
    case ZQAccountKind::ForeignPhone:
      showPhoneRow(true);
      phoneCodeLabel->setText(phoneCodeStr);
      if (!ZQStringExt::isEmpty(phoneCodeStr.toStdString())) {
        phoneTextField->setText(phoneTextStr);
        showCountry(countryNameStr, phoneCodeStr);
      } else {
        getCurrentCountryArea();
      }
      typeButton->setText(localizedText("通过邮箱找回"));
      break;
  }
  checkTextFieldFormat();
}

std::vector<QWidget *> ZQCloudForgotPasswordStepOneViewController::rowsInOrder() const {
  return {areaView, phoneView, emailTextField, typeButton, getbutton};
}

void ZQCloudForgotPasswordStepOneViewController::getCurrentCountryArea() {
  const std::optional<platform::Value::Dict> stored =
      zqAccountScreensStorage().readDefalutCountry();
  // Country detection stores the answer as a flag; older stores as "true".
  const bool phones =
      stored && !stored->empty() &&
      (stored->begin()->second.asBool(false) || ZQStringExt::isTrue(stored->begin()->second));
  if (phones) {
    const std::string code = stored->begin()->first;
    showCountry(QString::fromStdString(ZQCountryList::getCountryNameWithCountryCode(code)),
                QString::fromStdString(ZQCountryList::getPhoneCodeWithCountryCode(code)));
  } else {
    showCountry(localizedText("请选择地区"), QString());
  }
}

void ZQCloudForgotPasswordStepOneViewController::checkTextFieldFormat() {
  getbutton->setEnabled(zqAccountFieldsValid(kind(), zqText(phoneTextField), zqText(phoneCodeLabel),
                                             zqText(emailTextField)));
}

void ZQCloudForgotPasswordStepOneViewController::getPasswordType() {
  const bool toEmail = !isEmailType;
  showPhoneRow(!toEmail);
  areaView->setVisible(!toEmail);
  typeButton->show();
  typeButton->setText(localizedText(toEmail ? "通过手机找回" : "通过邮箱找回"));
  isEmailType = toEmail;
  if (!toEmail && ZQStringExt::isEmpty(zqText(phoneCodeLabel))) getCurrentCountryArea();
  checkTextFieldFormat();
  currentField()->setFocus();
  viewDidLayoutSubviews();
}

void ZQCloudForgotPasswordStepOneViewController::onCountryListClick() {
  ZQCountryListRequest request;
  request.isBackPwdType = true;
  request.isEmailType = isEmailType;
  request.defaultCountryCode = defaultCountryCode();
  openCountryList(request, [this](const std::string &name, const std::string &,
                                  const std::string &phoneCode, bool supported) {
    const QString chosen = QString::fromStdString(name);
    if (chosen != countryNameLabel->text()) phoneTextField->clear();
    if (supported) showCountry(chosen, QString::fromStdString(phoneCode));
    // The toggle that follows lands on phone where phones are supported.
    isEmailType = supported;
    getPasswordType();
  });
}

void ZQCloudForgotPasswordStepOneViewController::onNextButtonClicked() {
  const ZQAccountSent sent = accountFromFields();
  if (refusedAsRepeat(sent.account)) return;
  if (!verifyAccount(sent)) return;
  QMTKProgressHUD::showLoading();
  QPointer<ZQCloudForgotPasswordStepOneViewController> self(this);
  zqaccount::ZQHttpsApi::getCodeWithMobile(
      sent.phone, false, sent.email,
      [self](const QMTKHttpResponse &reply) {
        if (self && self->progressHudErrorHandler) self->progressHudErrorHandler(reply);
      },
      [self, sent](const QMTKHttpResponse &) {
        if (self) self->codeRequested(sent.account);
        QMTKProgressHUD::dismiss();
        if (self) self->openCodeScreen();
      });
}

void ZQCloudForgotPasswordStepOneViewController::openWith(
    const ZQForgotPasswordStepOneInput &input) {
  isEmailType = input.contact == ZQAccountContact::Email;
  phoneTextStr = QString::fromStdString(input.phoneText);
  emailTextStr = QString::fromStdString(input.emailText);
  phoneCodeStr = QString::fromStdString(input.phoneCode);
  countryNameStr = QString::fromStdString(input.countryName);
}

void ZQCloudForgotPasswordStepOneViewController::openCodeScreen() {
  platform::ui::NavigationController *nav = navigationController();
  ZQForgotPasswordCodeInput input;
  input.contact = isEmailType ? ZQAccountContact::Email : ZQAccountContact::Phone;
  input.account = currentField()->text().toStdString();
  input.phoneCode = phoneCodeLabel->text().toStdString();
  input.timeNumber = 59;
  platform::ui::ViewController *next = ZQOpen(input);
  if (!next || !nav) {
    delete next;
    return;
  }
  nav->pushViewController(next, false);
}
