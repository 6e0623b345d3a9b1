/*
 * Builds a one-field form and carries a rename from the tap through to the stored user record. The
 * tap handler runs two local checks, shows the loading HUD and sends the request. The reply
 * handler updates storage first and only then turns to the screen, so the new name is kept even if
 * the screen has gone by then.
 */
#include "app/account/screens/zq_modify_user_name_view_controller.h"

#include <QPointer>

#include "app/account/screens/zq_cloud_account_view_controller.h"
#include "app/account/zq_account_page_rules.h"
#include "app/cloud/zq_account_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/logger.h"

using zqaccountpage::storage;
using zqaccountpage::text;

ZQModifyUserNameViewController::ZQModifyUserNameViewController(QWidget *parent)
    : ZQAccountColumnScreen<ZQBaseViewController>(parent) {}

bool ZQModifyUserNameViewController::validateUserName(const QString &name) {
  return zqIsValidUserName(name.toStdString());
}

void ZQModifyUserNameViewController::initViews() {
  ZQBaseViewController::initViews();
  installColumn("修改用户名");
  userNameTextField = zqaccountpage::makeField(content, "userNameTextField", "请输入新用户名");
  ZQInputLimit::limitTextField(userNameTextField, 20);
  column->addWidget(userNameTextField);
  zqSetRole(addLabel("tipLabel", text("用户名由1-20位字母、数字或下划线组成，须含字母")),
            "caption");
  okButton = addSendButton("okButton", "确定");
  // The button is enabled even while the field is empty, because the name is checked on the tap.
  okButton->setEnabled(true);
  connect(okButton, &QPushButton::clicked, this, [this] { onOkButtonClick(); });
}

void ZQModifyUserNameViewController::viewDidAppear(bool animated) {
  ZQBaseViewController::viewDidAppear(animated);
  userNameTextField->setFocus();
}

void ZQModifyUserNameViewController::backLastVC() {
  if (navigationController()) navigationController()->popViewControllerAnimated(true);
}

void ZQModifyUserNameViewController::onOkButtonClick() {
  APP_LOG_INFO("modify user name");
  const QString name = userNameTextField->text();
  // A failure here ends the tap with no message from this method; only the second check below
  // shows its own toast.
  if (!ZQVerifyInputUtil::verifyUsername(name.toStdString())) return;
  if (!validateUserName(name)) {
    QMTKToast::showErrorWithText(text("用户名修改错误").toStdString());
    return;
  }
  QMTKProgressHUD::showLoading();
  // The reply may come after the screen is deleted. The guarded pointer then reads null, and the
  // name is captured by value, so the storage update needs nothing from the screen.
  QPointer<ZQModifyUserNameViewController> self(this);
  const std::string newName = name.toStdString();
  zqaccount::ZQHttpsApi::modifyUserInfoWithNewUsername(
      newName, progressHudErrorHandler, [self, newName](const QMTKHttpResponse &) {
        QMTKProgressHUD::dismiss();
        ZQAppStorage &store = storage();
        if (auto user = store.readUserInfo()) {
          // The cached address is cleaned with the old record, which still has the old name, and
          // written again with the renamed copy. With no stored user these steps are skipped, but
          // the screen still reports the name and closes.
          store.cleanServerAddressWithUserInfoBean(*user);
          auto renamed = std::make_shared<ZQUserInfoBean>(*user);
          renamed->username = newName;
          store.writeUserInfo(renamed);
          store.writeServerAddressWithUserInfoBean(*renamed);
        }
        if (!self) return;
        if (self->delegate) self->delegate->updateUsername(QString::fromStdString(newName));
        self->backLastVC();
      });
}
