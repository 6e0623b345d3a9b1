#include "app/account/screens/zq_cloud_login_lockout_panel.h"

#include "app/account/screens/zq_account_form_support.h"
#include "app/account/zq_cloud_login_rules.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/main_queue.h"

ZQCloudLoginLockoutPanel::~ZQCloudLoginLockoutPanel() { *alive_ = false; }

void ZQCloudLoginLockoutPanel::startCountdown() {
  if (counting_) return;
  counting_ = true;
  std::weak_ptr<bool> alive = alive_;
  platform::mainQueue()->async([this, alive] {
    if (alive.lock() && *alive.lock()) checkCanSendCheckCode();
  });
}

void ZQCloudLoginLockoutPanel::checkCanSendCheckCode() {
  wait_ = zqCloudLoginWait(ZQPublicUtil::storage().readCloudLoginPasswdInpurEeeorWithcodeTime(),
                           zqAccountNow());
  std::weak_ptr<bool> alive = alive_;
  platform::mainQueue()->after(1.0, [this, alive] {
    if (alive.lock() && *alive.lock()) checkCanSendCheckCode();
  });
}

bool ZQCloudLoginLockoutPanel::holdsLogin() {
  if (wait_ >= 1) {
    showCloudLoginPasswdErrorview();
    return true;
  }
  ZQAppStorage &storage = ZQPublicUtil::storage();
  if (storage.readCloudLoginPasswdInpurEeeorWithNumber() == kCloudLoginFailureLimit) {
    storage.removeCloudLoginPasswdInpurEeeorWithNumber();
    storage.removeCloudLoginPasswdInpurEeeorWithcodeTime();
  }
  return false;
}

void ZQCloudLoginLockoutPanel::passwordRefused() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  const int32_t n = storage.readCloudLoginPasswdInpurEeeorWithNumber();
  if (n > kCloudLoginFailureLimit - 2) {
    wait_ = kCloudLoginLockSeconds;
    storage.saveCloudLoginPasswdInpurEeeorWithcodeTime(zqAccountNow());
  }
  storage.saveCloudLoginPasswdInpurEeeorWithNumber(n + 1);
  showCloudLoginPasswdErrorview();
}

void ZQCloudLoginLockoutPanel::loginSucceeded() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  storage.removeCloudLoginPasswdInpurEeeorWithNumber();
  storage.removeCloudLoginPasswdInpurEeeorWithcodeTime();
}

void ZQCloudLoginLockoutPanel::showCloudLoginPasswdErrorview() {
  QMTKToast::showErrorWithText(zqCloudLoginFailureText(
      ZQPublicUtil::storage().readCloudLoginPasswdInpurEeeorWithNumber(), wait_));
}
