#pragma once
// The cloud account's login and logout on the phone. The login asks the
// account service, refuses accounts of another registration kind, stores
// the user record with its secrets in the keychain, reloads the cloud
// devices, registers the push token and shows a pending cloud notice once
// per user. The logout ends the cloud logins, clears every secret and the
// cloud devices, and keeps the user name for the next login.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/cloud/zq_account_api.h"
#include "app/cloud/zq_login_accounts.h"
#include "app/foundation/zq_notification_names.h"

// What a failed notice request tells the person: the transport's words when
// no server answered, nothing when one refused it. And why it failed, for
// the log: the code's message of the service's refusal, the HTTP status of
// another, the transport's words.
std::optional<std::string> zqNoticeFailureToast(const QMTKHttpResponse &reply);
std::string zqNoticeFailureReason(const QMTKHttpResponse &reply);

class ZQLoginModel {
 public:
  static constexpr const char *kNoticeNotification = zqnotice::kJqcloudNotice;
  // The success handler receives the login's reply, or nullptr when the
  // account was refused.
  using SuccessHandler = std::function<void(const QMTKHttpResponse *)>;

  ZQLoginModel();

  void loginWithAccount(const std::string &account, const std::string &password,
                        zqaccount::Handler errorHandler, SuccessHandler successHandler);
  void addNoticeWithAccountUid(const std::string &uid);
  static void logOutWithAccount();

  // Set by the notice check.
  std::shared_ptr<ZQAccountModel> accountModel() const;
  std::optional<std::string> noticeOccurredFlag() const;
  std::optional<std::string> noticeContent() const;

  // What the model's requests fill in, shared with their handlers.
  struct State;

 private:
  std::shared_ptr<State> state_;
};
