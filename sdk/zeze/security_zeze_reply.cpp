// The readers of the security family's login and key replies, and the key
// text check they share with the secret-field helpers. Kept apart from the
// requests so that the parser fuzzers link them without a device object.
#include <cctype>
#include <string>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/engine/zeze_base.h"
#include "sdk/zeze/engine/zeze_envelope.h"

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
      GetINT32(parsed.data, "RemainLockTimes", lockInfo[0]);
      GetINT32(parsed.data, "RemainUnlockTime", lockInfo[1]);
    }
    return rc;
  }
  if (session) GetUINT32(parsed.data, "Session", *session);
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
  const bool gotE = GetStdString(parsed.data, "RSAPublicKeyE", exponent) == 0;
  const bool gotN = GetStdString(parsed.data, "RSAPublicKeyN", modulus) == 0;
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

}  // namespace ns_RirIRE
