#include "app/account/screens/zq_modify_cloud_password_view_controller.h"

#include <QHBoxLayout>
#include <QPointer>

#include "app/account/zq_account_page_rules.h"
#include "app/cloud/zq_account_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/text/zq_string_ext.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/logger.h"

using zqaccountpage::storage;
using zqaccountpage::text;

namespace {

std::string storedDigest() {
  auto user = storage().readUserInfo();
  return user ? user->password : std::string();
}

QLineEdit *passwordField(QWidget *parent, const char *name, const char *placeholder) {
  QLineEdit *field = zqaccountpage::makeField(parent, name, placeholder);
  field->setEchoMode(QLineEdit::Password);
  return field;
}

}  // namespace

// ------------------------------------------------------------- step one

ZQModifyCloudPasswordStepOneViewController::ZQModifyCloudPasswordStepOneViewController(
    QWidget *parent)
    : ZQAccountColumnScreen<ZQBaseViewController>(parent) {}

void ZQModifyCloudPasswordStepOneViewController::initViews() {
  ZQBaseViewController::initViews();
  installColumn("修改密码");
  modifyCloudPasswdTextField =
      passwordField(content, "modifyCloudPasswdTextField", "请输入当前密码");
  ZQInputLimit::limitTextField(modifyCloudPasswdTextField, 20);
  column->addWidget(modifyCloudPasswdTextField);
  nextButton = addSendButton("nextButton", "下一步");
  connect(modifyCloudPasswdTextField, &QLineEdit::textChanged, this,
          [this](const QString &t) { nextButton->setEnabled(!t.isEmpty()); });
  connect(nextButton, &QPushButton::clicked, this, [this] { onNextButtonClicked(); });
}

void ZQModifyCloudPasswordStepOneViewController::onNextButtonClicked() {
  const std::string typed = modifyCloudPasswdTextField->text().toStdString();
  if (ZQStringExt::md5String32(typed) != storedDigest()) {
    QMTKToast::showWarnWithText(text("用户密码错误").toStdString());
    return;
  }
  auto *next = ZQOpen(ZQModifyCloudPasswordInput{});
  if (!next) return;
  // Checked: the current password is not kept on a screen left below.
  modifyCloudPasswdTextField->clear();
  navigationController()->pushViewController(next, false);
}

// ------------------------------------------------------------ change screen

ZQModifyCloudPasswordViewController::ZQModifyCloudPasswordViewController(QWidget *parent)
    : ZQAccountColumnScreen<ZQBaseViewController>(parent) {}

void ZQModifyCloudPasswordViewController::initViews() {
  ZQBaseViewController::initViews();
  installColumn("修改密码");
  passwdTextField = passwordField(content, "passwdTextField", "请输入新密码");
  passwdModifyTextField = passwordField(content, "passwdModifyTextField", "请再次输入新密码");
  for (QLineEdit *field : {passwdTextField, passwdModifyTextField}) {
    ZQInputLimit::limitTextField(field, 30);
    connect(field, &QLineEdit::textChanged, this, [this] { updateOkButton(); });
  }
  // The show button beside the confirmation it shows.
  auto *confirmRow = new QWidget(content);
  auto *rowLayout = new QHBoxLayout(confirmRow);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  passwdModifyTextField->setParent(confirmRow);
  showTextButton = new QPushButton(text("显示"), confirmRow);
  showTextButton->setObjectName("showTextButton");
  showTextButton->setCheckable(true);
  showTextButton->setFlat(true);
  showTextButton->setMinimumSize(56, 32);
  showTextButton->setStyleSheet(
      ZQKitStyle::sheet("font-size: $smallSize; color: $mutedText; border: none;"));
  rowLayout->addWidget(passwdModifyTextField, 1);
  rowLayout->addWidget(showTextButton);
  column->addWidget(passwdTextField);
  column->addWidget(confirmRow);
  zqSetRole(addLabel("ruleLabel", text("密码为6-20位，须包含字母、数字、字符中至少两种")),
            "caption");
  okButton = addSendButton("okButton", "确定");
  connect(showTextButton, &QPushButton::clicked, this, [this] { showTextClick(); });
  connect(okButton, &QPushButton::clicked, this, [this] { onOkButtonClick(); });
}

void ZQModifyCloudPasswordViewController::updateOkButton() {
  okButton->setEnabled(!passwdTextField->text().isEmpty() ||
                       !passwdModifyTextField->text().isEmpty());
}

void ZQModifyCloudPasswordViewController::showTextClick() {
  const bool shown = showTextButton->isChecked();
  passwdModifyTextField->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  showTextButton->setText(text(shown ? "隐藏" : "显示"));
  passwdTextField->clearFocus();
}

void ZQModifyCloudPasswordViewController::onOkButtonClick() {
  APP_LOG_INFO("modify cloud password");
  const std::string newPassword = passwdTextField->text().toStdString();
  const std::string confirmation = passwdModifyTextField->text().toStdString();
  if (!ZQVerifyInputUtil::verifyNewPassword(newPassword, text("新密码").toStdString())) return;
  if (!ZQVerifyInputUtil::verifyOldPassword(confirmation, text("确认密码").toStdString())) return;
  if (newPassword != confirmation) {
    QMTKToast::showWarnWithText(text("新密码和确认密码不一致").toStdString());
    return;
  }
  const std::string newDigest = ZQStringExt::md5String32(newPassword);
  const std::string oldDigest = storedDigest();
  if (newDigest == oldDigest) {
    QMTKToast::showWarnWithText(text("新密码和旧密码一致").toStdString());
    return;
  }
  QMTKProgressHUD::showLoading();
  QPointer<ZQModifyCloudPasswordViewController> self(this);
  zqaccount::ZQHttpsApi::modifyPasswordWithNewPassword(
      newDigest, oldDigest, progressHudErrorHandler, [self, newDigest](const QMTKHttpResponse &) {
        QMTKProgressHUD::dismiss();
        ZQAppStorage &store = storage();
        auto user = store.readUserInfo();
        if (!user) return;
        auto changed = std::make_shared<ZQUserInfoBean>(*user);
        changed->password = newDigest;
        store.writeUserInfo(changed);
        if (!self) return;
        const ZQPasswordRelogin relogin = zqPasswordRelogin(
            *changed, store.readAppModel(), store.readIsUserWriteNameFlag(), store.readLoginType());
        if (relogin.loginType) store.writeLoginType(*relogin.loginType);
        // The login screen hashes it itself and logs in at once; this screen
        // lets go of it.
        ZQCloudLoginInput input;
        input.atOnce = ZQCloudLoginAtOnce{
            relogin.nextAccount.value_or(std::string()),
            ZQHandedPassword(self->passwdTextField->text().toStdString()), false};
        auto *login = ZQOpen(input);
        if (!login) return;
        self->passwdTextField->clear();
        self->passwdModifyTextField->clear();
        QMTKToast::showWithText(text("修改密码成功").toStdString());
        if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(self->navigationController()))
          nav->jumpToNextViewController(login);
        else
          delete login;
      });
}
