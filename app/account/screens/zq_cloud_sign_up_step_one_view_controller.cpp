#include "app/account/screens/zq_cloud_sign_up_step_one_view_controller.h"

#include <QHBoxLayout>

#include "app/account/screens/zq_account_form_support.h"
#include "app/account/zq_country_list.h"
#include "app/account/zq_sign_up_rules.h"
#include "app/cloud/zq_account_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"

QString ZQcloudSignUpDomesticStepOneViewController::screenTitle() const {
  return localizedText("注册");
}

void ZQcloudSignUpDomesticStepOneViewController::initViews() {
  ZQAccountStepOneViewController::initViews();
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  agreeView = new QWidget(this);
  agreeView->setObjectName("agreeView");
  auto *row = new QHBoxLayout(agreeView);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  agreeButton = new QPushButton(agreeView);
  agreeButton->setObjectName("agreeButton");
  agreeButton->setCheckable(true);
  agreeButton->setFixedSize(18, 18);
  agreeButton->setText(QString::fromUtf8("✓"));
  agreeButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border: 1px solid $faint; border-radius: $chipRadius;"
                        " background: $white; color: $white; font-size: $tinySize;"
                        " padding: 0; }"
                        "QPushButton:checked { border-color: %1; background: %1; }")
          .arg(theme));
  agreeLabel = new QLabel(localizedText("我已阅读并同意"), agreeView);
  // The app's own face (the sheet sets the size): a family of its own would
  // leave the Chinese to the desktop's fallback, Japanese forms on an
  // English desktop beside the simplified ones around it.
  agreeLabel->setFont(systemFontOfSize(12));
  agreeLabel->setStyleSheet(ZQKitStyle::sheet("color: $secondaryText; font-size: $captionSize;"));
  const QString linkStyle = ZQKitStyle::sheet(
      "QPushButton { color: %1; background: transparent; border: none; font-size: $captionSize; }");
  showButton = new QPushButton(localizedText("《%1》").arg(localizedText("服务协议")), agreeView);
  showButton->setObjectName("showButton");
  showButton->setStyleSheet(linkStyle.arg(theme));
  privacyButton =
      new QPushButton(localizedText("《%1》").arg(localizedText("隐私政策")), agreeView);
  privacyButton->setObjectName("privacyButton");
  privacyButton->setStyleSheet(linkStyle.arg(theme));
  row->addStretch(1);
  row->addWidget(agreeButton);
  row->addWidget(agreeLabel);
  row->addWidget(showButton);
  row->addWidget(privacyButton);
  row->addStretch(1);

  connect(agreeButton, &QPushButton::clicked, this, [this] { onAgreeButtonClicked(); });
  connect(showButton, &QPushButton::clicked, this, [this] { onServiceAgreementButtonClicked(); });
  connect(privacyButton, &QPushButton::clicked, this,
          [this] { onPrivacyAgreementButtonClicked(); });
  connect(getbutton, &QPushButton::clicked, this, [this] { onNextButtonClicked(); });
  connect(typeButton, &QPushButton::clicked, this, [this] { updateSignUpType(); });
  connect(areaView, &QPushButton::clicked, this, [this] { onCountryListClick(); });

  const ZQAccountKind k = kind();
  const ZQSignUpLayout layout = zqSignUpOpeningLayout(k);
  if (k == ZQAccountKind::DomesticPhone) phoneCodeLabel->setText("+86");
  if (k == ZQAccountKind::ForeignPhone) {
    // Opened from a phone login: the login screen's country and calling
    // code, so that its number can be signed up as it stands. The opener
    // may hand the country's name or its code.
    std::string code = countryCodeStr.toStdString();
    std::string name = ZQCountryList::getCountryNameWithCountryCode(code);
    if (name.empty() && !code.empty()) {
      name = code;
      code = ZQCountryList::getCountryCodeWithCountryName(name);
    }
    countryCodeStr = QString::fromStdString(code);
    QString phoneCode = phoneCodeStr;
    if (phoneCode.trimmed().isEmpty())
      phoneCode = QString::fromStdString(ZQCountryList::getPhoneCodeWithCountryCode(code));
    showCountry(name.empty() ? localizedText("请选择地区") : QString::fromStdString(name),
                phoneCode);
    isSupportPhone = true;
    fullLayout = true;
    typeButton->setText(localizedText("邮箱注册"));
  }
  areaView->setVisible(layout.countryRow);
  showPhoneRow(layout.phoneRow);
  typeButton->setVisible(layout.kindSwitch);
  checkButtonType();
}

std::vector<QWidget *> ZQcloudSignUpDomesticStepOneViewController::rowsInOrder() const {
  if (!fullLayout) return {phoneView, emailTextField, getbutton, agreeView};
  return {areaView, phoneView, emailTextField, typeButton, getbutton, agreeView};
}

bool ZQcloudSignUpDomesticStepOneViewController::isNeedCheckSelectAgreeButton() const {
  return agreeButton->isChecked();
}

void ZQcloudSignUpDomesticStepOneViewController::checkButtonType() {
  getbutton->setEnabled(zqAccountFieldsValid(kind(), zqText(phoneTextField), zqText(phoneCodeLabel),
                                             zqText(emailTextField)) &&
                        isNeedCheckSelectAgreeButton());
}

void ZQcloudSignUpDomesticStepOneViewController::onAgreeButtonClicked() {
  APP_LOG_INFO("agreement box tapped");
  checkButtonType();
}

void ZQcloudSignUpDomesticStepOneViewController::updateSignUpType() {
  const bool toPhone = isEmailType;
  showPhoneRow(toPhone);
  areaView->show();
  typeButton->setText(localizedText(toPhone ? "邮箱注册" : "手机号码注册"));
  isEmailType = !toPhone;
  fullLayout = true;
  if (countryNameLabel->text() == localizedText("请选择地区")) isSupportPhone = true;
  typeButton->setVisible(isSupportPhone);
  checkButtonType();
  currentField()->setFocus();
  viewDidLayoutSubviews();
}

void ZQcloudSignUpDomesticStepOneViewController::onCountryListClick() {
  ZQCountryListRequest request;
  request.isSignUpType = true;
  request.isEmailType = isEmailType;
  request.defaultCountryCode = defaultCountryCode();
  openCountryList(request, [this](const std::string &name, const std::string &countryCode,
                                  const std::string &phoneCode, bool supported) {
    isSupportPhone = supported;
    const QString chosen = QString::fromStdString(name);
    if (chosen != countryNameLabel->text()) {
      phoneTextField->clear();
      emailTextField->clear();
    }
    // The switch that follows keeps the kind where phones may sign up and
    // ends on e-mail where they may not.
    isEmailType = supported ? !isEmailType : false;
    showCountry(chosen, QString::fromStdString(phoneCode));
    updateSignUpType();
    countryCodeStr = QString::fromStdString(countryCode);
  });
}

void ZQcloudSignUpDomesticStepOneViewController::onServiceAgreementButtonClicked() {
  APP_LOG_INFO("service agreement tapped");
  ZQBaseHomeViewController::openPolicyPage(navigationController(),
                                           ZQPolicyDocument::TermsOfService);
}

void ZQcloudSignUpDomesticStepOneViewController::onPrivacyAgreementButtonClicked() {
  APP_LOG_INFO("privacy agreement tapped");
  ZQBaseHomeViewController::openPolicyPage(navigationController(), ZQPolicyDocument::PrivacyPolicy);
}

void ZQcloudSignUpDomesticStepOneViewController::onNextButtonClicked() {
  const ZQAccountSent sent = accountFromFields();
  if (refusedAsRepeat(sent.account)) return;
  if (!isNeedCheckSelectAgreeButton()) {
    QMTKToast::showWithText(platform::Localizer::localizedString("您未同意服务协议"));
    return;
  }
  if (!verifyAccount(sent)) return;
  QMTKProgressHUD::showLoading();
  QPointer<ZQcloudSignUpDomesticStepOneViewController> self(this);
  zqaccount::ZQHttpsApi::getCodeWithMobile(
      sent.phone, true, sent.email,
      [self](const QMTKHttpResponse &reply) {
        if (self && self->progressHudErrorHandler) self->progressHudErrorHandler(reply);
      },
      [self, sent](const QMTKHttpResponse &) {
        QMTKProgressHUD::dismiss();
        if (!self) return;
        self->codeRequested(sent.account);
        self->openStepTwo(sent);
      });
}

void ZQcloudSignUpDomesticStepOneViewController::openWith(const ZQSignUpStepOneInput &input) {
  isEmailType = input.contact == ZQAccountContact::Email;
  countryCodeStr = QString::fromStdString(input.countryCode);
  phoneCodeStr = QString::fromStdString(input.phoneCode);
  nextViewController = input.nextViewController;
}

void ZQcloudSignUpDomesticStepOneViewController::openStepTwo(const ZQAccountSent &sent) {
  platform::ui::NavigationController *nav = navigationController();
  const bool foreign = kind() == ZQAccountKind::ForeignPhone;
  ZQSignUpCodeInput input;
  input.nextViewController = nextViewController;
  input.account = foreign ? phoneTextField->text().toStdString() : sent.account;
  input.timeNumber = sendCheckCodeWaitTime;
  input.countryCode = countryCodeStr.toStdString();
  input.contact = isEmailType ? ZQAccountContact::Email : ZQAccountContact::Phone;
  if (foreign) input.phoneCode = phoneCodeLabel->text().toStdString();
  platform::ui::ViewController *next = ZQOpen(input);
  if (!next || !nav) {
    delete next;
    return;
  }
  nav->pushViewController(next, false);
}
