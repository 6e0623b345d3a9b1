/*
 * Builds and sends the account service's requests and those of the open interface. An operation
 * fills a parameter object, names a path and record class, and goes out either unsigned or through
 * signed_, which adds a token computed from the stored user record. A refused token leads through
 * renewTokenKey to a fresh login, an updated record and one repeat of the request. The open
 * interface sends the stored UcsToken instead and has no such repeat. Both sides share the account
 * storage, so a new key must be written there before a request is sent again.
 */
#include "app/cloud/zq_account_api.h"

#include <mbedtls/base64.h>
#include <mbedtls/md.h>

#include <algorithm>
#include <chrono>

#include "app/cloud/zq_account_records.h"
#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_cloud_records.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"

namespace zqaccount {

namespace {

// Removes plus signs wherever they stand, not only in front: "+8613" becomes "8613". std::remove
// only shifts the kept characters forward, so the erase is needed to cut off the rest.
std::string withoutPlus(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '+'), text.end());
  return text;
}

// Describes the account service's reply envelope: "Result" equal to 0 means success, and the
// payload is under "Data". The open interface uses another status key and value, so the two setups
// can't be exchanged.
QMTKHttpUtil accountUtil(bool packetsModel) {
  QMTKHttpUtil u;
  u.successStatusFlag = 0;
  u.statusKeyName = "Result";
  u.infoKeyName = "Description";
  u.dataKeyName = "Data";
  u.isPacketsModel = packetsModel;
  return u;
}

// Supplies the packetsModel flag for signed requests. The NoJWT methods pass the same values by
// hand: true for POST and PUT, false for GET.
bool hasBody(const std::string &method) { return method == "POST" || method == "PUT"; }

// Ends a request that has no token without sending it: the caller gets the response that the HTTP
// utility makes for a disconnect, through the usual error handler.
void refuseUnsigned(const std::string &path, const Handler &errorHandler) {
  APP_LOG_INFO("[JWT][TOKEN][JWTToken][path:%@][Auth Failed]", QMTKHttpUtil::addressForLog(path));
  if (errorHandler) QMTKHttpUtil::handleRequestDisconnectWithResponseBlock(errorHandler);
}

}  // namespace

// ------------------------------------------------------------ building blocks

// The account port takes the place of a port the host setting carries: a
// host text with its own port would otherwise name no address at all.
std::string ZQHttpsApi::hostWithAccountPort(const std::string &host) {
  // Only a single colon followed by nothing but digits counts as a port. "host:8080" is cut to
  // "host", while text with several colons, such as an IPv6 literal, keeps them all because the
  // first and last colon differ.
  std::string bare = host;
  const size_t colon = bare.rfind(':');
  if (colon != std::string::npos && colon + 1 < bare.size() && bare.find(':') == colon &&
      bare.find_first_not_of("0123456789", colon + 1) == std::string::npos)
    bare.erase(colon);
  // A port in the defaults wins over the built-in one; an absent and an empty entry are treated
  // alike.
  const std::string port = zqAccountStorage().defaults().stringFor(kAccountPortKey).value_or("");
  return bare + ":" + (port.empty() ? kAccountPortDefault : port);
}

std::string ZQHttpsApi::baseHostName() { return hostWithAccountPort(ZQPublicUtil::hostName()); }

// Returns a new set on each call, so a caller can add its Authorization entry without touching the
// headers of other requests.
Headers ZQHttpsApi::baseHearder() {
  return {{"charset", "utf-8"}, {"Keep-Alive", "30000"}, {"Connection", "keep-alive"}};
}

QMTKHttpResponse ZQHttpsApi::baseErrorHttpResponse() {
  QMTKHttpResponse r;
  // The handler writes to a local variable by reference, so this relies on the utility calling it
  // before it returns.
  QMTKHttpUtil::handleRequestDisconnectWithResponseBlock(
      [&r](const QMTKHttpResponse &made) { r = made; });
  return r;
}

// Encodes to the URL form of base64 without padding. The bytes FB FF encode to "+/8=" and come out
// as "-_8". Empty input gives empty text, and so does a failed encoding, so the result alone
// doesn't tell the two apart.
std::string ZQHttpsApi::base64Url(const std::string &bytes) {
  size_t need = 0;
  // With no output buffer, mbedtls only reports the size needed. That size includes a terminating
  // zero byte, which is why the text is cut to the written length after the second call.
  mbedtls_base64_encode(nullptr, 0, &need, reinterpret_cast<const unsigned char *>(bytes.data()),
                        bytes.size());
  std::string out(need, '\0');
  size_t written = 0;
  if (mbedtls_base64_encode(reinterpret_cast<unsigned char *>(out.data()), out.size(), &written,
                            reinterpret_cast<const unsigned char *>(bytes.data()),
                            bytes.size()) != 0)
    return {};
  out.resize(written);
  std::string url;
  for (char c : out) {
    if (c == '=') continue;
    url += c == '+' ? '-' : c == '/' ? '_' : c;
  }
  return url;
}

// Pretty-printed JSON without its spaces and line feeds. An escape's
// backslash stays, so a name with a quote or a backslash is still JSON.
std::optional<std::string> ZQHttpsApi::jsonStrFormDic(const nlohmann::json &dict) {
  std::string text;
  try {
    // Strict handling makes dump throw on text that is not valid UTF-8, so such a name yields no
    // token instead of a token for an altered name.
    text = dict.dump(4, ' ', false, nlohmann::json::error_handler_t::strict);
  } catch (const nlohmann::json::exception &) {
    APP_LOG_INFO("[JWT][ERROR][getJson:%@]", "unserialisable dictionary");
    return std::nullopt;
  }
  // Line feeds inside values are escaped by dump and so are not matched here; the ones removed
  // come from the indentation.
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }),
             text.end());
  return text;
}

// Returns the raw 32 bytes of an HMAC-SHA256, not hex or base64. Only an absent key or absent data
// is refused here; an empty key is a matter for the caller, and JWTToken rules it out beforehand.
std::optional<std::string> ZQHttpsApi::hmacForSecretTokenKey(
    const std::optional<std::string> &key, const std::optional<std::string> &data) {
  if (!key) {
    APP_LOG_INFO("[JWT][TOKEN][ERROR][secretTokenKey is NULL]");
    return std::nullopt;
  }
  if (!data) {
    APP_LOG_INFO("[JWT][TOKEN][ERROR][data is NULL]");
    return std::nullopt;
  }
  unsigned char mac[32];
  const mbedtls_md_info_t *sha256 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
  if (!sha256 || mbedtls_md_hmac(sha256, reinterpret_cast<const unsigned char *>(key->data()),
                                 key->size(), reinterpret_cast<const unsigned char *>(data->data()),
                                 data->size(), mac) != 0)
    return std::nullopt;
  // The length is given explicitly because a MAC may contain zero bytes, at which a plain C string
  // would end.
  return std::string(reinterpret_cast<const char *>(mac), sizeof mac);
}

// Signs only for a logged-in user: a record left behind by a logout or a
// refused login has no digest and makes no token, whatever else it holds.
std::optional<std::string> ZQHttpsApi::JWTToken() {
  // nlohmann reads a list of pairs that start with a string as an object, so this gives
  // {"alg":"HS256","typ":"JWT"}.
  auto header = jsonStrFormDic({{"alg", "HS256"}, {"typ", "JWT"}});
  if (!header || header->empty()) {
    APP_LOG_INFO("[JWT][TOKEN][ERROR][jsonHeader is NULL]");
    return std::nullopt;
  }
  const std::string part1 = base64Url(*header);
  ZQAppStorage &storage = zqAccountStorage();
  auto user = storage.readUserInfo();
  // An empty key must stop here, since the HMAC step would accept it and produce a signature that
  // depends on no secret.
  if (!user || !storage.isLogin() || user->username.empty() || user->uid.empty() ||
      user->secretTokenKey.empty()) {
    APP_LOG_INFO("[JWT][TOKEN][ERROR][TOKEN][userInfo is anomaly]");
    return std::nullopt;
  }
  auto payload = jsonStrFormDic({{"name", user->username}, {"uGuid", user->uid}});
  if (!payload || payload->empty()) {
    APP_LOG_INFO("[JWT][TOKEN][ERROR][jsonPlayLoad is NULL]");
    return std::nullopt;
  }
  const std::string part2 = base64Url(*payload);
  const auto now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Whole seconds since the epoch by the device's clock; the cast drops the fraction, so
  // 1700000000.9 becomes 1700000000.
  const long expiry = static_cast<long>(now + kTokenLifetime);
  // The expiry is a plain decimal third part rather than a claim in the payload. The finished
  // token therefore has four parts separated by dots: header, payload, expiry and signature.
  const std::string signedText = part1 + "." + part2 + "." + std::to_string(expiry);
  auto mac = hmacForSecretTokenKey(user->secretTokenKey, signedText);
  if (!mac) {
    APP_LOG_INFO("[JWT][TOKEN][ERROR][signHS256 is NULL]");
    return std::nullopt;
  }
  // The MAC covers exactly the text it is appended to, so any change to the first three parts must
  // come before signing. Its 32 bytes become 43 characters once the padding is dropped.
  return signedText + "." + base64Url(*mac);
}

// -------------------------------------------------------------- send steps

void ZQHttpsApi::requestHTTPsWithHostName(const std::string &host,
                                          const Headers &customHeaderFields,
                                          const std::string &path, const nlohmann::json &params,
                                          const YYRecordClass *cls, const std::string &httpMethod,
                                          bool packetsModel, Handler successHandler,
                                          Handler errorHandler) {
  // A utility is set up for each request, so the envelope settings are not shared between
  // requests.
  QMTKHttpUtil util = accountUtil(packetsModel);
  util.requestHttpsWithHostName(host, customHeaderFields, path, params, cls,
                                std::move(successHandler), std::move(errorHandler), httpMethod);
}

void ZQHttpsApi::sendSigned(const std::string &method, const std::string &path,
                            const nlohmann::json &params, const YYRecordClass *cls,
                            Handler successHandler, Handler errorHandler) {
  // The token is made anew for each send. The repeat after a renewal depends on this, as it picks
  // up the new key from storage here.
  auto token = JWTToken();
  // Without a token nothing goes out, and the error handler is called in place of the request.
  if (!token) return refuseUnsigned(path, errorHandler);
  Headers headers = baseHearder();
  headers["Authorization"] = *token;
  requestHTTPsWithHostName(baseHostName(), headers, path, params, cls, method, hasBody(method),
                           std::move(successHandler), std::move(errorHandler));
}

// A refused token is signed again once with the key a fresh login with the
// stored digest gives, and the request sent once more: the user's session
// goes on without a word. A login that is refused too means the account's
// password changed elsewhere: the caller gets the refusal, and whoever
// watches is told that the user must sign in again.
void ZQHttpsApi::signed_(const std::string &method, const std::string &path,
                         const nlohmann::json &params, const YYRecordClass *cls,
                         Handler successHandler, Handler errorHandler) {
  // Copies everything a second send needs. The closure must be built before the success handler is
  // moved into the first send below, or the repeat would hold an empty one. cls is kept as a bare
  // pointer and has to stay valid until the repeat is done.
  Handler onError = [method, path, params, cls, successHandler,
                     errorHandler](const QMTKHttpResponse &r) {
    // Both conditions must hold for a renewal. Any other failure goes straight to the caller with
    // no new login.
    if (r.status != 1 || r.apiErrorCode != kTokenRefused) {
      if (errorHandler) errorHandler(r);
      return;
    }
    APP_LOG_INFO("[JWT][TOKEN][path:%@][refused: signing in again]",
                 QMTKHttpUtil::addressForLog(path));
    // The response is captured by value, because the login finishes later and the caller may still
    // have to be given the first refusal.
    renewTokenKey([method, path, params, cls, successHandler, errorHandler, r](bool renewed) {
      if (!renewed) {
        if (errorHandler) errorHandler(r);
        return;
      }
      // Passes the caller's own error handler and not onError. That limits a request to one
      // renewal: a second refusal reaches the caller instead of starting another login.
      sendSigned(method, path, params, cls, successHandler, errorHandler);
    });
  };
  sendSigned(method, path, params, cls, std::move(successHandler), std::move(onError));
}

// Logs in again with the stored name and password and reports whether a new key was saved. Without
// a logged-in user, a name or a password it reports false at once and sends nothing.
void ZQHttpsApi::renewTokenKey(std::function<void(bool renewed)> done) {
  ZQAppStorage &storage = zqAccountStorage();
  auto user = storage.readUserInfo();
  if (!user || !storage.isLogin() || user->username.empty() || user->password.empty())
    return done(false);
  // Remembers whose session this is, so that the answer can be compared with the user stored by
  // the time it arrives.
  const std::string uid = user->uid;
  // The login goes out unsigned and so does not pass through signed_. If it did, a refused token
  // could lead back into this method.
  loginWithAccount(
      user->username, user->password,
      [done](const QMTKHttpResponse &r) {
        // Only a refused password announces the end of the session. After other failures, such as
        // a lost connection, the stored login may still be good, so just this one request fails.
        if (r.status == 1 && r.apiErrorCode == kWrongPassword)
          platform::NotificationCenter::defaultCenter().post(zqnotice::kCloudSessionEnded);
        done(false);
      },
      [done, uid](const QMTKHttpResponse &r) {
        std::shared_ptr<ZQUserInfoBean> fresh;
        if (r.data && std::holds_alternative<YYRecordPtr>(*r.data))
          fresh = std::dynamic_pointer_cast<ZQUserInfoBean>(std::get<YYRecordPtr>(*r.data));
        ZQAppStorage &s = zqAccountStorage();
        // Read again rather than captured before the login, so that changes made to the record in
        // the meantime are not overwritten with old values.
        auto stored = s.readUserInfo();
        // Signed out, or another account signed in, while the login ran:
        // its key is not this session's.
        if (!fresh || fresh->secretTokenKey.empty() || fresh->uid != uid || !stored ||
            !s.isLogin() || stored->uid != uid)
          return done(false);
        // Only the keys are taken over from the new login; the rest of the stored record,
        // including the password needed for a later renewal, stays as it was.
        stored->secretTokenKey = fresh->secretTokenKey;
        // An answer without this token leaves the stored one in use for the open interface.
        if (!fresh->UcsToken.empty()) stored->UcsToken = fresh->UcsToken;
        s.writeJWTUserGuid(stored->uid, stored->secretTokenKey);
        // Both writes must come before done(true), which sends the request again at once and has
        // JWTToken read the key back from storage.
        s.writeUserInfo(stored);
        done(true);
      });
}

// The three NoJWT methods send no Authorization header and do not renew a key, so they suit
// operations that run before a login or as part of one.
void ZQHttpsApi::postRequestNoJWTWithPath(const std::string &path, const nlohmann::json &params,
                                          const YYRecordClass *cls, Handler successHandler,
                                          Handler errorHandler) {
  requestHTTPsWithHostName(baseHostName(), baseHearder(), path, params, cls, "POST", true,
                           std::move(successHandler), std::move(errorHandler));
}
void ZQHttpsApi::getRequestNoJWTWithPath(const std::string &path, const nlohmann::json &params,
                                         const YYRecordClass *cls, Handler successHandler,
                                         Handler errorHandler) {
  requestHTTPsWithHostName(baseHostName(), baseHearder(), path, params, cls, "GET", false,
                           std::move(successHandler), std::move(errorHandler));
}
void ZQHttpsApi::putRequestNoJWTWithPath(const std::string &path, const nlohmann::json &params,
                                         const YYRecordClass *cls, Handler successHandler,
                                         Handler errorHandler) {
  requestHTTPsWithHostName(baseHostName(), baseHearder(), path, params, cls, "PUT", true,
                           std::move(successHandler), std::move(errorHandler));
}
void ZQHttpsApi::postRequestWithPath(const std::string &path, const nlohmann::json &params,
                                     const YYRecordClass *cls, Handler successHandler,
                                     Handler errorHandler) {
  signed_("POST", path, params, cls, std::move(successHandler), std::move(errorHandler));
}
void ZQHttpsApi::getRequestWithPath(const std::string &path, const nlohmann::json &params,
                                    const YYRecordClass *cls, Handler successHandler,
                                    Handler errorHandler) {
  signed_("GET", path, params, cls, std::move(successHandler), std::move(errorHandler));
}
void ZQHttpsApi::putRequestWithPath(const std::string &path, const nlohmann::json &params,
                                    const YYRecordClass *cls, Handler successHandler,
                                    Handler errorHandler) {
  signed_("PUT", path, params, cls, std::move(successHandler), std::move(errorHandler));
}

// -------------------------------------------------------------- operations

void ZQHttpsApi::loginWithAccount(const std::string &account, const std::string &password,
                                  Handler errorHandler, Handler successHandler) {
  // The parameters are added to those of baseParams, so a key that is already there is replaced.
  nlohmann::json p = baseParams();
  // Joins connection type and carrier name with a semicolon into one field.
  p["NetInfo"] =
      QMTKNetworkUtil::getCurrentNetConnectType() + ";" + QMTKNetworkUtil::getCarrierName();
  p["UserName"] = withoutPlus(account);
  // Sent exactly as given. renewTokenKey passes the stored password field here, so any conversion
  // added at this point would be applied to that value too.
  p["Password"] = password;
  postRequestNoJWTWithPath(makeApiNameV1("Login"), p, &yyRecordClass<ZQUserInfoBean>(),
                           std::move(successHandler), std::move(errorHandler));
}

void ZQHttpsApi::signUpWithMobile(const std::string &mobile, const std::string &email,
                                  const std::string &VertifyResultGuid, const std::string &password,
                                  const std::string &areaCode, Handler errorHandler,
                                  Handler successHandler) {
  nlohmann::json p = baseParams();
  p["Mobile"] = withoutPlus(mobile);
  p["Email"] = email;
  p["VertifyResultGuid"] = VertifyResultGuid;
  p["CountryCode"] = areaCode;
  // The user name and the register code are sent as empty fields, not left out.
  p["UserName"] = "";
  p["Password"] = password;
  p["RegisterCode"] = "";
  // The same path is used with PUT to change an existing user, so the HTTP method is what tells
  // signing up from modifying.
  postRequestNoJWTWithPath(makeApiNameV1("Users"), p, &yyRecordClass<ZQSignUpBean>(),
                           std::move(successHandler), std::move(errorHandler));
}

void ZQHttpsApi::getCodeWithMobile(const std::string &mobile, bool isCheckRepeat,
                                   const std::string &email, Handler errorHandler,
                                   Handler successHandler) {
  nlohmann::json p = baseParams();
  p["MobileNum"] = withoutPlus(mobile);
  p["Email"] = email;
  // Goes out as the text "true" or "false", not as a JSON boolean.
  p["IsCheckRepeat"] = isCheckRepeat ? "true" : "false";
  postRequestNoJWTWithPath(makeApiNameV1("VerificationCode"), p, &yyRecordClass<ZQCodeBean>(),
                           std::move(successHandler), std::move(errorHandler));
}

void ZQHttpsApi::verifyCodeWithMobile(const std::string &mobile, const std::string &email,
                                      const std::string &code, Handler errorHandler,
                                      Handler successHandler) {
  nlohmann::json p = baseParams();
  p["MobileNum"] = withoutPlus(mobile);
  p["Email"] = email;
  p["Code"] = code;
  // Shares its path with getCodeWithMobile: POST asks for a code, GET checks the one entered.
  getRequestNoJWTWithPath(makeApiNameV1("VerificationCode"), p, &yyRecordClass<ZQCodeBean>(),
                          std::move(successHandler), std::move(errorHandler));
}

void ZQHttpsApi::isSupportPhoneSignUpByCountryCode(const std::string &countryCode,
                                                   Handler errorHandler, Handler successHandler) {
  // An empty country code sends nothing and calls neither handler, so a caller must not wait for
  // an answer in that case.
  if (countryCode.empty()) return;
  nlohmann::json p = baseParams();
  p["country_code"] = countryCode;
  // The record class is looked up by its name here, where the other operations name the type
  // directly.
  getRequestNoJWTWithPath(makeApiNameV1("VerificationCode/country"), p,
                          yyClassNamed("ZQCountryCodeSupportBean"), std::move(successHandler),
                          std::move(errorHandler));
}

void ZQHttpsApi::getCloudDeviceCountsWithErrorHandler(Handler errorHandler,
                                                      Handler successHandler) {
  getRequestWithPath(makeApiNameV1("0/DevicesCount"), baseParams(),
                     &yyRecordClass<ZQCloudDeviceCountsBean>(), std::move(successHandler),
                     std::move(errorHandler));
}

void ZQHttpsApi::getServicePageDevicesWithQuantity(int64_t quantity, int64_t startIndex,
                                                   Handler errorHandler, Handler successHandler) {
  // Page size and page are part of the path itself and not of the parameters: quantity 20 and
  // startIndex 1 give "0/Devices?PageSize=20&CurrentPage=1". startIndex is sent as the page, not
  // as a count of devices to skip.
  const std::string name = "0/Devices?PageSize=" + std::to_string(quantity) +
                           "&CurrentPage=" + std::to_string(startIndex);
  getRequestWithPath(makeApiNameV1(name), baseParams(),
                     &yyRecordClass<ZQServicePageDevicesResultBean>(), std::move(successHandler),
                     std::move(errorHandler));
}

// The new password is the first argument, but "Password" carries the old one. Both are plain
// strings, so the compiler won't notice if they are swapped.
void ZQHttpsApi::modifyPasswordWithNewPassword(const std::string &newPassword,
                                               const std::string &oldPassword, Handler errorHandler,
                                               Handler successHandler) {
  nlohmann::json p = baseParams();
  p["Password"] = oldPassword;
  p["NewPwd"] = newPassword;
  putRequestWithPath(makeApiNameV1("Users"), p, &yyRecordClass<ZQUserInfoBean>(),
                     std::move(successHandler), std::move(errorHandler));
}

void ZQHttpsApi::modifyUserInfoWithNewUsername(const std::string &username, Handler errorHandler,
                                               Handler successHandler) {
  nlohmann::json p = baseParams();
  p["UserName"] = username;
  // This, the password change and the change of phone or email are signed PUTs to the same path;
  // they differ only in the fields they send.
  putRequestWithPath(makeApiNameV1("Users"), p, &yyRecordClass<ZQUserInfoBean>(),
                     std::move(successHandler), std::move(errorHandler));
}

void ZQHttpsApi::modifyPhoneOrEmail(const std::string &mobile, const std::string &newEmail,
                                    const std::string &code, Handler errorHandler,
                                    Handler successHandler) {
  nlohmann::json p = baseParams();
  p["Mobile"] = withoutPlus(mobile);
  p["Email"] = newEmail;
  p["VerificationCode"] = code;
  // The email decides: an empty one gives 0, any other gives 1, even when a mobile number is
  // passed as well.
  p["Flag"] = newEmail.empty() ? 0 : 1;
  putRequestWithPath(makeApiNameV1("Users"), p, &yyRecordClass<ZQUserInfoBean>(),
                     std::move(successHandler), std::move(errorHandler));
}

void ZQHttpsApi::resetPasswordWithMobile(const std::string &mobile, const std::string &email,
                                         const std::string &VertifyResultGuid,
                                         const std::string &newPassword, Handler errorHandler,
                                         Handler successHandler) {
  nlohmann::json p = baseParams();
  p["Mobile"] = withoutPlus(mobile);
  p["Email"] = email;
  p["NewPwd"] = newPassword;
  p["VertifyResultGuid"] = VertifyResultGuid;
  // Sent without a token, so it works for a user who can't log in. The VertifyResultGuid goes
  // along with the request instead.
  putRequestNoJWTWithPath(makeApiNameV1("Users/Password"), p, &yyRecordClass<ZQUserInfoBean>(),
                          std::move(successHandler), std::move(errorHandler));
}

// ------------------------------------------------------------ open interface

std::string ZQHttpsOpenApi::baseHostName() { return ZQPublicUtil::hostName(); }

// Gives the stored token as it is, with no signature or expiry added. An absent user and an empty
// token both give no value, which stops the request before it is sent.
std::optional<std::string> ZQHttpsOpenApi::UcsToken() {
  auto user = zqAccountStorage().readUserInfo();
  if (!user || user->UcsToken.empty()) {
    APP_LOG_INFO("[JWT][TOKEN][ERROR][jsonHeader is NULL]");
    return std::nullopt;
  }
  return user->UcsToken;
}

void ZQHttpsOpenApi::requestHTTPsWithHostName(const std::string &host,
                                              const Headers &customHeaderFields,
                                              const std::string &path, const nlohmann::json &params,
                                              const YYRecordClass *cls,
                                              const std::string &httpMethod, bool packetsModel,
                                              Handler successHandler, Handler errorHandler) {
  QMTKHttpUtil u;
  // Success here is 200 under "code", unlike the account service's 0 under "Result".
  u.successStatusFlag = 200;
  u.statusKeyName = "code";
  u.infoKeyName = "Description";
  u.dataKeyName = "Data";
  u.isPacketsModel = packetsModel;
  u.requestHttpsWithHostName(host, customHeaderFields, path, params, cls, std::move(successHandler),
                             std::move(errorHandler), httpMethod);
}

void ZQHttpsOpenApi::postRequestWithHost(const std::string &host, const std::string &path,
                                         const nlohmann::json &params, const YYRecordClass *cls,
                                         Handler successHandler, Handler errorHandler) {
  auto token = UcsToken();
  // The callers below all pass through here, so without a token none of them reaches the network
  // and their error handler is called.
  if (!token) return refuseUnsigned(path, errorHandler);
  Headers headers = baseHearder();
  headers["Authorization"] = *token;
  // The error handler is passed on unwrapped: a refused token is reported to the caller, with no
  // new login and no repeat.
  requestHTTPsWithHostName(host, headers, path, params, cls, "POST", true,
                           std::move(successHandler), std::move(errorHandler));
}

void ZQHttpsOpenApi::postRequestWithPath(const std::string &path, const nlohmann::json &params,
                                         const YYRecordClass *cls, Handler successHandler,
                                         Handler errorHandler) {
  // Uses this class's own baseHostName, which leaves the host setting unchanged and does not put
  // the account port on it.
  postRequestWithHost(baseHostName(), path, params, cls, std::move(successHandler),
                      std::move(errorHandler));
}

void ZQHttpsOpenApi::setAPNsMobileInfoBadgeWithDeviceToken(const std::string &deviceToken,
                                                           int64_t badgeNumber,
                                                           Handler errorHandler,
                                                           Handler successHandler) {
  nlohmann::json p = baseParams();
  p["mobileId"] = deviceToken;
  p["badge"] = badgeNumber;
  // No record class is given, since the answer is not meant to be turned into a record.
  postRequestWithPath(makeOpenApiName("event/mobile/badge/set"), p, nullptr,
                      std::move(successHandler), std::move(errorHandler));
}

void ZQHttpsOpenApi::setMobileEventNotifyWithDeviceToken(const std::string &deviceToken,
                                                         const nlohmann::json &pushStateList,
                                                         const std::string &hoseName,
                                                         Handler errorHandler,
                                                         Handler successHandler) {
  nlohmann::json p = baseParams();
  p["mobileId"] = deviceToken;
  p["notifyList"] = pushStateList;
  // Addresses the given host on the account port, replacing a numeric port in the name, and writes
  // the path out in full instead of using makeOpenApiName as the badge call does.
  postRequestWithHost(ZQHttpsApi::hostWithAccountPort(hoseName), "private/app/event/notify/set", p,
                      nullptr, std::move(successHandler), std::move(errorHandler));
}

}  // namespace zqaccount
