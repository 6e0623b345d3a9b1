// The SOAP session a camera user owns: the private schema's login records as
// they travel, the client address the camera sees and the event
// subscription. Fixed text arrays are the wire's CHAR[n] fields.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vextal {
struct SdkUser;
struct LiveNode;
}  // namespace vextal

namespace vextal::soap {

// Copies at most `maxChars` characters of `src` (none when null) into the
// fixed field `dst` of `cap` bytes and zeroes the rest of it.
inline void copyText(char *dst, size_t cap, const char *src, size_t maxChars) {
  if (cap == 0) return;
  size_t n = 0;
  if (src != nullptr) {
    while (n < maxChars && n + 1 < cap && src[n] != '\0') ++n;
    std::memcpy(dst, src, n);
  }
  std::memset(dst + n, 0, cap - n);
}

struct LoginInfo {
  char szUserName[64] = {};
  char szPassword[64] = {};
  char szUserID[48] = {};
  char szServerIP[64] = {};
  uint16_t usServerPort = 0;
};

struct LoginInfoEx {
  char szUserName[64] = {};
  char szPassword[64] = {};
  char szNonce[64] = {};
  char szResponse[64] = {};
  char szUserID[48] = {};
  char szServerIP[64] = {};
  uint16_t usServerPort = 0;
};

struct PtzCommand {
  uint64_t ulPTZCmdID = 0;
  int64_t lPTZCmdPara1 = 0;
  int64_t lPTZCmdPara2 = 0;
  int64_t lPTZCmdPara3 = 0;
};

enum SubscribeKind : int32_t { kSubscribeAll = 0, kSubscribeStatus = 1, kSubscribeNone = 2 };

struct SoapSession {
  LoginInfo login;
  LoginInfoEx loginEx;
  char clientAddr[48] = {};
  std::atomic<int64_t> keepAliveFailures{0};
  std::atomic<int32_t> removal{0};
  // Guarded by the subscription lock of the ONVIF client.
  int32_t subscribeKind = kSubscribeAll;
  uint32_t subscribeNumber = 0;
  char subscribeRef[128] = {};
  // The camera accepted the digest login once: the reversible one is never
  // tried again for this session.
  bool loginExWorked = false;
};

// What the SOAP client reads and writes of the SDK's user record; the
// interface layer fills it from the record and copies results back.
struct SoapUser {
  SoapSession *session = nullptr;
  char devAddr[64] = {};
  uint16_t devPort = 0;
  uint16_t rtspPort = 0;
  uint32_t localIp = 0;
};

}  // namespace vextal::soap
