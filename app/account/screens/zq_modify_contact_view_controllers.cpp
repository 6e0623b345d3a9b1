// Steps one to three of the contact change and what the four steps share.
#include "app/account/screens/zq_modify_contact_view_controllers.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>

#include "app/account/zq_account_page_rules.h"
#include "app/account/zq_code_wait.h"
#include "app/cloud/zq_account_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/text/zq_string_ext.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/logger.h"

using zqaccountpage::nowSeconds;
using zqaccountpage::storage;
using zqaccountpage::text;

namespace {

ZQUserInfoBean storedUser() {
  auto user = storage().readUserInfo();
  return user ? *user : ZQUserInfoBean();
}

QString q(const std::string &s) { return QString::fromStdString(s); }

// The phone row: the calling-code label beside the number field.
QWidget *phoneRow(QWidget *parent, QLabel **code, QLineEdit **field, const char *placeholder) {
  auto *row = new QWidget(parent);
  row->setObjectName("phoneView");
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  *code = new QLabel(row);
  (*code)->setObjectName("phoneCodeLabel");
  (*code)->setMinimumWidth(48);
  zqSetRole(*code, "body");
  *field = zqaccountpage::makeField(row, "mobilePhoneNumberTextField", placeholder);
  layout->addWidget(*code);
  layout->addWidget(*field, 1);
  return row;
}

void pushStep(platform::ui::ViewController *from, const ZQContactStepInput &input, bool animated) {
  platform::ui::NavigationController *nav = from->navigationController();
  auto *next = ZQOpen(input);
  if (!next || !nav) {
    delete next;
    return;
  }
  nav->pushViewController(next, animated);
}

ZQAccountContact contactOf(bool emailType) {
  return emailType ? ZQAccountContact::Email : ZQAccountContact::Phone;
}

}  // namespace

// ------------------------------------------------------------ shared

ZQContactStepScreen::ZQContactStepScreen(QWidget *parent)
    : ZQAccountColumnScreen<ZQBaseViewController>(parent) {}

ZQContactStepScreen::~ZQContactStepScreen() = default;

void ZQContactStepScreen::openWith(const ZQContactStepInput &input) {
  isEmailType = input.contact == ZQAccountContact::Email;
  mobilePhoneNumberString = QString::fromStdString(input.account);
  if (input.timeNumber) timeNumber = *input.timeNumber;
}

ZQAccountKind ZQContactStepScreen::kind() const {
  return zqAccountKindOf(storage().readAppModel(), isEmailType);
}

QString ZQContactStepScreen::titleKey() const {
  return kind() == ZQAccountKind::Email ? "修改邮箱" : "修改手机号码";
}

int64_t ZQContactStepScreen::sendCheckCodeWaitTime(std::optional<int64_t> lastRequest) {
  if (storage().readIsOKWholePeocessFlag()) return -1;
  const int64_t wait = zqCodeWait(lastRequest, nowSeconds());
  return wait >= 0 ? wait - 1 : -1;
}

bool ZQContactStepScreen::refusesRepeat(const std::string &account, int64_t wait) {
  if (storage().readLastForgetAccount() != account || wait <= 0) return false;
  QMTKToast::showErrorWithText(zqCodeRetryText(wait));
  return true;
}

void ZQContactStepScreen::addCodeRow() {
  auto *row = new QWidget(content);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  codeTextFild = zqaccountpage::makeField(row, "codeTextFild", "请输入验证码");
  zqaccountpage::limitDigits(codeTextFild, 6);
  codeButton = new QPushButton(text("获取验证码"), row);
  codeButton->setObjectName("codeButton");
  codeButton->setFlat(true);
  codeButton->setStyleSheet(
      ZQKitStyle::sheet("color: %1; border: none; font-size: $detailSize;")
          .arg(themeColorWithName("navigation.backgroundcolor.portrait").name()));
  codeButton->hide();
  timeLable = new QLabel(row);
  timeLable->setObjectName("timeLable");
  zqSetRole(timeLable, "hintDetail");
  layout->addWidget(codeTextFild, 1);
  layout->addWidget(codeButton);
  layout->addWidget(timeLable);
  column->addWidget(row);
  nextButton = addSendButton("nextButton", "下一步");
  connect(codeTextFild, &QLineEdit::textChanged, this,
          [this](const QString &t) { nextButton->setEnabled(!t.isEmpty()); });
}

void ZQContactStepScreen::startCountdown(int64_t from) {
  if (!countdown) {
    QPointer<ZQContactStepScreen> self(this);
    countdown = std::make_unique<ZQCodeCountdown>([self](const ZQCodeCountdown::Face &face) {
      if (!self) return;
      self->codeButton->setVisible(face.buttonShown);
      self->codeButton->setEnabled(face.buttonShown);
      self->timeLable->setVisible(!face.label.empty());
      self->timeLable->setText(q(face.label));
      self->timeNumber = self->countdown ? self->countdown->timeNumber : -1;
    });
  }
  countdown->timeNumber = from;
  countdown->start();
}

// ------------------------------------------------------------ step one

void ZQModifyPhonenumberOrEmailViewController::initViews() {
  ZQBaseViewController::initViews();
  installColumn(titleKey().toUtf8().constData());
  const ZQUserInfoBean user = storedUser();
  QWidget *phone = phoneRow(content, &phoneCodeLabel, &mobilePhoneNumberTextField, nullptr);
  emailTextField = zqaccountpage::makeField(content, "emailTextField", nullptr);
  emailTextField->setObjectName("emailView");
  column->addWidget(phone);
  column->addWidget(emailTextField);
  mobilePhoneNumberTextField->setEnabled(false);
  emailTextField->setEnabled(false);
  switch (kind()) {
    case ZQAccountKind::Email:
      emailTextField->setText(q(user.email));
      phone->hide();
      break;
    case ZQAccountKind::DomesticPhone:
      phoneCodeLabel->setText("+86");
      mobilePhoneNumberTextField->setText(q(zqModileNumberFormat(user.mobile)));
      emailTextField->hide();
      break;
    case ZQAccountKind::ForeignPhone:
      phoneCodeLabel->setText(q(user.phoneCode));
      mobilePhoneNumberTextField->setText(q(user.phoneForeignNoCode));
      emailTextField->hide();
      break;
  }
  getbutton = addSendButton("getbutton", "获取验证码");
  getbutton->setEnabled(true);
  connect(getbutton, &QPushButton::clicked, this, [this] { onNextButtonClicked(); });
}

void ZQModifyPhonenumberOrEmailViewController::onNextButtonClicked() {
  const ZQUserInfoBean user = storedUser();
  const ZQAccountKind mode = kind();
  std::string account;
  switch (mode) {
    case ZQAccountKind::DomesticPhone:
      account = zqAccountWithoutBlanks(mobilePhoneNumberTextField->text().toStdString());
      break;
    case ZQAccountKind::Email: account = emailTextField->text().toStdString(); break;
    case ZQAccountKind::ForeignPhone: account = user.mobile; break;
  }
  if (refusesRepeat(account, sendCheckCodeWaitTime(storage().readLastSendSmsCodeTime()))) return;
  const bool valid = mode == ZQAccountKind::Email ? ZQVerifyInputUtil::verifyEmail(account)
                     : mode == ZQAccountKind::ForeignPhone
                         ? ZQVerifyInputUtil::verifyForeignPhone(user.phoneForeignNoCode)
                         : ZQVerifyInputUtil::verifyMobile(account);
  if (!valid) return;
  const bool email = mode == ZQAccountKind::Email;
  QMTKProgressHUD::showLoading();
  QPointer<ZQModifyPhonenumberOrEmailViewController> self(this);
  zqaccount::ZQHttpsApi::getCodeWithMobile(
      email ? "" : account, false, email ? account : "", progressHudErrorHandler,
      [self, account](const QMTKHttpResponse &) {
        QMTKProgressHUD::dismiss();
        ZQAppStorage &store = storage();
        store.saveIsOKWholePeocessFlag(false);
        store.saveLastForgetAccount(account);
        store.saveLastSendSmsCodeTime(nowSeconds());
        if (!self) return;
        const bool emailType = self->isEmailType;
        pushStep(self,
                 ZQContactStepInput{ZQContactStep::CheckCurrent, contactOf(emailType), account, 59},
                 false);
      });
}

// ------------------------------------------------------------ step two

void ZQModifyPhonenumberOrEmailStepTwoViewController::initViews() {
  ZQBaseViewController::initViews();
  installColumn(titleKey().toUtf8().constData());
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { onBackButtonClicked(); });
  const ZQAccountKind mode = kind();
  tipLable = addLabel("tipLable", text(mode == ZQAccountKind::Email ? "已将验证码发送到邮箱"
                                                                    : "已将验证码发送到手机"));
  QString shown = mobilePhoneNumberString;
  if (mode == ZQAccountKind::DomesticPhone) shown = "+86 " + mobilePhoneNumberString;
  if (mode == ZQAccountKind::ForeignPhone) shown = q(storedUser().phoneForeignCode);
  mobilePhoneNumber = addLabel("mobilePhoneNumber", shown);
  mobilePhoneNumber->setStyleSheet(
      ZQKitStyle::sizedText(themeColorWithName("navigation.backgroundcolor.portrait").name(), 16));
  addCodeRow();
  connect(codeButton, &QPushButton::clicked, this, [this] { onGetCodeButtonClick(); });
  connect(nextButton, &QPushButton::clicked, this, [this] { onNextButtonClicked(); });
}

void ZQModifyPhonenumberOrEmailStepTwoViewController::loadData() {
  ZQBaseViewController::loadData();
  startCountdown(zqCodeWait(storage().readLastSendSmsCodeTime(), nowSeconds()));
}

void ZQModifyPhonenumberOrEmailStepTwoViewController::onGetCodeButtonClick() {
  APP_LOG_INFO("resend code");
  const ZQAccountKind mode = kind();
  const ZQUserInfoBean user = storedUser();
  const std::string held = mobilePhoneNumberString.toStdString();
  std::string phone, email;
  if (mode == ZQAccountKind::Email) {
    if (!ZQVerifyInputUtil::verifyEmail(held)) return;
    email = held;
  } else if (mode == ZQAccountKind::ForeignPhone) {
    if (!ZQVerifyInputUtil::verifyForeignPhone(user.phoneForeignNoCode)) return;
    phone = user.mobile;
  } else {
    if (!ZQVerifyInputUtil::verifyMobile(held)) return;
    phone = zqAccountWithoutBlanks(held);
  }
  QMTKProgressHUD::showLoading();
  QPointer<ZQModifyPhonenumberOrEmailStepTwoViewController> self(this);
  zqaccount::ZQHttpsApi::getCodeWithMobile(
      phone, false, email, progressHudErrorHandler, [self](const QMTKHttpResponse &) {
        QMTKProgressHUD::dismiss();
        QMTKToast::showWithText(text("验证码已发送").toStdString());
        storage().saveLastSendSmsCodeTime(nowSeconds());
        if (!self) return;
        self->codeTextFild->setFocus();
        self->startCountdown(59);
      });
}

void ZQModifyPhonenumberOrEmailStepTwoViewController::onNextButtonClicked() {
  const std::string code = codeTextFild->text().toStdString();
  if (!ZQVerifyInputUtil::verifyCode(code)) return;
  const ZQAccountKind mode = kind();
  const std::string held = mobilePhoneNumberString.toStdString();
  std::string phone, email;
  if (mode == ZQAccountKind::Email)
    email = held;
  else if (mode == ZQAccountKind::ForeignPhone)
    phone = storedUser().mobile;
  else
    phone = zqAccountWithoutBlanks(held);
  QMTKProgressHUD::showLoading();
  QPointer<ZQModifyPhonenumberOrEmailStepTwoViewController> self(this);
  zqaccount::ZQHttpsApi::verifyCodeWithMobile(
      phone, email, code, progressHudErrorHandler, [self](const QMTKHttpResponse &) {
        QMTKProgressHUD::dismiss();
        if (!self) return;
        if (self->countdown) self->countdown->timeNumber = -1;
        self->timeNumber = -1;
        const bool emailType = self->isEmailType;
        pushStep(self, ZQContactStepInput{ZQContactStep::New, contactOf(emailType), {}, {}}, false);
      });
}

void ZQModifyPhonenumberOrEmailStepTwoViewController::onBackButtonClicked() {
  auto *alert = new ZQAlertController(this);
  alert->setObjectName("showAlert");
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->setText(text("确定返回并重新开始？"));
  alert->addButton(text("否"), QMessageBox::RejectRole)->setObjectName("noButton");
  QPushButton *yes = alert->addButton(text("是"), QMessageBox::AcceptRole);
  yes->setObjectName("yesButton");
  QPointer<ZQModifyPhonenumberOrEmailStepTwoViewController> self(this);
  connect(yes, &QPushButton::clicked, this, [self] {
    if (self && self->navigationController())
      self->navigationController()->popViewControllerAnimated(true);
  });
  alert->open();
}

// ------------------------------------------------------------ step three

void ZQModifyPhonenumberOrEmailStepThreeViewController::initViews() {
  ZQBaseViewController::initViews();
  installColumn(titleKey().toUtf8().constData());
  const ZQAccountKind mode = kind();
  QWidget *phone = phoneRow(content, &phoneCode, &mobilePhoneNumberTextField, "请输入手机号码");
  emailTextField = zqaccountpage::makeField(content, "emailTextField", "请输入新邮箱");
  ZQInputLimit::limitTextField(emailTextField, 64);
  column->addWidget(phone);
  column->addWidget(emailTextField);
  if (mode == ZQAccountKind::Email) {
    phone->hide();
  } else {
    emailTextField->hide();
    phoneCode->setText(mode == ZQAccountKind::DomesticPhone ? QString("+86")
                                                            : q(storedUser().phoneCode));
    zqaccountpage::limitDigits(mobilePhoneNumberTextField,
                               mode == ZQAccountKind::DomesticPhone ? 13 : 14);
  }
  getbutton = addSendButton("getbutton", "获取验证码");
  for (QLineEdit *field : {mobilePhoneNumberTextField, emailTextField})
    connect(field, &QLineEdit::textChanged, this, [this] { textFieldDidChange(); });
  connect(getbutton, &QPushButton::clicked, this, [this] { onNextButtonClicked(); });
}

void ZQModifyPhonenumberOrEmailStepThreeViewController::textFieldDidChange() {
  switch (kind()) {
    case ZQAccountKind::Email:
      getbutton->setEnabled(ZQStringExt::isEmail(emailTextField->text().toStdString()));
      break;
    case ZQAccountKind::ForeignPhone:
      getbutton->setEnabled(
          !phoneCode->text().isEmpty() &&
          ZQStringExt::isForeignPhone(mobilePhoneNumberTextField->text().toStdString()));
      break;
    case ZQAccountKind::DomesticPhone: {
      const std::string digits =
          zqAccountWithoutBlanks(mobilePhoneNumberTextField->text().toStdString());
      const QString grouped = q(zqModileNumberFormat(digits.substr(0, 11))).trimmed();
      if (grouped != mobilePhoneNumberTextField->text()) {
        const QSignalBlocker block(mobilePhoneNumberTextField);
        mobilePhoneNumberTextField->setText(grouped);
      }
      getbutton->setEnabled(ZQStringExt::isMobileNumber(digits));
      break;
    }
  }
}

void ZQModifyPhonenumberOrEmailStepThreeViewController::onNextButtonClicked() {
  const ZQAccountKind mode = kind();
  const ZQAccountSent sent =
      zqAccountFromFields(mode, mobilePhoneNumberTextField->text().toStdString(),
                          phoneCode->text().toStdString(), emailTextField->text().toStdString());
  const std::string account = sent.account;
  if (refusesRepeat(account, sendCheckCodeWaitTime(storage().readModifyPhoneLastSendSmsCodeTime())))
    return;
  const bool valid = mode == ZQAccountKind::Email ? ZQVerifyInputUtil::verifyEmail(account)
                     : mode == ZQAccountKind::ForeignPhone
                         ? ZQVerifyInputUtil::verifyForeignPhone(account)
                         : ZQVerifyInputUtil::verifyMobile(account);
  if (!valid) return;
  // Handed on: the domestic number and the address as sent, the
  // international number as typed, without its calling code.
  const std::string handed = mode == ZQAccountKind::ForeignPhone
                                 ? mobilePhoneNumberTextField->text().toStdString()
                                 : account;
  QMTKProgressHUD::showLoading();
  QPointer<ZQModifyPhonenumberOrEmailStepThreeViewController> self(this);
  zqaccount::ZQHttpsApi::getCodeWithMobile(
      sent.phone, true, sent.email, progressHudErrorHandler,
      [self, account, handed](const QMTKHttpResponse &) {
        ZQAppStorage &store = storage();
        store.saveIsOKWholePeocessFlag(false);
        store.saveLastForgetAccount(account);
        store.saveModifyPhoneLastSendSmsCodeTime(nowSeconds());
        QMTKProgressHUD::dismiss();
        if (!self) return;
        const bool emailType = self->isEmailType;
        pushStep(self, ZQContactStepInput{ZQContactStep::Bind, contactOf(emailType), handed, 59},
                 true);
      });
}
