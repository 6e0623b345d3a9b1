/*
 * Runs the operations on a device: one exchange of request and reply, and on top of it login,
 * logout and the fetch of the password key. An exchange queues the request, sends it and sleeps on
 * a semaphore until the receive thread has attached the reply. A successful login stores the
 * session and device info in the user, and later fillers copy that session into their requests, so
 * login comes first. The cipher functions raise each password byte to the device's key, and the
 * result is handed to the login as its `cipher`.
 */
#include "vextal/vmp/vmp_if.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_deadline.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/vmp/tucl.h"
#include "vextal/vmp/vmp_fill.h"

namespace vextal::vmp {

namespace {
std::mutex g_cipherLock;
std::set<std::string> g_cipherDevices;

int loginErrorOf(int device) {
  switch (device) {
    case 50801: return kErrWrongPassword;
    case 50802: return kErrNoUser;
    case 50806: return kErrLoginLimit;
    case 50810: return kErrStrongPassword;
    default: return kErrFailed;
  }
}
}  // namespace

int VMP_Init() { return SDK_StartRecvThread(); }

// Each exchange loads the value when it starts to wait, so a change does not affect a wait already
// running.
std::atomic<uint32_t> &VMP_ReplyWaitMs() {
  static std::atomic<uint32_t> ms{kReplyWaitMs};
  return ms;
}

// Until SDK_AddMsg succeeds the class is freed here; from then on it goes with the pending message
// in SDK_DelMsg. Neither `cls` nor anything pointing into it may be used after that call.
int VMP_Exchange(const UserRef &user, MsgCls *cls, const std::function<int(MsgCls &)> &read) {
  if (!user || cls == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    if (cls) freeMsgCls(cls);
    return kErrParam;
  }
  if (SdkDeadline::remainingMs() == 0) {
    // The login this exchange belongs to is out of time: nothing is sent.
    freeMsgCls(cls);
    VX_LOG(kErrTimeout, "deadline passed before the request");
    return kErrTimeout;
  }
  PendingMsg *msg = nullptr;
  int rc = SDK_AddMsg(cls, user, &msg);
  if (rc != 0) {
    freeMsgCls(cls);
    VX_LOG(rc, "SDK_AddMsg err");
    return rc;
  }
  if (SDK_Send(*user, *cls, *msg) != 0) {
    VX_LOG(kErrSend, "SDK_Send err");
    SDK_DelMsg(msg, *user);
    return kErrSend;
  }
  const auto wait = static_cast<uint32_t>(SdkDeadline::clampMs(VMP_ReplyWaitMs().load()));
  if (msg->sema.timedWait(wait) != 0) {
    VX_LOG(kErrTimeout, "sema_timewait err");
    SDK_DelMsg(msg, *user);
    VX_LOG(kErrTimeout, "sema_timewait err del error");
    return kErrTimeout;
  }
  // The receive thread is done with this request once it posted; the
  // queue lock orders its last write before these reads.
  { std::lock_guard<std::mutex> lock(user->vmp.queueLock); }
  if (!cls->hasRsp) {
    VX_LOG(kErrRecv, "pstVmpMsgHead is null");
    SDK_DelMsg(msg, *user);
    return kErrRecv;
  }
  // A refusal is settled from the header before decoding, so the caller gets the device's number
  // and not a decode error. The number is copied out before the message is deleted.
  if (cls->rsp[kOffType] == kTypeRspFailed) {
    int code = rdHost16(blockOf(cls->rsp), kOffResult);
    VX_LOG(code, "VMP_MSG_TYPE_RESP_FAILED");
    SDK_DelMsg(msg, *user);
    return code;
  }
  rc = 0;
  // Without `read` the reply's IEs are not looked at, so a reply not marked failed is enough. With
  // it, every decode failure becomes kErrDecode, and `read` must copy what it wants to keep
  // because the response is released right after.
  if (read) {
    if (decodeRsp(*cls) != 0)
      rc = kErrDecode;
    else
      rc = read(*cls);
  }
  SDK_DelMsg(msg, *user);
  return rc;
}

int32_t VMP_Login(const char *addr, uint16_t port, const char *name, const char *password,
                  int cipherFlag, const uint8_t cipher[80], const UserRef &user,
                  uint8_t devInfo[45]) {
  if (!user || addr == nullptr || name == nullptr || password == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return -1;
  }
  // Must come before the request is built, since the login filler reads address and port from the
  // user. Clearing first and copying one byte less keeps the address terminated.
  std::memset(user->devAddr, 0, sizeof user->devAddr);
  std::strncpy(user->devAddr, addr, sizeof user->devAddr - 1);
  user->devPort = port;
  MsgCls *cls = nullptr;
  if (SDK_FillLoginMsg(*user, name, password, user->localIp, cipherFlag, cipher, &cls) != 0) {
    VX_LOG(kErrBuildMsg, "SDK_FillLoginMsg err");
    SDK_SetLastError(kErrBuildMsg);
    return -1;
  }
  uint8_t session[48];
  uint8_t info[44];
  int rc = VMP_Exchange(user, cls, [&](MsgCls &c) {
    // Starts 4 bytes before the value to take the IE header along, as fill copies the session back
    // from that same position. Local buffers keep the user's session unchanged when the exchange
    // fails.
    std::memcpy(session, c.rspValue(0) - 4, 48);
    std::memcpy(info, c.rspValue(2), 44);
    return 0;
  });
  if (rc != 0) {
    // Only device numbers are translated, for example 50802 to kErrNoUser; the library's own
    // errors reach the caller unchanged.
    if (rc > 50000) {
      VX_LOG(rc, "receive response failed");
      rc = loginErrorOf(rc);
    } else if (rc == kErrDecode) {
      VX_LOG(rc, "VMP_Decode_Rsp failed");
    } else if (rc == kErrRecv) {
      VX_LOG(rc, "mtt+pstVmpMsgHead is null");
    }
    SDK_SetLastError(rc);
    return -1;
  }
  std::memcpy(user->vmp.session, session, 48);
  SdkClient *c = SDK_Client();
  user->userId = SDK_DrawId(c->nextUserId, kUserIdBase);
  // The device supplies 44 bytes, so the last of the 45 stays zero. SDK_FillResCode later reads
  // byte 4 as the count of local channels.
  std::memset(user->devInfo, 0, sizeof user->devInfo);
  std::memcpy(user->devInfo, info, 44);
  if (devInfo) std::memcpy(devInfo, user->devInfo, 45);
  user->vmp.logout = 0;
  user->vmp.keepAlive = 0;
  return static_cast<int32_t>(user->userId);
}

int VMP_Logout(const UserRef &user) {
  if (!user) return kErrParam;
  MsgCls *cls = nullptr;
  if (SDK_FillLogoutMsg(*user, &cls) != 0) return kErrBuildMsg;
  int rc = VMP_Exchange(user, cls);
  if (rc != 0) return rc;
  // The channel kinds are dropped only after the device accepted the logout; a failed one leaves
  // them in the list.
  VMP_RemoveLoginHandle(SDK_LoginHandle(*user));
  return 0;
}

int VMP_GetEncryptKey(const UserRef &user, int *present, uint32_t *exponent, uint32_t *modulus) {
  if (!user || present == nullptr || exponent == nullptr || modulus == nullptr) return kErrParam;
  *present = 0;
  MsgCls *cls = nullptr;
  if (int rc = SDK_FillGetDevInfoMsg(*user, &cls); rc != 0) return rc;
  return VMP_Exchange(user, cls, [&](MsgCls &c) {
    int row = c.rowOf(698, true);
    // 698 is an optional row, so a device without a key still gives 0, with `present` left at 0.
    if (c.rspCount[row] != 0) {
      *present = 1;
      const ByteReader key = c.rspField(row);
      *exponent = rdHost32(key, 0);
      *modulus = rdHost32(key, 4);
    }
    return 0;
  });
}

// Any failure gives 0 and leaves `cipher` untouched. The 20 values of 4 bytes make up the 80: a
// password of 3 characters fills three and leaves 17 zero, and one of 21 characters is refused.
int VMP_EncryptPassword(const UserRef &user, const char *password, uint8_t cipher[80]) {
  int present = 0;
  uint32_t exponent = 0, modulus = 0;
  if (VMP_GetEncryptKey(user, &present, &exponent, &modulus) != 0 || !present) return 0;
  uint32_t values[20] = {};
  if (SDK_EncryptChars(password, std::strlen(password), 20, exponent, modulus, values) != 0)
    return 0;
  std::memcpy(cipher, values, 80);
  return 1;
}

int SDK_EncryptChars(const char *text, size_t len, size_t capacity, uint32_t exponent,
                     uint32_t modulus, uint32_t *out) {
  if (text == nullptr || out == nullptr) return 112;
  // `len` is only an upper limit; a zero byte ends the text earlier.
  size_t n = strnlen(text, len);
  if (n > capacity) return 112;
  for (size_t i = 0; i < n; ++i)
    out[i] =
        static_cast<uint32_t>(SDK_PowMod(static_cast<unsigned char>(text[i]), exponent, modulus));
  return 0;
}

uint64_t SDK_PowMod(uint32_t base, uint32_t exponent, uint32_t modulus) {
  // Products of two residues below 2^32 fit 64 bits; without a modulus
  // the powers wrap at 64 bits.
  uint64_t result = 1;
  uint64_t b = modulus ? base % modulus : base;
  if (exponent == 0) return 1;
  if (modulus == 1) return 0;
  while (exponent) {
    // Takes the exponent bit by bit from the lowest while b is squared. For 3^5 mod 7 the result
    // becomes 3, b goes to 2 and then 4, and the last bit gives 3 * 4 mod 7 = 5.
    if (exponent & 1) result = modulus ? (result * b) % modulus : result * b;
    b = modulus ? (b * b) % modulus : b * b;
    exponent >>= 1;
  }
  return result;
}

void SDK_SetPasswordCipher(const std::string &devAddr, bool on) {
  std::lock_guard<std::mutex> lock(g_cipherLock);
  if (on)
    g_cipherDevices.insert(devAddr);
  else
    g_cipherDevices.erase(devAddr);
}

// The address is compared as exact text, so it must be written the same way as in
// SDK_SetPasswordCipher.
bool SDK_PasswordCipherWanted(const std::string &devAddr) {
  std::lock_guard<std::mutex> lock(g_cipherLock);
  return g_cipherDevices.count(devAddr) != 0;
}

}  // namespace vextal::vmp
