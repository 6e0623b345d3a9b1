// The dynamic device password: a time-based password that the
// device and the SDK both derive from the device's key, the cloud server
// time rounded down to a 30-second step and the device's serial number.
#pragma once

#include <string>

namespace ns_RirIRE {

// The only algorithm tag with an algorithm.
constexpr const char *kDynamicPasswdAlgorithmA = "A";

// Tag "A": out = the 32 lower-case hexadecimal digits of the MD5 digest of
// "<time rounded down to 30 s>:<key>:<serial>" (at most 259 characters; the
// time is read like strtoul, base 10, so "ZeroTime" reads as 0). Any other tag
// (also an empty one): out = "". Returns 0, or -1 (logged, out unchanged) when
// the key, the time or the serial number is empty. The key is never logged.
// Callers pass the singleton's cloud server time (getCloudSrvTime, a copy
// taken under its read lock) as the encryption time.
int CalcDynamicPasswd(const std::string &algorithm, const std::string &key,
                      const std::string &encryptTime, const std::string &serial, std::string &out);

}  // namespace ns_RirIRE
