// The session operations of the security family (login, keep-alive, logout,
// password change), the device's RSA public key and the secret-field helpers.
#include "sdk/zeze/security_zeze.h"

#include <algorithm>
#include <cstring>

#include "sdk/base/address.h"
#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "sdk/http/http.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/engine/zeze_auth.h"
#include "sdk/zeze/engine/zeze_envelope.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

// Encoded password fields hold 63 characters: 45 bytes of password.
constexpr size_t kPasswordFieldSize = 64;
constexpr size_t kPasswordMaxBytes = (kPasswordFieldSize - 1) / 4 * 3;

// Base64 of a password into a field of kPasswordFieldSize; false when the
// password does not fit.
bool encodePassword(const std::string &plain, char (&field)[kPasswordFieldSize]) {
  std::memset(field, 0, sizeof(field));
  if (plain.size() > kPasswordMaxBytes) return false;
  Base64Encode(reinterpret_cast<const unsigned char *>(plain.data()),
               static_cast<uint32_t>(plain.size()), field);
  return true;
}

// The password change's body: both passwords Base64-encoded.
struct PasswordChange {
  char oldField[kPasswordFieldSize];
  char newField[kPasswordFieldSize];
};
constexpr ZezeField kPasswordChangeFields[] = {
    ZEZE_FIELD(PasswordChange, oldField, "oldpwd", Text),
    ZEZE_FIELD(PasswordChange, newField, "newpwd", Text),
};
constexpr ZezeTable kPasswordChange{kPasswordChangeFields, sizeof(PasswordChange)};

// The login body: this host's address and the device's, the port between
// them. The addresses are the login information's texts as they stand.
struct LoginAddress {
  const char *address;
  int32_t type;  // 0: IPv4, 1: anything else
};
constexpr ZezeField kLoginAddressFields[] = {
    ZEZE_FIELD(LoginAddress, address, "Address", TextRef),
    ZEZE_FIELD(LoginAddress, type, "AddressType", Int32),
};
constexpr ZezeTable kLoginAddress{kLoginAddressFields, sizeof(LoginAddress)};
struct LoginBody {
  LoginAddress local;
  uint32_t port;
  LoginAddress server;
};
constexpr ZezeField kLoginBodyFields[] = {
    ZEZE_OBJECT(LoginBody, local, "LocalAddress", kLoginAddress),
    ZEZE_FIELD(LoginBody, port, "ServerPort", UInt32),
    ZEZE_OBJECT(LoginBody, server, "ServerAddress", kLoginAddress),
};
constexpr ZezeTable kLoginBody{kLoginBodyFields, sizeof(LoginBody)};

// The request step of a session request, sent to the address being logged
// in to rather than the module's: the name its lines have always carried and
// whether the reply text holds the reply's headers.
HttpRequestOptions loginStep(const char *name, bool replyHeaders = false) {
  HttpRequestOptions opts;
  opts.name = name;
  opts.replyHeaders = replyHeaders;
  return opts;
}

}  // namespace

// ---- secret fields ----

int encryptSecretField(const CLoginInfo &info, const std::string &secret, std::string &field) {
  field.clear();
  return RSAEncode(info.m_enAuthMode == 2, info.m_strRSAPublicKeyE, info.m_strRSAPublicKeyN, secret,
                   field);
}

void addRSAPublicKeyObject(cJSON *body, const CLoginInfo &info) {
  if (!body) return;
  cJSON *key = zezeAddObject(body, "RSAPublicKey");
  if (!key) return;
  zezeAddText(key, "RSAPublicKeyE", info.m_strRSAPublicKeyE);
  zezeAddText(key, "RSAPublicKeyN", info.m_strRSAPublicKeyN);
}

int32_t runWithKeyRefresh(CZezeBase &module, const ZezeKeyFetch &fetchEx, const ZezeKeyFetch &fetch,
                          const std::function<int32_t()> &inner, const char *function) {
  int32_t rc = inner();
  if (rc == kZezeOk) return kZezeOk;
  if (rc != kZezeKeyRefused) {
    SDK_LOG_AS(4, function, "Parse responce fail, retcode : %d", rc);
    return rc;
  }
  CLoginInfo copy = module.getLoginInfo();
  if (fetchEx(copy) != kZezeOk) {
    SDK_LOG_AS(4, function, "Get RSA Public Key Ex faild");
    rc = fetch(copy);
    if (rc != kZezeOk) {
      SDK_LOG_AS(4, function, "Get RSA Public Key faild");
      return rc;
    }
  }
  // Only the key goes back: a session login may have replaced the rest of
  // the module's login information while the key was fetched.
  CLoginInfo now = module.getLoginInfo();
  now.m_strRSAPublicKeyE = copy.m_strRSAPublicKeyE;
  now.m_strRSAPublicKeyN = copy.m_strRSAPublicKeyN;
  now.m_enAuthMode = copy.m_enAuthMode;
  module.setLoginInfo(now);
  return inner();
}

// ---- session ----

int32_t CSecurityZEZE::login(CLoginInfo &oLoginInfo, int32_t *pLockInfo, uint32_t *pudwSession) {
  CLoginInfo &L = oLoginInfo;
  const uint16_t port = static_cast<uint16_t>(L.m_dwPort);
  if (GetLocalIP(L.m_strServerIP, port, L.m_strLocalIP) != 0) {
    SDK_LOG(4, "Get local ip address failed. ip : %s, port : %d, user : %s",
            L.m_strServerIP.c_str(), static_cast<int>(L.m_dwPort), L.m_strUserName.c_str());
  }

  const std::string path = "/ZEZE/V1.0/System/Security/Login";
  std::string url;
  int rc = makeDeviceUrl(L, path, url);
  if (rc != kZezeOk) {
    SDK_LOG(4, "Login, invalid device address or port, retcode : %d", rc);
    return rc;
  }

  const int32_t addressType = IsIPv4Address(L.m_strServerIP.c_str()) ? 0 : 1;
  const LoginBody sent{
      {L.m_strLocalIP.c_str(), addressType}, L.m_dwPort, {L.m_strServerIP.c_str(), addressType}};
  const std::string text = zezePrint(zezeWrite(kLoginBody, sent));

  // The first request only brings the device's challenge; the session starts
  // from it, not from what an earlier session learnt.
  const char *fn = __func__;
  ZezeAuthState state;
  state.digestOffered = digestOffered();
  std::string probe;
  std::string reply;
  long loginStatus = -1;
  const ZezeAuthSend send = [&](int attempt, const std::string &auth, std::string &challenge) {
    if (attempt == 0) {
      const auto ask = [&] {
        return sendToDevice(L, [&] {
          probe.clear();
          return httpRequest(HttpMethod::Put, url, L.m_strAuthorization, nullptr, probe,
                             loginStep("httpPutByHeader", true));
        });
      };
      int hrc = ask();
      // The probe carries no password: a connection the device dropped
      // (one it had kept alive, a busy device) is asked again, once.
      if (hrc == kHttpConnectionDropped && probe.empty()) hrc = ask();
      if (probe.empty()) {
        SDK_LOG_AS(4, fn, "Login, Http Put Connect the device faild, retcode : %d, url : %s", hrc,
                   url.c_str());
        // What the exchange ran into (no connection, no answer in time, a
        // dropped connection, garbage); a bare "no connection" otherwise.
        return hrc != kHttpOk && hrc != kHttpFail ? hrc : kHttpConnectFail;
      }
      challenge = probe;
      return kHttpOk;
    }
    std::string realm;
    getChallengeParam(probe, "realm", realm);
    L.m_strRealm = realm;
    DigestChallenge session = state.digest;
    session.realm = realm;
    storeSessionChallenge(session);
    L.m_strAuthorization = auth;
    const int hrc = sendToDevice(L, [&] {
      reply.clear();
      HttpRequestOptions opts = loginStep("httpPutAll");
      opts.call.status = &loginStatus;
      return httpRequest(HttpMethod::Put, url, auth, &text, reply, opts);
    });
    if (hrc != kHttpOk) {
      SDK_LOG_AS(4, fn, "Login, Http Put login fail, url : %s", url.c_str());
      return hrc;
    }
    challenge = reply;
    return kHttpOk;
  };
  ZezeAuthRequest request;
  request.fn = fn;
  request.method = "PUT:";
  request.uri = path;
  request.url = &url;
  request.probe = true;
  ZezeAuthOutcome round;
  rc = runZezeAuthRound(request, L, state, send, round);
  if (rc != kZezeOk) return rc;

  rc = readLoginReply(reply, round.challengedAgain, pLockInfo, pudwSession, "login", url);
  if (rc == kZezeBadReply && loginStatus == 404) {
    // No login page and no envelope: a web server of another kind.
    SDK_LOG(4, "Login, not served (404), retcode : %d, url : %s", kZezeNotSupported, url.c_str());
    return kZezeNotSupported;
  }
  if (rc != kZezeOk) return rc;
  setLoginInfo(L);
  return kZezeOk;
}

int32_t CSecurityZEZE::keepAlive(std::string &strKeepAliveData) {
  CZezeReply reply;
  const int rc = zezePutAll("/ZEZE/V1.0/System/Security/KeepAlive", "", reply);
  if (rc != kZezeOk) return rc;
  zezeReadText(reply.data, "DeviceStatusCode", strKeepAliveData);
  return kZezeOk;
}

int32_t CSecurityZEZE::logout() {
  CZezeReply reply;
  return zezePutAll("/ZEZE/V1.0/System/Security/Logout", "", reply);
}

int32_t CSecurityZEZE::changePassword(const char *szNewPassword) {
  if (!szNewPassword) {
    SDK_LOG(4, "Invalid param, szNewPassword is NULL");
    return kZezeInvalidParam;
  }
  const CLoginInfo info = getLoginInfo();
  PasswordChange change{};
  if (!encodePassword(info.m_strPassword, change.oldField) ||
      !encodePassword(szNewPassword, change.newField)) {
    std::memset(&change, 0, sizeof(change));
    SDK_LOG(4, "Invalid param, password longer than %zu bytes", kPasswordMaxBytes);
    return kZezeInvalidParam;
  }
  cJSON *body = zezeWrite(kPasswordChange, change);
  char *printed = cJSON_Print(body);
  std::string text = printed ? printed : "";
  if (printed) {
    std::memset(printed, 0, std::strlen(printed));
    cJSON_free(printed);
  }
  cJSON_Delete(body);
  std::memset(&change, 0, sizeof(change));

  CZezeReply reply;
  const int rc = zezePutAll("/ZEZE/V1.0/System/Security/ChangePwd", text, reply);
  std::fill(text.begin(), text.end(), '\0');
  return rc;
}

// ---- the device's public key ----

int32_t CSecurityZEZE::getRSAPublicKey(CLoginInfo &oLoginInfo, const std::string &strNonce,
                                       const std::string &strQop) {
  return fetchRSAPublicKey(false, oLoginInfo, strNonce, strQop);
}

int32_t CSecurityZEZE::getRSAPublicKeyEx(CLoginInfo &oLoginInfo, const std::string &strNonce,
                                         const std::string &strQop) {
  return fetchRSAPublicKey(true, oLoginInfo, strNonce, strQop);
}

int32_t CSecurityZEZE::fetchRSAPublicKey(bool bV11, CLoginInfo &oLoginInfo,
                                         const std::string &strNonce, const std::string &strQop) {
  // Logged under the public operation's name.
  const char *fn = bV11 ? "getRSAPublicKeyEx" : "getRSAPublicKey";
  const CLoginInfo &L = oLoginInfo;
  const std::string path =
      bV11 ? "/ZEZE/V1.1/System/Security/RSA" : "/ZEZE/V1.0/System/Security/RSA";
  std::string url;
  int rc = makeDeviceUrl(L, path, url);
  if (rc != kZezeOk) {
    SDK_LOG_AS(4, fn, "Invalid device address or port, retcode : %d", rc);
    return rc;
  }

  // The caller's nonce answers at once; a session opened with Digest (its
  // realm or nonce known) or a device that offered Digest to any family
  // never gets the password in clear.
  ZezeAuthState state;
  state.digest.nonce = strNonce;
  state.digest.qop = strQop;
  state.digestOffered = !L.m_strRealm.empty() || !strNonce.empty() || digestOffered();
  std::string reply;
  const ZezeAuthSend send = [&](int attempt, const std::string &auth, std::string &challenge) {
    const int hrc = sendToDevice(L, [&] {
      reply.clear();
      HttpRequestOptions opts = loginStep("httpGetByHeader");
      opts.closeFirst = true;
      return httpRequest(HttpMethod::Get, url, auth, nullptr, reply, opts);
    });
    if (hrc != kHttpOk) {
      if (attempt == 0 && bV11) {
        SDK_LOG_AS(4, fn, "HTTP fail, retcode: %d, url : %s", hrc, url.c_str());
      } else if (attempt == 0) {
        SDK_LOG_AS(4, fn, "HTTP getRSAPublicKey fail, retcode: %d, url : %s", hrc, url.c_str());
      } else if (bV11) {
        SDK_LOG_AS(4, fn, "Http Get RSA Public Key Ex, url : %s", url.c_str());
      } else {
        SDK_LOG_AS(4, fn, "Http Get RSA Public Key, url : %s", url.c_str());
      }
      return hrc;
    }
    challenge = reply;
    return kHttpOk;
  };
  ZezeAuthRequest request;
  request.fn = fn;
  request.method = "GET:";
  request.uri = path;
  request.url = &url;
  ZezeAuthOutcome round;
  rc = runZezeAuthRound(request, L, state, send, round);
  if (rc != kZezeOk) return rc;

  std::string exponent = L.m_strRSAPublicKeyE;
  std::string modulus = L.m_strRSAPublicKeyN;
  rc = readRSAKeyReply(bV11, reply, round.challengedAgain, exponent, modulus, fn, url);
  if (rc != kZezeOk) return rc;
  oLoginInfo.m_strRSAPublicKeyE = exponent;
  oLoginInfo.m_strRSAPublicKeyN = modulus;
  oLoginInfo.m_enAuthMode = bV11 ? 2 : 0;
  if (bV11) {
    SDK_LOG_AS(2, fn, "Success, m_enAuthMode : %d, url : %s, response : %s",
               oLoginInfo.m_enAuthMode, url.c_str(), maskZezeSecrets(reply.c_str()).c_str());
  }
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfSecurityZeze() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPasswordChange", &kPasswordChange},
      {"kLoginAddress", &kLoginAddress},
      {"kLoginBody", &kLoginBody},
  };
  return kAll;
}

}  // namespace ns_RirIRE
