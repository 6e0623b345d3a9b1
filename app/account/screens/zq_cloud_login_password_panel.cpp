#include "app/account/screens/zq_cloud_login_password_panel.h"

#include <QAction>
#include <QLayout>

#include "app/account/screens/zq_cloud_login_looks.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/text/zq_string_ext.h"

namespace {
QString passwordText(const char *key) { return localizedText(key); }
}  // namespace

ZQCloudLoginPasswordPanel::ZQCloudLoginPasswordPanel(std::unique_ptr<Host> host, QWidget *parent)
    : host_(std::move(host)) {
  passwordView = ZQCloudLoginLooks::row(parent, "passwordView");
  passwordTextField =
      ZQCloudLoginLooks::field(passwordView, "passwordTextField", passwordText("密码"));
  passwordTextField->setMaxLength(20);
  passwordTextField->setEchoMode(QLineEdit::Password);
  plainTextButton =
      ZQCloudLoginLooks::rowToggle(passwordView, passwordText("显示"), "plainTextButton", 14);
  plainTextButton->setFixedWidth(40);
  QObject::connect(plainTextButton, &QPushButton::toggled, plainTextButton, [this](bool shown) {
    plainTextButton->setText(passwordText(shown ? "隐藏" : "显示"));
  });
  passwordView->layout()->addWidget(passwordTextField);
  passwordView->layout()->addWidget(plainTextButton);
  QObject::connect(plainTextButton, &QPushButton::clicked, plainTextButton, [this] {
    plainTextButton->setChecked(!plainTextButton->isChecked());
    onShowPasswordButtonClicked();
  });
  lastText_ = passwordTextField->text();
  QObject::connect(passwordTextField, &QLineEdit::textEdited, passwordTextField, [this] {
    const QString previous = lastText_;
    passwordEdited(previous);
    lastText_ = passwordTextField->text();
  });
  QObject::connect(passwordTextField, &QLineEdit::textChanged, passwordTextField, [this] {
    if (!passwordTextField->isModified()) lastText_ = passwordTextField->text();
  });
  if (auto *clear = passwordTextField->findChild<QAction *>("_q_qlineeditclearaction"))
    QObject::connect(clear, &QAction::triggered, passwordTextField, [this] { dropPassword(); });
}

ZQCloudLoginPasswordPanel::~ZQCloudLoginPasswordPanel() = default;

void ZQCloudLoginPasswordPanel::passwordEdited(const QString &previous) {
  host_->passwordTyped();
  if (isMD5_) {
    // The typed characters replace the masked digest.
    const QString now = passwordTextField->text();
    int p = 0;
    while (p < now.size() && p < previous.size() && now[p] == previous[p]) ++p;
    int s = 0;
    while (s < now.size() - p && s < previous.size() - p &&
           now[now.size() - 1 - s] == previous[previous.size() - 1 - s])
      ++s;
    passwordTextField->setText(now.mid(p, now.size() - p - s));
  }
  isMD5_ = false;
  usingPassword_ = passwordTextField->text().toStdString();
  if (typedAccounts_) (*typedAccounts_)[host_->accountText()] = true;
}

void ZQCloudLoginPasswordPanel::onShowPasswordButtonClicked() {
  plainTextButton->setChecked(!plainTextButton->isChecked());
  passwordTextField->setEchoMode(plainTextButton->isChecked() ? QLineEdit::Normal
                                                              : QLineEdit::Password);
  const std::string account = host_->accountText();
  std::optional<std::vector<std::string>> record = host_->rememberedRecord(account);
  const bool typed =
      typedAccounts_ && typedAccounts_->count(account) && typedAccounts_->at(account);
  // A digest is never shown: the user types the password instead.
  if (isMD5_ && ((record && !record->empty() && !(*record)[0].empty() && !typed) ||
                 passwordTextField->text() == ZQCloudLoginLooks::kMaskedPassword)) {
    passwordTextField->clear();
    usingPassword_.clear();
  }
}

void ZQCloudLoginPasswordPanel::forgetPlainPassword(QString &handed) {
  if (!handed.isEmpty()) {
    usingPassword_ = ZQStringExt::md5String32(handed.toStdString());
    isMD5_ = true;
    handed.fill(QChar(0));
    handed.clear();
  } else if (!isMD5_ && !usingPassword_.empty()) {
    usingPassword_ = ZQStringExt::md5String32(usingPassword_);
    isMD5_ = true;
  } else {
    return;
  }
  plainTextButton->setChecked(false);
  passwordTextField->setEchoMode(QLineEdit::Password);
  passwordTextField->setText(ZQCloudLoginLooks::kMaskedPassword);
}

void ZQCloudLoginPasswordPanel::useRemembered(const std::string &digest, bool covered) {
  isMD5_ = true;
  usingPassword_ = digest;
  passwordTextField->setText(usingPassword_.empty() ? QString()
                                                    : ZQCloudLoginLooks::kMaskedPassword);
  if (!covered) return;
  plainTextButton->setChecked(false);
  passwordTextField->setEchoMode(QLineEdit::Password);
}

// A password the field no longer shows is not sent either.
void ZQCloudLoginPasswordPanel::emptyPasswordInUse() {
  passwordTextField->clear();
  plainTextButton->setChecked(false);
  passwordTextField->setEchoMode(QLineEdit::Password);
  usingPassword_.clear();
  isMD5_ = false;
}

void ZQCloudLoginPasswordPanel::dropPassword() {
  passwordTextField->clear();
  usingPassword_.clear();
  isMD5_ = false;
}

void ZQCloudLoginPasswordPanel::setTyped(const std::string &account, bool typed) {
  if (typedAccounts_) (*typedAccounts_)[account] = typed;
}

void ZQCloudLoginPasswordPanel::forgetTyped(const std::string &account) {
  if (typedAccounts_) typedAccounts_->erase(account);
}

void ZQCloudLoginPasswordPanel::maskAfterSignUp() {
  if (!isMD5_) passwordTextField->setText(ZQCloudLoginLooks::kMaskedPassword);
}
