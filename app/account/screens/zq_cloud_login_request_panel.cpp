#include "app/account/screens/zq_cloud_login_request_panel.h"

#include "app/account/screens/zq_cloud_login_lockout_panel.h"
#include "app/account/zq_country_list.h"
#include "app/account/zq_scan_qrcode_record.h"
#include "app/cloud/zq_login_accounts.h"
#include "app/codes/zq_code_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/text/zq_string_ext.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {
std::string requestText(const char *key) { return platform::Localizer::localizedString(key); }
}  // namespace

ZQCloudLoginRequestPanel::ZQCloudLoginRequestPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

ZQCloudLoginRequestPanel::~ZQCloudLoginRequestPanel() { *alive_ = false; }

void ZQCloudLoginRequestPanel::onLoginAccount() {
  APP_LOG_INFO("onLoginAccount");
  ZQAppStorage &storage = ZQPublicUtil::storage();
  const ZQCloudLoginMode m = zqCloudLoginMode(storage.readAppModel(), storage.readLoginType());
  std::string account;
  if (m == ZQCloudLoginMode::Phone) {
    if (ZQStringExt::isEmpty(host_->phoneCode())) {
      QMTKToast::showErrorWithText(requestText("请选择地区"));
      return;
    }
    account = zqCloudLoginPhoneAccount(host_->phoneCode(), host_->phoneNumber());
  } else {
    account = host_->accountText();
    if (m == ZQCloudLoginMode::China && ZQStringExt::isEmail(account)) {
      QMTKToast::showErrorWithText(requestText("请输入用户名/手机号码"));
      return;
    }
    if (m == ZQCloudLoginMode::Email && ZQStringExt::onlyContainsNumber(account)) {
      QMTKToast::showErrorWithText(requestText("请输入用户名/邮箱"));
      return;
    }
  }
  if (!ZQVerifyInputUtil::verifyUsername(m == ZQCloudLoginMode::Phone ? host_->phoneNumber()
                                                                      : account))
    return;
  const std::string password = host_->passwordInUse();
  if (ZQStringExt::isEmpty(password)) {
    ZQVerifyInputUtil::verifyOldPassword(password, "");
    return;
  }
  const std::string digest =
      host_->passwordIsDigest() ? password : ZQStringExt::md5String32(password);
  account = zqCloudLoginTrimAccount(account);
  if (host_->lockout().holdsLogin()) return;
  QMTKProgressHUD::showLoading();
  std::weak_ptr<bool> alive = alive_;
  host_->sendLogin(
      account, digest,
      [this, alive](const QMTKHttpResponse &r) {
        if (alive.lock() && *alive.lock()) onLoginError(r);
      },
      [this, alive, account, digest](const QMTKHttpResponse *reply) {
        if (alive.lock() && *alive.lock()) onLoginSuccess(account, digest, reply);
      });
}

void ZQCloudLoginRequestPanel::onLoginError(const QMTKHttpResponse &response) {
  QMTKProgressHUD::dismiss();
  if (response.status == 2) {
    QMTKToast::showErrorWithText(response.info);
    return;
  }
  if (response.apiErrorCode != 16) {
    QMTKToast::showErrorWithText(app::ZQCodeManager::httpApiErrorByCode(response.apiErrorCode));
    return;
  }
  host_->lockout().passwordRefused();
}

void ZQCloudLoginRequestPanel::onLoginSuccess(const std::string &account, const std::string &digest,
                                              const QMTKHttpResponse *reply) {
  if (!reply) {
    QMTKProgressHUD::dismiss();
    return;
  }
  // The device-password follow-ups come from the record their flow wrote,
  // taken once.
  const ZQScanQRCodeRecord record = ZQScanQRCodeRecord::current();
  ZQScanQRCodeRecord::reset();

  ZQAppStorage &storage = ZQPublicUtil::storage();
  host_->lockout().loginSucceeded();
  std::shared_ptr<ZQUserInfoBean> user = storage.readUserInfo();
  if (!user) user = std::make_shared<ZQUserInfoBean>();
  user->password = digest;
  storage.writeIsUserWriteNameFlag(user->username == account);
  ZQAccountModel &accounts = host_->accounts();
  if (storage.readAppModel() != 1 && user->email.empty()) {
    const std::string area = zqUserAreaCode(*user);
    user->phoneCode = ZQCountryList::getPhoneCodeWithCountryCode(area);
    const int64_t k = int64_t(user->phoneCode.size()) - 1;
    if (k >= 0 && k <= int64_t(user->mobile.size())) {
      user->phoneForeignNoCode = user->mobile.substr(size_t(k));
      user->phoneForeignCode = user->phoneCode + " " + user->phoneForeignNoCode;
    } else {
      user->phoneForeignNoCode = user->phoneForeignCode = user->mobile;
    }
    if (storage.readLoginType() == 1) {
      accounts.saveAccount(
          account,
          {user->password, ZQCountryList::getCountryNameWithCountryCode(area), user->phoneCode});
    } else {
      accounts.saveAccount(account, {user->password, "", ""});
    }
  } else {
    accounts.saveAccount(account, {user->password, "", ""});
  }
  storage.writeUserInfo(user);
  storage.writeServerAddressWithUserInfoBean(*user);
  QMTKProgressHUD::dismiss();
  host_->loggedIn(record);
}
