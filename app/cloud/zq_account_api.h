#pragma once
// The clients of the cloud account service ("API/v1/" on the user's service
// host, account port) and of its open interface ("openapi/"). Class
// operations only, no state: every request reads the stored user record when
// it is made and answers through exactly one of its two handlers, on the
// main queue. Requests that act on the logged-in account carry a token
// signed with the account's token key; without a logged-in user none is
// made and nothing is sent.
//
// The device manager's list requests have an interface of the same name in
// app/device_manager; these clients live in their own namespace.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/net/qmtk_http_util.h"

// Result codes this client gives without asking the service.
enum ZQAccountLocalCode : int32_t {
  // A login reply reported success but carried no user record.
  kZQAccountNoUserRecord = -30010,
};

namespace zqaccount {

using Handler = QMTKHttpUtil::Handler;
using Headers = QMTKHttpUtil::Headers;

class ZQHttpsApi {
 public:
  // Deployment settings: the account service's port on the service host.
  static constexpr const char *kAccountPortKey = "ZQ_ACCOUNT_SERVICE_PORT";
  static constexpr const char *kAccountPortDefault = "8088";
  // Seconds a token stays valid after it is made.
  static constexpr int64_t kTokenLifetime = 300;
  // The service's result for a token whose key it no longer holds: the
  // key the login gave was replaced on its side (another sign-in, a
  // password change), so the session it signed has ended.
  static constexpr int32_t kTokenRefused = 401;
  // The login's result for a user name and password that do not match.
  static constexpr int32_t kWrongPassword = 16;

  // --- building blocks
  static nlohmann::json baseParams() { return nlohmann::json::object(); }
  static std::string baseHostName();
  // "host:port" with the account port, in place of any port `host` has.
  static std::string hostWithAccountPort(const std::string &host);
  static Headers baseHearder();
  static QMTKHttpResponse baseErrorHttpResponse();
  static std::string makeApiNameV1(const std::string &name) { return "API/v1/" + name; }
  static std::optional<std::string> JWTToken();
  static std::optional<std::string> jsonStrFormDic(const nlohmann::json &dict);
  // 32 bytes of HMAC-SHA256; nothing when the key or the data is missing.
  static std::optional<std::string> hmacForSecretTokenKey(const std::optional<std::string> &key,
                                                          const std::optional<std::string> &data);
  // RFC 4648 base64url without padding.
  static std::string base64Url(const std::string &bytes);

  static void postRequestNoJWTWithPath(const std::string &path, const nlohmann::json &params,
                                       const YYRecordClass *cls, Handler successHandler,
                                       Handler errorHandler);
  static void getRequestNoJWTWithPath(const std::string &path, const nlohmann::json &params,
                                      const YYRecordClass *cls, Handler successHandler,
                                      Handler errorHandler);
  static void putRequestNoJWTWithPath(const std::string &path, const nlohmann::json &params,
                                      const YYRecordClass *cls, Handler successHandler,
                                      Handler errorHandler);
  static void postRequestWithPath(const std::string &path, const nlohmann::json &params,
                                  const YYRecordClass *cls, Handler successHandler,
                                  Handler errorHandler);
  static void getRequestWithPath(const std::string &path, const nlohmann::json &params,
                                 const YYRecordClass *cls, Handler successHandler,
                                 Handler errorHandler);
  static void putRequestWithPath(const std::string &path, const nlohmann::json &params,
                                 const YYRecordClass *cls, Handler successHandler,
                                 Handler errorHandler);
  static void requestHTTPsWithHostName(const std::string &host, const Headers &customHeaderFields,
                                       const std::string &path, const nlohmann::json &params,
                                       const YYRecordClass *cls, const std::string &httpMethod,
                                       bool packetsModel, Handler successHandler,
                                       Handler errorHandler);

  // --- account operations; digests are MD5 of the password, never it
  static void loginWithAccount(const std::string &account, const std::string &password,
                               Handler errorHandler, Handler successHandler);
  static void signUpWithMobile(const std::string &mobile, const std::string &email,
                               const std::string &VertifyResultGuid, const std::string &password,
                               const std::string &areaCode, Handler errorHandler,
                               Handler successHandler);
  static void getCodeWithMobile(const std::string &mobile, bool isCheckRepeat,
                                const std::string &email, Handler errorHandler,
                                Handler successHandler);
  static void verifyCodeWithMobile(const std::string &mobile, const std::string &email,
                                   const std::string &code, Handler errorHandler,
                                   Handler successHandler);
  // No country code: returns at once, no request and no handler.
  static void isSupportPhoneSignUpByCountryCode(const std::string &countryCode,
                                                Handler errorHandler, Handler successHandler);
  static void getCloudDeviceCountsWithErrorHandler(Handler errorHandler, Handler successHandler);
  // `startIndex` is the page number, from 1.
  static void getServicePageDevicesWithQuantity(int64_t quantity, int64_t startIndex,
                                                Handler errorHandler, Handler successHandler);
  static void modifyPasswordWithNewPassword(const std::string &newPassword,
                                            const std::string &oldPassword, Handler errorHandler,
                                            Handler successHandler);
  static void modifyUserInfoWithNewUsername(const std::string &username, Handler errorHandler,
                                            Handler successHandler);
  static void modifyPhoneOrEmail(const std::string &mobile, const std::string &newEmail,
                                 const std::string &code, Handler errorHandler,
                                 Handler successHandler);
  static void resetPasswordWithMobile(const std::string &mobile, const std::string &email,
                                      const std::string &VertifyResultGuid,
                                      const std::string &newPassword, Handler errorHandler,
                                      Handler successHandler);

 private:
  static void signed_(const std::string &method, const std::string &path,
                      const nlohmann::json &params, const YYRecordClass *cls,
                      Handler successHandler, Handler errorHandler);
  static void sendSigned(const std::string &method, const std::string &path,
                         const nlohmann::json &params, const YYRecordClass *cls,
                         Handler successHandler, Handler errorHandler);
  static void renewTokenKey(std::function<void(bool renewed)> done);
};

// The open interface: service host without port, "openapi/" paths, the
// stored `UcsToken` as it is, success code 200 under "code".
class ZQHttpsOpenApi {
 public:
  static nlohmann::json baseParams() { return nlohmann::json::object(); }
  static std::string baseHostName();
  static Headers baseHearder() { return ZQHttpsApi::baseHearder(); }
  static QMTKHttpResponse baseErrorHttpResponse() { return ZQHttpsApi::baseErrorHttpResponse(); }
  static std::string makeOpenApiName(const std::string &name) { return "openapi/" + name; }
  static std::optional<std::string> UcsToken();

  static void postRequestWithPath(const std::string &path, const nlohmann::json &params,
                                  const YYRecordClass *cls, Handler successHandler,
                                  Handler errorHandler);
  static void postRequestWithHost(const std::string &host, const std::string &path,
                                  const nlohmann::json &params, const YYRecordClass *cls,
                                  Handler successHandler, Handler errorHandler);
  static void requestHTTPsWithHostName(const std::string &host, const Headers &customHeaderFields,
                                       const std::string &path, const nlohmann::json &params,
                                       const YYRecordClass *cls, const std::string &httpMethod,
                                       bool packetsModel, Handler successHandler,
                                       Handler errorHandler);

  static void setAPNsMobileInfoBadgeWithDeviceToken(const std::string &deviceToken,
                                                    int64_t badgeNumber, Handler errorHandler,
                                                    Handler successHandler);
  // `pushStateList`: entries {"deviceSerial", "enable"}.
  static void setMobileEventNotifyWithDeviceToken(const std::string &deviceToken,
                                                  const nlohmann::json &pushStateList,
                                                  const std::string &hoseName, Handler errorHandler,
                                                  Handler successHandler);
};

}  // namespace zqaccount
