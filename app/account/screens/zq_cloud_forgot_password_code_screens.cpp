#include "app/account/screens/zq_cloud_forgot_password_code_screens.h"

#include "app/account/screens/zq_account_form_support.h"
#include "app/account/zq_sign_up_rules.h"
#include "app/cloud/zq_account_api.h"
#include "app/cloud/zq_account_records.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/navigation_controller.h"

QString ZQCloudForgotPasswordViewController::foreginPhone() const {
  return QString(phoneCodeStr + mobilePhoneNumberString).remove('+');
}

QString ZQCloudForgotPasswordViewController::screenTitle() const {
  return localizedText("找回密码");
}

void ZQCloudForgotPasswordViewController::openWith(const ZQForgotPasswordCodeInput &input) {
  isEmailType = input.contact == ZQAccountContact::Email;
  mobilePhoneNumberString = QString::fromStdString(input.account);
  phoneCodeStr = QString::fromStdString(input.phoneCode);
  timeNumber = input.timeNumber;
}

void ZQCloudForgotPasswordViewController::codeChecked(const std::string &token) {
  platform::ui::NavigationController *nav = navigationController();
  ZQForgotPasswordSetInput input;
  input.account = mobilePhoneNumberString.toStdString();
  input.phoneCode = phoneCodeStr.toStdString();
  input.token = token;
  input.contact = isEmailType ? ZQAccountContact::Email : ZQAccountContact::Phone;
  platform::ui::ViewController *next = ZQOpen(input);
  if (!next || !nav) {
    delete next;
    return;
  }
  nav->pushViewController(next, false);
}

void ZQCloudForgetPasswdHSetPsdViewController::openWith(const ZQForgotPasswordSetInput &input) {
  isEmailType = input.contact == ZQAccountContact::Email;
  mobilePhoneNumberString = QString::fromStdString(input.account);
  phoneCodeStr = QString::fromStdString(input.phoneCode);
  token = QString::fromStdString(input.token);
}

QString ZQCloudForgetPasswdHSetPsdViewController::screenTitle() const {
  return localizedText("设置新密码");
}

QString ZQCloudForgetPasswdHSetPsdViewController::okTitle() const { return localizedText("确定"); }

void ZQCloudForgetPasswdHSetPsdViewController::send(const std::string &digest,
                                                    const std::string &password) {
  const ZQAccountSent sent = accountSent();
  const ZQAccountKind k = kind();
  // The login screen takes the international number without calling code.
  const std::string nextAccount = k == ZQAccountKind::Email ? sent.email
                                  : k == ZQAccountKind::ForeignPhone
                                      ? mobilePhoneNumberString.toStdString()
                                      : sent.phone;
  QMTKProgressHUD::showLoading();
  QPointer<ZQCloudForgetPasswdHSetPsdViewController> self(this);
  zqaccount::ZQHttpsApi::resetPasswordWithMobile(
      sent.phone, sent.email, token.toStdString(), digest,
      [self](const QMTKHttpResponse &reply) {
        if (self && self->progressHudErrorHandler) self->progressHudErrorHandler(reply);
      },
      [self, sent, k, digest, password, nextAccount](const QMTKHttpResponse &reply) {
        std::shared_ptr<ZQUserInfoBean> record;
        if (reply.data && std::holds_alternative<YYRecordPtr>(*reply.data))
          record = std::dynamic_pointer_cast<ZQUserInfoBean>(std::get<YYRecordPtr>(*reply.data));
        QMTKProgressHUD::dismiss();
        if (!self) return;
        if (!record) {
          // A success without the record stores nothing: reported, not passed over.
          QMTKHttpResponse failed = reply;
          failed.status = 1;
          failed.apiErrorCode = kZQAccountNoUserRecord;
          if (self->progressHudErrorHandler) self->progressHudErrorHandler(failed);
          return;
        }
        ZQAppStorage &store = zqAccountScreensStorage();
        store.cleanServerAddressWithUserInfoBean(*record);
        const ZQStoredAccount stored = zqFillSignedUpRecord(*record, k, sent, digest);
        if (stored.loginType >= 0) store.writeLoginType(stored.loginType);
        store.writeUserInfo(record);
        store.writeServerAddressWithUserInfoBean(*record);
        store.writeIsUserWriteNameFlag(false);
        store.saveIsOKWholePeocessFlag(true);
        zqPushLoginRightNow(self->navigationController(), nextAccount, password, false);
        self->passwordSentOn();
      });
}
