#include "sdk/base/dynamic_password.h"

#include <mbedtls/md5.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sdk/base/log.h"

namespace ns_RirIRE {

int CalcDynamicPasswd(const std::string &algorithm, const std::string &key,
                      const std::string &encryptTime, const std::string &serial, std::string &out) {
  if (key.empty() || encryptTime.empty() || serial.empty()) {
    // The key is a secret of the device: only the time and the serial go out.
    SDK_LOG(4, "Calculate dynamic password. Invalid param, time : %s, sn : %s", encryptTime.c_str(),
            serial.c_str());
    return -1;
  }
  if (algorithm != kDynamicPasswdAlgorithmA) {
    out.clear();
    return 0;
  }

  unsigned long seconds = strtoul(encryptTime.c_str(), nullptr, 10);
  seconds -= seconds % 30;

  char text[260];  // at most 259 characters and the terminating zero
  snprintf(text, sizeof(text), "%lld:%s:%s", static_cast<long long>(seconds), key.c_str(),
           serial.c_str());

  unsigned char digest[16];
  mbedtls_md5_ret(reinterpret_cast<const unsigned char *>(text), strlen(text), digest);
  // The formatted text holds the key: wipe it before the buffer goes.
  volatile char *wipe = text;
  for (size_t i = 0; i < sizeof(text); ++i) wipe[i] = 0;

  static const char kHex[] = "0123456789abcdef";
  std::string hex(32, '0');
  for (int i = 0; i < 16; ++i) {
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 0x0F];
  }
  out = hex;
  return 0;
}

}  // namespace ns_RirIRE
