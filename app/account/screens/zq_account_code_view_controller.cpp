/*
 * Runs the code step of an account change or sign-up: it shows where the code went, counts down to
 * a re-send and has the typed code checked. The account fields must be set before the view loads,
 * as initViews() builds the texts from them. loadData() then starts the countdown, which reports
 * to showCountdown(). An accepted code leads to codeChecked() with the service's token. The time
 * of the last send lives in the account storage, shared with the other screens.
 */
#include "app/account/screens/zq_account_code_view_controller.h"

#include <QMessageBox>
#include <QPointer>

#include "app/account/screens/zq_account_form_support.h"
#include "app/cloud/zq_account_api.h"
#include "app/cloud/zq_account_records.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/text/zq_string_ext.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"

ZQAccountCodeViewController::ZQAccountCodeViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setStyleSheet(ZQKitStyle::sheet("ZQAccountCodeViewController { background: $groundSoft; }"));
  // Without this attribute Qt does not paint a style sheet's background on a plain QWidget
  // subclass.
  setAttribute(Qt::WA_StyledBackground);
}

ZQAccountCodeViewController::~ZQAccountCodeViewController() = default;

// Worked out on each call from isEmailType and the current app mode, so texts, checks and requests
// follow the same rule.
ZQAccountKind ZQAccountCodeViewController::kind() const {
  return zqCurrentAccountKind(isEmailType);
}

// Gives the phone and e-mail pair that both requests use, so the code is checked against the same
// account it was sent to.
ZQAccountSent ZQAccountCodeViewController::accountSent() const {
  return zqAccountSentLater(kind(), mobilePhoneNumberString.toStdString(),
                            phoneCodeStr.toStdString());
}

void ZQAccountCodeViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar();
  bar->titleLabel->setText(screenTitle());
  // Drops the handlers connected to this screen for the back button, so that a tap asks first;
  // otherwise an earlier handler would run beside the question.
  disconnect(bar->backButton, nullptr, this, nullptr);
  connect(bar->backButton, &QPushButton::clicked, this, [this] { onBackButtonClicked(); });

  const ZQAccountKind k = kind();
  tipLable = new QLabel(
      localizedText(k == ZQAccountKind::Email ? "已将验证码发送到邮箱" : "已将验证码发送到手机"),
      this);
  zqSetRole(tipLable, "secondaryDetail");
  // The China number is shown without the blanks the first step may keep.
  const std::string account = k == ZQAccountKind::DomesticPhone
                                  ? zqAccountWithoutBlanks(mobilePhoneNumberString.toStdString())
                                  : mobilePhoneNumberString.toStdString();
  mobilePhoneNumber = new QLabel(
      QString::fromStdString(zqAccountShown(k, account, phoneCodeStr.toStdString())), this);
  mobilePhoneNumber->setStyleSheet(
      ZQKitStyle::sizedText(themeColorWithName("navigation.backgroundcolor.portrait").name(), 16));

  codeTextFild = zqAccountField(this, "请输入验证码");
  codeTextFild->setObjectName("codeTextFild");
  // The callback uses nextButton, which is made just below, so nothing may change the field's text
  // before then.
  zqInstallCodeField(codeTextFild,
                     [this] { nextButton->setEnabled(!codeTextFild->text().isEmpty()); });

  nextButton = new QPushButton(localizedText("下一步"), this);
  nextButton->setObjectName("nextButton");
  zqStyleAccountButton(nextButton);
  connect(nextButton, &QPushButton::clicked, this, [this] { onNextButtonClicked(); });

  codeButton = new QPushButton(localizedText("重新获取"), this);
  codeButton->setObjectName("codeButton");
  codeButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: %1; background: $white; border: none;"
                        " border-bottom: 1px solid $line; font-size: $detailSize; }")
          .arg(themeColorWithName("navigation.backgroundcolor.portrait").name()));
  codeButton->hide();
  connect(codeButton, &QPushButton::clicked, this, [this] { onGetCodeButtonClick(); });
  timeLable = new QLabel(this);
  timeLable->setObjectName("timeLable");
  timeLable->setAlignment(Qt::AlignCenter);
  timeLable->setStyleSheet(ZQKitStyle::sheet(
      "color: $hint; background: $white; border-bottom: 1px solid $line; font-size: $detailSize;"));
  codeTextFild->setFocus();
}

void ZQAccountCodeViewController::loadData() {
  ZQBaseViewController::loadData();
  countdown_ = std::make_unique<ZQCodeCountdown>(
      [this](const ZQCodeCountdown::Face &face) { showCountdown(face); });
  // The wait runs from the last successful request, whichever screen made it.
  const std::optional<int64_t> last = zqAccountScreensStorage().readLastSendSmsCodeTime();
  // With no send on record the number is -1, which stands for no wait; otherwise the rest of the
  // earlier wait is continued. It has to be set before start().
  countdown_->timeNumber = last ? zqCodeWait(last, zqAccountNow()) : -1;
  countdown_->start();
}

void ZQAccountCodeViewController::showCountdown(const ZQCodeCountdown::Face &face) {
  // countdown_ is still null while the countdown is being constructed, so a report at that moment
  // falls back to -1.
  timeNumber = countdown_ ? countdown_->timeNumber : -1;
  codeButton->setVisible(face.buttonShown);
  codeButton->setEnabled(face.buttonShown);
  timeLable->setVisible(!face.label.empty());
  timeLable->setText(QString::fromStdString(face.label));
}

void ZQAccountCodeViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout can come before initViews() has made the widgets; tipLable is the first of those
  // placed here.
  if (!tipLable) return;
  const int top = contentTop();
  zqPlaceRow(tipLable, top + 20, 24);
  zqPlaceRow(mobilePhoneNumber, top + 46, 24);
  const int side = 100;
  // The button and the time label share one place beside the field, and showCountdown() decides
  // which is seen. At a width of 375 the field takes 245 from x = 15, and the side place 100 from
  // x = 260. A very narrow window gives the field width 0, not a negative one.
  codeTextFild->setGeometry(15, top + 85, std::max(0, width() - 30 - side), 50);
  codeButton->setGeometry(width() - 15 - side, top + 85, side, 50);
  timeLable->setGeometry(width() - 15 - side, top + 85, side, 50);
  zqPlaceRow(nextButton, top + 160, 40);
}

bool ZQAccountCodeViewController::verifyAccountForResend() const {
  const std::string account = mobilePhoneNumberString.toStdString();
  switch (kind()) {
    case ZQAccountKind::Email: return ZQVerifyInputUtil::verifyEmail(account);
    case ZQAccountKind::ForeignPhone: return ZQVerifyInputUtil::verifyForeignPhone(account);
    case ZQAccountKind::DomesticPhone:
      return ZQVerifyInputUtil::verifyMobile(zqAccountWithoutBlanks(account));
  }
  // Reached if kind() gives a value outside the three cases; nothing is sent then.
  return false;
}

void ZQAccountCodeViewController::onGetCodeButtonClick() {
  APP_LOG_INFO("re-send of the code tapped");
  if (!verifyAccountForResend()) return;
  const ZQAccountSent sent = accountSent();
  QMTKProgressHUD::showLoading();
  // The reply can arrive after the screen is gone. The guarded pointer is null by then, and the
  // handlers leave the screen's members alone.
  QPointer<ZQAccountCodeViewController> self(this);
  zqaccount::ZQHttpsApi::getCodeWithMobile(
      sent.phone, isCheckRepeat(), sent.email,
      [self](const QMTKHttpResponse &reply) {
        if (self && self->progressHudErrorHandler) self->progressHudErrorHandler(reply);
      },
      [self](const QMTKHttpResponse &) {
        QMTKProgressHUD::dismiss();
        if (!self) return;
        QMTKToast::showWithText(platform::Localizer::localizedString("验证码已发送"));
        self->codeTextFild->setFocus();
        // Saved on success, so a refused request starts no wait, and a screen opened later goes on
        // from this moment.
        zqAccountScreensStorage().saveLastSendSmsCodeTime(zqAccountNow());
        self->timeNumber = 59;
        self->countdown_->timeNumber = 59;
        self->countdown_->start();
      });
}

void ZQAccountCodeViewController::onNextButtonClicked() {
  const std::string code = codeTextFild->text().toStdString();
  if (!ZQVerifyInputUtil::verifyCode(code)) return;
  const ZQAccountSent sent = accountSent();
  QMTKProgressHUD::showLoading();
  QPointer<ZQAccountCodeViewController> self(this);
  zqaccount::ZQHttpsApi::verifyCodeWithMobile(
      sent.phone, sent.email, code,
      [self](const QMTKHttpResponse &reply) {
        if (self && self->progressHudErrorHandler) self->progressHudErrorHandler(reply);
      },
      [self](const QMTKHttpResponse &reply) {
        QMTKProgressHUD::dismiss();
        if (!self) return;
        std::string token;
        // The token is taken if the reply holds a ZQCodeBean. With other data, or none, it stays
        // empty and codeChecked() is still called.
        if (reply.data && std::holds_alternative<YYRecordPtr>(*reply.data))
          if (auto bean = std::dynamic_pointer_cast<ZQCodeBean>(std::get<YYRecordPtr>(*reply.data)))
            token = bean->token;
        // The code is accepted but the process is not finished, so the flag is cleared before the
        // next step takes over.
        zqAccountScreensStorage().saveIsOKWholePeocessFlag(false);
        self->codeChecked(token);
      });
}

// Asks before leaving. The answers arrive later as index 0 for staying and 1 for going back, and
// do nothing if the screen is gone.
void ZQAccountCodeViewController::onBackButtonClicked() {
  QPointer<ZQAccountCodeViewController> self(this);
  showAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确定返回并重新开始？"), 0, this, localizedText("否"),
      [self] {
        if (self) self->alertViewClickedButtonAtIndex(0);
      },
      localizedText("是"),
      [self] {
        if (self) self->alertViewClickedButtonAtIndex(1);
      });
}

void ZQAccountCodeViewController::alertViewClickedButtonAtIndex(int index) {
  // The alert has been answered, so the pointer to it is dropped before a pop can take this screen
  // away.
  showAlert = nullptr;
  if (index == 1) {
    if (platform::ui::NavigationController *nav = navigationController())
      nav->popViewControllerAnimated(true);
    return;
  }
  // Reached on staying: the screen remains and the process is marked as unfinished.
  zqAccountScreensStorage().saveIsOKWholePeocessFlag(false);
}
