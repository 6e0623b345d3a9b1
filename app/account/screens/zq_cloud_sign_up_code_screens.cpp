#include "app/account/screens/zq_cloud_sign_up_code_screens.h"

#include "app/account/screens/zq_account_form_support.h"
#include "app/account/zq_sign_up_rules.h"
#include "app/cloud/zq_account_api.h"
#include "app/cloud/zq_account_records.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/navigation_controller.h"

QString ZQcloudSignUpDomesticStepTwoViewController::screenTitle() const {
  return localizedText("注册");
}

void ZQcloudSignUpDomesticStepTwoViewController::openWith(const ZQSignUpCodeInput &input) {
  isEmailType = input.contact == ZQAccountContact::Email;
  mobilePhoneNumberString = QString::fromStdString(input.account);
  phoneCodeStr = QString::fromStdString(input.phoneCode);
  countryCodeStr = QString::fromStdString(input.countryCode);
  timeNumber = input.timeNumber;
  nextViewController = input.nextViewController;
}

void ZQcloudSignUpDomesticStepTwoViewController::codeChecked(const std::string &token) {
  platform::ui::NavigationController *nav = navigationController();
  ZQSignUpPasswordInput input;
  input.account = mobilePhoneNumberString.toStdString();
  input.token = token;
  input.phoneCode = phoneCodeStr.toStdString();
  input.countryCode = countryCodeStr.toStdString();
  input.contact = isEmailType ? ZQAccountContact::Email : ZQAccountContact::Phone;
  platform::ui::ViewController *next = ZQOpen(input);
  if (!next || !nav) {
    delete next;
    return;
  }
  nav->pushViewController(next, false);
}

void ZQcloudSignUpDomesticStepThreeViewController::openWith(const ZQSignUpPasswordInput &input) {
  isEmailType = input.contact == ZQAccountContact::Email;
  mobilePhoneNumberString = QString::fromStdString(input.account);
  phoneCodeStr = QString::fromStdString(input.phoneCode);
  countryCodeStr = QString::fromStdString(input.countryCode);
  vertifyResultGuid = QString::fromStdString(input.token);
}

QString ZQcloudSignUpDomesticStepThreeViewController::screenTitle() const {
  return localizedText("设置密码");
}

QString ZQcloudSignUpDomesticStepThreeViewController::okTitle() const {
  return localizedText("注册");
}

void ZQcloudSignUpDomesticStepThreeViewController::send(const std::string &digest,
                                                        const std::string &password) {
  const ZQAccountSent sent = accountSent();
  const ZQAccountKind k = kind();
  QMTKProgressHUD::showLoading();
  QPointer<ZQcloudSignUpDomesticStepThreeViewController> self(this);
  zqaccount::ZQHttpsApi::signUpWithMobile(
      sent.phone, sent.email, vertifyResultGuid.toStdString(), digest, countryCodeStr.toStdString(),
      [self](const QMTKHttpResponse &reply) {
        if (self && self->progressHudErrorHandler) self->progressHudErrorHandler(reply);
      },
      [self, sent, k, digest, password](const QMTKHttpResponse &reply) {
        QMTKProgressHUD::dismiss();
        std::shared_ptr<ZQSignUpBean> s;
        if (reply.data && std::holds_alternative<YYRecordPtr>(*reply.data))
          s = std::dynamic_pointer_cast<ZQSignUpBean>(std::get<YYRecordPtr>(*reply.data));
        if (!self) return;
        if (!s) {
          // A success without the record stores nothing: reported, not passed over.
          QMTKHttpResponse failed = reply;
          failed.status = 1;
          failed.apiErrorCode = kZQAccountNoUserRecord;
          if (self->progressHudErrorHandler) self->progressHudErrorHandler(failed);
          return;
        }
        auto record = std::make_shared<ZQUserInfoBean>();
        record->username = s->username;
        record->userType = s->userType;
        record->areaCode = s->areaCode;
        record->serverAddress = s->serverAddress;
        record->secretTokenKey = s->secretTokenKey;
        ZQAppStorage &store = zqAccountScreensStorage();
        const ZQStoredAccount stored = zqFillSignedUpRecord(*record, k, sent, digest);
        if (stored.loginType >= 0) store.writeLoginType(stored.loginType);
        store.configServerAddress(s->serverAddress);
        store.writeUserInfo(record);
        store.writeServerAddressWithUserInfoBean(*record);
        store.removeLastSendSmsCodeTime();
        store.saveIsOKWholePeocessFlag(true);
        zqPushLoginRightNow(self->navigationController(), s->username, password, true);
        self->passwordSentOn();
      });
}
