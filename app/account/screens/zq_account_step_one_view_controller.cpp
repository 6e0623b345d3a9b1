#include "app/account/screens/zq_account_step_one_view_controller.h"

#include <QHBoxLayout>
#include <QPointer>

#include "app/account/screens/zq_account_form_support.h"
#include "app/account/zq_code_wait.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/timer.h"
#include "platform/ui/navigation_controller.h"

ZQAccountStepOneViewController::ZQAccountStepOneViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setStyleSheet(ZQKitStyle::sheet("ZQAccountStepOneViewController { background: $groundSoft; }"));
  setAttribute(Qt::WA_StyledBackground);
}

ZQAccountStepOneViewController::~ZQAccountStepOneViewController() {
  if (waitTimer_) waitTimer_->invalidate();
}

ZQAccountKind ZQAccountStepOneViewController::kind() const {
  return zqCurrentAccountKind(isEmailType);
}

ZQAccountSent ZQAccountStepOneViewController::accountFromFields() const {
  return zqAccountFromFields(kind(), zqText(phoneTextField), zqText(phoneCodeLabel),
                             zqText(emailTextField));
}

QLineEdit *ZQAccountStepOneViewController::currentField() const {
  return kind() == ZQAccountKind::Email ? emailTextField : phoneTextField;
}

void ZQAccountStepOneViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar();
  bar->titleLabel->setText(screenTitle());
  disconnect(bar->backButton, nullptr, this, nullptr);
  connect(bar->backButton, &QPushButton::clicked, this, [this] { onBackButtonClicked(); });

  areaView = new QPushButton(this);
  areaView->setObjectName("areaView");
  zqSetRole(areaView, "formRow");
  auto *areaLayout = new QHBoxLayout(areaView);
  areaLayout->setContentsMargins(6, 0, 6, 0);
  auto *areaTitle = new QLabel(localizedText("国家/地区"), areaView);
  zqSetRole(areaTitle, "body");
  countryNameLabel = new QLabel(localizedText("请选择地区"), areaView);
  countryNameLabel->setObjectName("countryNameLabel");
  countryNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  countryNameLabel->setStyleSheet(ZQKitStyle::sheet("color: $countryGrey; font-size: $bodySize;"));
  auto *arrow = new QLabel(QString::fromUtf8("›"), areaView);
  arrow->setStyleSheet(ZQKitStyle::sheet("color: $countryGrey; font-size: $displaySize;"));
  areaLayout->addWidget(areaTitle);
  areaLayout->addWidget(countryNameLabel, 1);
  areaLayout->addWidget(arrow);
  for (QWidget *w : {static_cast<QWidget *>(areaTitle), static_cast<QWidget *>(countryNameLabel),
                     static_cast<QWidget *>(arrow)})
    w->setAttribute(Qt::WA_TransparentForMouseEvents);

  phoneView = new QWidget(this);
  phoneView->setObjectName("phoneView");
  phoneView->setAttribute(Qt::WA_StyledBackground);
  phoneView->setStyleSheet(
      ZQKitStyle::sheet("#phoneView { background: $white; border-bottom: 1px solid $line; }"));
  auto *phoneLayout = new QHBoxLayout(phoneView);
  phoneLayout->setContentsMargins(6, 0, 0, 0);
  phoneCodeLabel = new QLabel(phoneCodeStr, phoneView);
  phoneCodeLabel->setObjectName("phoneCodeLabel");
  zqSetRole(phoneCodeLabel, "body");
  phoneTextField = zqAccountField(phoneView, "请输入手机号码");
  phoneTextField->setObjectName("phoneTextField");
  phoneTextField->setInputMethodHints(Qt::ImhDigitsOnly);
  phoneTextField->setStyleSheet(
      ZQKitStyle::sheet("QLineEdit { background: $white; border: none; font-size: $bodySize;"
                        " padding: 0 6px; }"));
  phoneLayout->addWidget(phoneCodeLabel);
  phoneLayout->addWidget(phoneTextField, 1);
  zqInstallPhoneField(phoneTextField, [this] { textFieldDidChange(); });

  emailTextField = zqAccountField(this, "请输入电子邮箱");
  emailTextField->setObjectName("emailTextField");
  emailTextField->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  ZQInputLimit::limitTextField(emailTextField, 64);
  connect(emailTextField, &QLineEdit::textChanged, this, [this] { textFieldDidChange(); });

  typeButton = new QPushButton(this);
  typeButton->setObjectName("typeButton");
  typeButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $themeBlue; background: transparent; border: none;"
                        " font-size: $detailSize; text-align: right; }"));

  getbutton = new QPushButton(localizedText("下一步"), this);
  getbutton->setObjectName("getbutton");
  zqStyleAccountButton(getbutton);
}

void ZQAccountStepOneViewController::showPhoneRow(bool phone) {
  phoneView->setVisible(phone);
  emailTextField->setVisible(!phone);
}

void ZQAccountStepOneViewController::showCountry(const QString &name, const QString &phoneCode) {
  countryNameLabel->setText(name);
  countryNameLabel->setStyleSheet(
      name == localizedText("请选择地区")
          ? ZQKitStyle::sheet("color: $countryGrey; font-size: $bodySize;")
          : ZQKitStyle::sheet("color: black; font-size: $bodySize;"));
  phoneCodeLabel->setText(phoneCode);
}

void ZQAccountStepOneViewController::loadData() {
  ZQBaseViewController::loadData();
  checkCanSendCheckCode();
  QPointer<ZQAccountStepOneViewController> self(this);
  waitTimer_ = platform::Timer::scheduled(1.0, true, [self](platform::Timer &) {
    if (self) self->checkCanSendCheckCode();
  });
}

void ZQAccountStepOneViewController::checkCanSendCheckCode() {
  const ZQAppStorage &store = zqAccountScreensStorage();
  const int64_t wait = store.readIsOKWholePeocessFlag()
                           ? -1
                           : zqCodeWait(store.readLastSendSmsCodeTime(), zqAccountNow());
  sendCheckCodeWaitTime = wait < 0 ? -1 : wait - 1;
}

void ZQAccountStepOneViewController::viewDidAppear(bool animated) {
  ZQBaseViewController::viewDidAppear(animated);
  if (QLineEdit *field = currentField()) field->setFocus();
}

void ZQAccountStepOneViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!getbutton) return;
  int top = contentTop() + 15;
  for (QWidget *row : rowsInOrder()) {
    if (!row || row->isHidden()) continue;
    const int height = row == getbutton ? 40 : row == typeButton ? 30 : 50;
    zqPlaceRow(row, top, height);
    top += height + (row == getbutton ? 20 : 10);
  }
}

bool ZQAccountStepOneViewController::refusedAsRepeat(const std::string &account) const {
  const std::optional<std::string> last = zqAccountScreensStorage().readLastForgetAccount();
  if (!last || *last != account || sendCheckCodeWaitTime <= 0) return false;
  QMTKToast::showErrorWithText(zqCodeRetryText(sendCheckCodeWaitTime));
  return true;
}

bool ZQAccountStepOneViewController::verifyAccount(const ZQAccountSent &sent) const {
  switch (kind()) {
    case ZQAccountKind::DomesticPhone: return ZQVerifyInputUtil::verifyMobile(sent.account);
    case ZQAccountKind::ForeignPhone: return ZQVerifyInputUtil::verifyForeignPhone(sent.account);
    case ZQAccountKind::Email: return ZQVerifyInputUtil::verifyEmail(sent.account);
  }
  return false;
}

void ZQAccountStepOneViewController::codeRequested(const std::string &account) {
  ZQAppStorage &store = zqAccountScreensStorage();
  store.saveIsOKWholePeocessFlag(false);
  store.saveLastForgetAccount(account);
  sendCheckCodeWaitTime = 59;
  store.saveLastSendSmsCodeTime(zqAccountNow());
}

std::string ZQAccountStepOneViewController::defaultCountryCode() const {
  const std::optional<platform::Value::Dict> stored =
      zqAccountScreensStorage().readDefalutCountry();
  return stored && !stored->empty() ? stored->begin()->first : std::string();
}

void ZQAccountStepOneViewController::openCountryList(
    ZQCountryListRequest request, ZQCountryListSelecting::DidSelectCountry chosen) {
  platform::ui::ViewController *list = zqMakeCountryList(request);
  auto *selecting = dynamic_cast<ZQCountryListSelecting *>(list);
  if (!selecting) {
    delete list;
    return;
  }
  QPointer<ZQAccountStepOneViewController> self(this);
  selecting->addDidSelectCountryBlock(
      [self, chosen](const std::string &name, const std::string &countryCode,
                     const std::string &phoneCode, bool isSupportPhone) {
        if (!self) return;
        chosen(name, countryCode, phoneCode, isSupportPhone);
        self->dismissViewControllerAnimated(true);
      });
  presentViewController(list, true);
}

void ZQAccountStepOneViewController::onBackButtonClicked() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}
