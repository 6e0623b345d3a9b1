#pragma once
// The cloud login's request and its replies: the entry checks that stop a
// login before anything is sent, the digest sent, the refusal counted by
// the lock-out, and on success the user's record and the remembered
// account written before the screen follows up. A reply after the screen
// is gone finds the panel gone. Main thread only.

#include <memory>
#include <string>

#include "app/account/zq_cloud_login_rules.h"
#include "app/cloud/zq_login_model.h"

class ZQAccountModel;
class ZQCloudLoginLockoutPanel;
struct ZQScanQRCodeRecord;

class ZQCloudLoginRequestPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The entry as typed: the account field's, or the phone row's number
    // with the region's calling code.
    virtual std::string accountText() = 0;
    virtual std::string phoneNumber() = 0;
    virtual std::string phoneCode() = 0;
    // The password in use, plain or as its digest.
    virtual std::string passwordInUse() = 0;
    virtual bool passwordIsDigest() = 0;
    virtual ZQAccountModel &accounts() = 0;
    virtual ZQCloudLoginLockoutPanel &lockout() = 0;
    // The service's login: account, digest, refusal and success.
    virtual void sendLogin(const std::string &account, const std::string &digest,
                           zqaccount::Handler errorHandler,
                           ZQLoginModel::SuccessHandler success) = 0;
    // Logged in and recorded; `record` is the device-password flow's, taken.
    virtual void loggedIn(const ZQScanQRCodeRecord &record) = 0;
  };

  explicit ZQCloudLoginRequestPanel(std::unique_ptr<Host> host);
  ~ZQCloudLoginRequestPanel();
  ZQCloudLoginRequestPanel(const ZQCloudLoginRequestPanel &) = delete;
  ZQCloudLoginRequestPanel &operator=(const ZQCloudLoginRequestPanel &) = delete;

  // Checks the entry and sends it unless the lock-out holds it.
  void onLoginAccount();
  void onLoginError(const QMTKHttpResponse &response);
  void onLoginSuccess(const std::string &account, const std::string &digest,
                      const QMTKHttpResponse *reply);

 private:
  std::unique_ptr<Host> host_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
