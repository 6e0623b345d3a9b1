#include "app/account/screens/zq_account_password_view_controller.h"

#include "app/account/screens/zq_account_form_support.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/text/zq_string_ext.h"
#include "app/text/zq_verify_input_util.h"

ZQAccountPasswordViewController::ZQAccountPasswordViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setStyleSheet(ZQKitStyle::sheet("ZQAccountPasswordViewController { background: $groundSoft; }"));
  setAttribute(Qt::WA_StyledBackground);
}

ZQAccountKind ZQAccountPasswordViewController::kind() const {
  return zqCurrentAccountKind(isEmailType);
}

ZQAccountSent ZQAccountPasswordViewController::accountSent() const {
  return zqAccountSentLater(kind(), mobilePhoneNumberString.toStdString(),
                            phoneCodeStr.toStdString());
}

void ZQAccountPasswordViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar();
  bar->titleLabel->setText(screenTitle());

  passwordField = zqAccountField(this, "请输入密码");
  passwordField->setObjectName("passwordField");
  passwordField->setEchoMode(QLineEdit::Password);
  ZQInputLimit::limitTextField(passwordField, 30);
  connect(passwordField, &QLineEdit::textChanged, this,
          [this](const QString &text) { okButton->setEnabled(!text.isEmpty()); });

  eyeButton = new QPushButton(localizedText("显示"), this);
  eyeButton->setObjectName("eyeButton");
  eyeButton->setCheckable(true);
  eyeButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $hint; background: $white; border: none;"
                        " border-bottom: 1px solid $line; font-size: $smallSize; }"
                        "QPushButton:checked { color: $text; }"));
  connect(eyeButton, &QPushButton::clicked, this, [this] { onShowPasswordButtonClicked(); });

  okButton = new QPushButton(okTitle(), this);
  okButton->setObjectName("okButton");
  zqStyleAccountButton(okButton);
  connect(okButton, &QPushButton::clicked, this, [this] { onOKButtonClicked(); });

  auto *rule = new QLabel(localizedText("密码为6-20位字母、数字或符号的组合"), this);
  rule->setObjectName("passwordRuleLabel");
  rule->setWordWrap(true);
  zqSetRole(rule, "caption");
  passwordField->setFocus();
}

void ZQAccountPasswordViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!passwordField) return;
  const int top = contentTop();
  passwordField->setGeometry(15, top + 30, std::max(0, width() - 30 - 60), 50);
  eyeButton->setGeometry(width() - 15 - 60, top + 30, 60, 50);
  if (auto *rule = findChild<QLabel *>("passwordRuleLabel")) zqPlaceRow(rule, top + 86, 20);
  zqPlaceRow(okButton, top + 130, 40);
}

void ZQAccountPasswordViewController::onShowPasswordButtonClicked() {
  passwordField->setEchoMode(eyeButton->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
  passwordField->clearFocus();
}

void ZQAccountPasswordViewController::onOKButtonClicked() {
  const std::string password = passwordField->text().toStdString();
  if (!ZQVerifyInputUtil::verifyNewPassword(password, "")) return;
  send(ZQStringExt::md5String32(password), password);
}

void ZQAccountPasswordViewController::passwordSentOn() {
  passwordField->clear();
  eyeButton->setChecked(false);
  passwordField->setEchoMode(QLineEdit::Password);
}
