// The readers of the security family's login and key replies, and the key
// text check they share with the secret-field helpers. Kept apart from the
// requests so that the parser fuzzers link them without a device object.
#include <cctype>
#include <memory>
#include <string>

#include "sdk/base/log.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/engine/zeze_base.h"
#include "sdk/zeze/engine/zeze_envelope.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

bool digitsOf(const std::string &text, int radix, size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return false;
  for (unsigned char c : text) {
    const bool ok = radix == 16 ? std::isxdigit(c) != 0 : (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

// The lock state a refused login reports.
struct LockState {
  int32_t remainLockTimes;
  int32_t remainUnlockTime;
};
constexpr ZezeField kLockStateFields[] = {
    ZEZE_FIELD(LockState, remainLockTimes, "RemainLockTimes", Int32),
    ZEZE_FIELD(LockState, remainUnlockTime, "RemainUnlockTime", Int32),
};
constexpr ZezeTable kLockState{kLockStateFields, sizeof(LockState)};

struct LoginSession {
  uint32_t session;
};
constexpr ZezeField kLoginSessionFields[] = {
    ZEZE_FIELD(LoginSession, session, "Session", UInt32),
};
constexpr ZezeTable kLoginSession{kLoginSessionFields, sizeof(LoginSession)};

// The key's texts. A text longer than its check allows is refused whole, so
// the room only bounds the length the refusal logs.
struct KeyTexts {
  char exponent[1024];
  char modulus[1024];
};
static_assert(sizeof(KeyTexts::exponent) > kZezeKeyExponentMaxDigits + 1 &&
              sizeof(KeyTexts::modulus) > kZezeKeyModulusMaxDigits + 1);
constexpr ZezeField kKeyExponentFields[] = {
    ZEZE_FIELD(KeyTexts, exponent, "RSAPublicKeyE", Text),
};
constexpr ZezeTable kKeyExponent{kKeyExponentFields, sizeof(KeyTexts)};
constexpr ZezeField kKeyModulusFields[] = {
    ZEZE_FIELD(KeyTexts, modulus, "RSAPublicKeyN", Text),
};
constexpr ZezeTable kKeyModulus{kKeyModulusFields, sizeof(KeyTexts)};

}  // namespace

bool isUsableKeyText(bool exponentIsHex, const std::string &exponent, const std::string &modulus) {
  return digitsOf(exponent, exponentIsHex ? 16 : 10, kZezeKeyExponentMaxDigits) &&
         digitsOf(modulus, 16, kZezeKeyModulusMaxDigits);
}

int readLoginReply(const std::string &reply, bool challengedAgain, int32_t *lockInfo,
                   uint32_t *session, const char *function, const std::string &url) {
  CZezeReply parsed;
  int rc = parseResponse(reply.c_str(), &parsed.created, &parsed.data, &parsed.root);
  if (rc != kZezeOk) {
    // Challenged again and no envelope: our answer was not accepted.
    rc = zezeAnsweredResult(rc, challengedAgain);
    SDK_LOG_AS(4, function, "Login, Parse response fail, retcode : %d, url : %s, response : %s", rc,
               url.c_str(), maskZezeSecrets(reply.c_str()).c_str());
    if ((rc == 3 || rc == 11201 || rc == 11211) && lockInfo && parsed.data) {
      LockState lock{lockInfo[0], lockInfo[1]};
      zezeRead(parsed.data, kLockState, lock);
      lockInfo[0] = lock.remainLockTimes;
      lockInfo[1] = lock.remainUnlockTime;
    }
    return rc;
  }
  if (session) {
    LoginSession got{*session};
    zezeRead(parsed.data, kLoginSession, got);
    *session = got.session;
  }
  return kZezeOk;
}

int readRSAKeyReply(bool v11, const std::string &reply, bool challengedAgain, std::string &exponent,
                    std::string &modulus, const char *function, const std::string &url) {
  CZezeReply parsed;
  int rc = parseResponse(reply.c_str(), &parsed.created, &parsed.data, &parsed.root);
  if (rc != kZezeOk) {
    rc = zezeAnsweredResult(rc, challengedAgain);
    SDK_LOG_AS(4, function, "Parse responce fail, retcode : %d, url : %s, response : %s", rc,
               url.c_str(), maskZezeSecrets(reply.c_str()).c_str());
    return rc;
  }
  auto key = std::make_unique<KeyTexts>();
  const bool gotE = cJSON_IsString(zezeMember(parsed.data, "RSAPublicKeyE"));
  const bool gotN = cJSON_IsString(zezeMember(parsed.data, "RSAPublicKeyN"));
  zezeRead(parsed.data, kKeyExponent, *key);
  zezeRead(parsed.data, kKeyModulus, *key);
  if (gotE) exponent = key->exponent;
  if (gotN) modulus = key->modulus;
  // The texts size the big numbers of every later encryption: a key that is
  // not plain digits of the expected radix and length is not taken.
  if ((gotE && !digitsOf(exponent, v11 ? 16 : 10, kZezeKeyExponentMaxDigits)) ||
      (gotN && !digitsOf(modulus, 16, kZezeKeyModulusMaxDigits))) {
    SDK_LOG_AS(4, function,
               "Invalid RSA public key text, exponent length : %zu, modulus length : %zu, url : %s",
               exponent.size(), modulus.size(), url.c_str());
    return kZezeBadReply;
  }
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfSecurityZezeReply() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kLockState", &kLockState},
      {"kLoginSession", &kLoginSession},
      {"kKeyExponent", &kKeyExponent},
      {"kKeyModulus", &kKeyModulus},
  };
  return kAll;
}

}  // namespace ns_RirIRE
