// Keeping logins alive: the keep-alive thread posts one job per logged-in
// user every period; the VMP job sends the keep-alive, gives up a device
// that stopped answering (forced logout and one 0x8000 exception notice)
// and frees users whose logout is pending once their exchanges are done.
// The encrypt keep-alive thread renews the dynamic password of "A" method
// cloud users whose streams run over RTSP.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "vextal/base/sdk_client.h"
#include "vextal/core/sdk_sessions.h"

namespace vextal {

constexpr uint32_t kExceptionDeviceLost = 0x8000;
constexpr int kKeepAliveAttempts = 2;
constexpr uint32_t kKeepAliveFailLimit = 6;

// A setting the keep-alive threads read while a caller may change it: each
// read and write is whole (atomic); copying the settings copies the values.
// Wakes the keep-alive threads' waits, so that a period set meanwhile
// counts from the start of the one they wait out.
void SDK_KeepAliveSettingChanged();

template <typename T>
class KeepAliveSetting {
 public:
  KeepAliveSetting(T value = T{}) : value_(value) {}  // NOLINT: reads as a plain value
  KeepAliveSetting(const KeepAliveSetting &other) : value_(other.load()) {}
  KeepAliveSetting &operator=(const KeepAliveSetting &other) { return *this = other.load(); }
  KeepAliveSetting &operator=(T value) {
    value_.store(value, std::memory_order_relaxed);
    SDK_KeepAliveSettingChanged();
    return *this;
  }
  operator T() const { return load(); }  // NOLINT: reads as a plain value
  T load() const { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<T> value_;
};

// Periods, the gap that counts as a stall, the pending-exchange poll and the
// clock (seconds); tests shorten the periods and fake the clock.
struct KeepAliveSettings {
  KeepAliveSetting<uint32_t> periodMs = 15000;
  KeepAliveSetting<uint32_t> encryptPeriodMs = 30000;
  KeepAliveSetting<int64_t> gapLimitSec = 90;
  KeepAliveSetting<uint32_t> pendingPollMs = 100;
  KeepAliveSetting<int64_t (*)()> clock = nullptr;  // null: the system's seconds
};
KeepAliveSettings &SDK_KeepAliveSettings();

// What the keep-alive paths call of layers wired in by the program; each
// hook stays empty until its layer installs it. A layer installs or clears
// its hook while the keep-alive threads run (the SOAP layer at its init and
// clean-up, the tunnel's at the first login through it), so each is read and
// written whole.
struct KeepAliveHooks {
  // The SOAP interface layer's keep-alive job (user ID).
  KeepAliveSetting<void (*)(uint32_t userId)> SOAP_KeepAlive = nullptr;
  // The RTSP client: the password of a session's next authentication;
  // 0, 100 idle session, 101 bad session or no password.
  KeepAliveSetting<int (*)(long session, const char *password)> XRM_SetPassword = nullptr;
  // The tunnel client's destruction (the cloud SDK's client and its record).
  KeepAliveSetting<void (*)(void *client)> sdk_t2u_destroy = nullptr;
};
KeepAliveHooks &SDK_KeepAliveHooks();

// Runs `fn` on every live node not being deleted, under the live list's
// lock (kept with the session lists).
void SDK_ForEachLiveCB(const std::function<void(LiveNode &)> &fn);

// Starts the two threads; 0 or 25.
int SDK_StartKeepAliveThreads();
// One walk of each thread (what it does every period).
void SDK_KeepAliveRound();
void SDK_EncryptKeepAliveRound();

int VMP_KeepAlive(const UserRef &user);
void VMP_KeepAliveJob(uint32_t userId);
// 1 done, 0 unknown user (last error set). Nothing goes to the device.
int VMP_ForceLogout(uint32_t userId);

// 0 with the password (empty for a method other than "A"), 1 on failure.
int CalcDynamicPasswd(const char *method, const char *key, const char *serial, char out[64]);
// The same with the stored server time S, the clock reading R taken when it
// was stored and the reading N now.
int CalcDynamicPasswdAt(const char *method, const char *key, const char *serial,
                        uint64_t serverTime, int64_t storedAt, int64_t now, char out[64]);

}  // namespace vextal
