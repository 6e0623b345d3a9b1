// Secret fields of ZEZE requests. A device takes passwords, PINs and
// registration passwords only encrypted with its RSA public key, and expects
// the key that was used beside them; when it refuses (60068) the operation
// learns the key again and sends once more. These helpers are shared by
// every family that sends such a field.
#pragma once

#include <cJSON.h>

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/base/login_info.h"

namespace ns_RirIRE {

class CZezeBase;

// The device refused the secret or the key it was encrypted with.
constexpr int kZezeKeyRefused = 60068;
// Longest key texts we accept from a device: a 1024-bit modulus in hex (a
// leading "00" allowed) and an exponent of at most 64 bits in either radix.
constexpr size_t kZezeKeyModulusMaxDigits = 258;
constexpr size_t kZezeKeyExponentMaxDigits = 20;

// `secret` encrypted with the key of `info` (PKCS#1 v1.5, Base64 of the
// 128-byte block). The exponent is hexadecimal for key form 2, decimal
// otherwise. On failure `field` is empty and the result is 200 (the device's
// answer then decides); a secret never reaches the log.
int encryptSecretField(const CLoginInfo &info, const std::string &secret, std::string &field);

// Adds "RSAPublicKey": {"RSAPublicKeyE", "RSAPublicKeyN"} with the key texts
// of `info` as stored to `body`.
void addRSAPublicKeyObject(cJSON *body, const CLoginInfo &info);

// True when the key texts are what a device may send: digits of the radix
// (exponent hexadecimal when `exponentIsHex`, modulus always hexadecimal),
// not empty and not longer than the limits above.
bool isUsableKeyText(bool exponentIsHex, const std::string &exponent, const std::string &modulus);

// The readers of the login and key replies, apart from their requests so
// that any text can be put to them. `challengedAgain`: the device challenged
// our answer as well (a reply without an envelope then means refused
// credentials, 401). Failures are logged under `function` with `url`.
//
// Login: 0 with the session number in `session` (may be null); otherwise the
// refusal's code, with the lock counters of a refusal that has them in
// lockInfo[0] (tries left) and lockInfo[1] (seconds locked; may be null).
int readLoginReply(const std::string &reply, bool challengedAgain, int32_t *lockInfo,
                   uint32_t *session, const char *function, const std::string &url);
// Key (V1.1 when `v11`: hexadecimal exponent): 0 with the texts the reply
// has written over `exponent` and `modulus` (what it lacks stays as it was);
// 202 for a key text that is not plain digits within the limits above.
int readRSAKeyReply(bool v11, const std::string &reply, bool challengedAgain, std::string &exponent,
                    std::string &modulus, const char *function, const std::string &url);

// A key fetch into the login information it is given; 0 on success.
using ZezeKeyFetch = std::function<int32_t(CLoginInfo &)>;

// Runs `inner` (the operation that sends a secret); on 60068 fetches the key
// with `fetchEx` (then `fetch` when that fails) into a copy of `module`'s
// login information, stores the new key into the module and runs `inner`
// once more, returning its result as it is. Other failures are logged under
// `function` and returned.
int32_t runWithKeyRefresh(CZezeBase &module, const ZezeKeyFetch &fetchEx, const ZezeKeyFetch &fetch,
                          const std::function<int32_t()> &inner, const char *function);

}  // namespace ns_RirIRE
