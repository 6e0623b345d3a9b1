#include "vextal/core/sdk_keepalive.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "player/base/jqp_public.h"
#include "vextal/play/xplayer.h"
#include "vextal/core/sdk_media.h"
#include "vextal/core/sdk_devops.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/vmp/vmp_fill.h"
#include "vextal/vmp/vmp_if.h"

namespace vextal {

namespace {

int64_t nowSeconds() {
  auto clock = SDK_KeepAliveSettings().clock.load();
  return clock ? clock() : static_cast<int64_t>(std::time(nullptr));
}

// A user by ID, logged-out users included (the job frees those).
UserRef findAnyUser(uint32_t userId) {
  SdkClient *c = SDK_Client();
  if (c == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(c->userLock);
  for (const auto &u : c->users)
    if (u->userId == userId) return u;
  return nullptr;
}

size_t pendingCount(SdkUser &user) {
  std::lock_guard<std::mutex> lock(user.vmp.queueLock);
  return user.vmp.pending.size();
}

void freeWhenIdle(const UserRef &user) {
  const uint32_t poll = SDK_KeepAliveSettings().pendingPollMs;
  while (pendingCount(*user) != 0) SDK_Sleep(poll);
  vmp::VMP_CloseAlarm(*user);
  SDK_DelUserCB(user);
}

void deviceLostNotice(SdkUser &user) {
  SdkClient *c = SDK_Client();
  VEXTAL_ExceptionCallBack cb = c ? c->exceptionCb.load() : nullptr;
  if (cb == nullptr) return;
  if (user.tunnel == 1) {
    if (user.tunnelClient != nullptr) {
      if (auto destroy = SDK_KeepAliveHooks().sdk_t2u_destroy.load()) destroy(user.tunnelClient);
      user.tunnelClient = nullptr;
    }
    user.tunnel = 0;
  }
  cb(kExceptionDeviceLost, static_cast<int32_t>(user.userId), 0, c->cbUser.load());
}

// Walks the users under the SDK and user-list locks; false when the SDK
// has no client or job queue (the thread then ends).
template <typename Fn>
bool forEachUserLocked(Fn fn) {
  SdkClient *c = SDK_Client();
  if (c == nullptr) return false;
  std::lock_guard<std::mutex> sdk(c->sdkLock);
  if (!c->jobs) return false;
  std::lock_guard<std::mutex> users(c->userLock);
  for (const auto &u : c->users) fn(*c, u);
  return true;
}

// Counted, under its lock, by every change to a setting.
struct SettingChanges {
  std::mutex lock;
  std::condition_variable changed;
  uint64_t count = 0;
};

SettingChanges &settingChanges() {
  // Never destroyed: the detached threads may wait on it as the process ends.
  static SettingChanges *const c = new SettingChanges;
  return *c;
}

// Sleeps one period without waking in between; a period changed meanwhile
// counts from the start of this one.
void sleepPeriod(KeepAliveSetting<uint32_t> KeepAliveSettings::*period) {
  const auto start = std::chrono::steady_clock::now();
  SettingChanges &c = settingChanges();
  std::unique_lock<std::mutex> lock(c.lock);
  for (;;) {
    const uint32_t total = (SDK_KeepAliveSettings().*period).load();
    const auto due = start + std::chrono::milliseconds(total);
    if (std::chrono::steady_clock::now() >= due) return;
    const uint64_t seen = c.count;
    c.changed.wait_until(lock, due, [&] { return c.count != seen; });
  }
}

// Thread names hold 15 characters.
void keepAliveThread() {
  pthread_setname_np(pthread_self(), "VEXTAL_KeepAliv");
  for (;;) {
    if (!forEachUserLocked([](SdkClient &, const UserRef &) {})) return;
    SDK_KeepAliveRound();
    sleepPeriod(&KeepAliveSettings::periodMs);
  }
}

void encryptKeepAliveThread() {
  pthread_setname_np(pthread_self(), "VEXTAL_EncryptK");
  for (;;) {
    sleepPeriod(&KeepAliveSettings::encryptPeriodMs);
    if (!forEachUserLocked([](SdkClient &, const UserRef &) {})) return;
    SDK_EncryptKeepAliveRound();
  }
}

std::string md5Hex(const std::string &text) {
  u8 digest[16];
  MD5_Digest(reinterpret_cast<const u8 *>(text.data()), static_cast<u32>(text.size()), digest);
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  return hex;
}

}  // namespace

void SDK_KeepAliveSettingChanged() {
  SettingChanges &c = settingChanges();
  {
    std::lock_guard<std::mutex> lock(c.lock);
    ++c.count;
  }
  c.changed.notify_all();
}

KeepAliveSettings &SDK_KeepAliveSettings() {
  static KeepAliveSettings s;
  return s;
}

KeepAliveHooks &SDK_KeepAliveHooks() {
  static KeepAliveHooks h;
  return h;
}

int SDK_StartKeepAliveThreads() {
  try {
    std::thread(keepAliveThread).detach();
    std::thread(encryptKeepAliveThread).detach();
  } catch (...) {
    VX_LOG(kErrThread, "thread_create failed");
    return kErrThread;
  }
  return 0;
}

void SDK_KeepAliveRound() {
  forEachUserLocked([](SdkClient &c, const UserRef &u) {
    if (u->userId == 0) return;
    const uint32_t id = u->userId;
    if (u->protocol == 1) {
      if (auto soap = SDK_KeepAliveHooks().SOAP_KeepAlive.load())
        c.jobs->add([soap, id] { soap(id); });
    } else {
      c.jobs->add([id] { VMP_KeepAliveJob(id); });
    }
  });
}

void SDK_EncryptKeepAliveRound() {
  forEachUserLocked([](SdkClient &, const UserRef &u) {
    if (u->userId == 0 || u->protocol != 0 || u->rtspUrl.load() != 1 || u->authMethod != 1) return;
    // Each live stream of the user gets the renewed password, under the
    // live list's lock (taken by the walk).
    std::vector<int> sessions;
    SDK_ForEachLiveCB([&](LiveNode &n) {
      if (n.userId == u->userId) sessions.push_back(n.rtspSession);
    });
    for (int session : sessions) {
      char pw[64];
      // A method that yields no password is a failed renewal: the stream
      // keeps authenticating with the password it has.
      if (CalcDynamicPasswd(u->authMethodText, u->authKey, u->authSerial, pw) != 0 || pw[0] == 0) {
        VX_LOG(1, "\n[vmp-rtsp] EncryptKeepAlive refresh failed\n");
        continue;
      }
      VX_LOG(0, "\n[vmp-rtsp] EncryptKeepAlive refresh ok\n");
      std::memcpy(u->password, pw, sizeof u->password);
      if (auto set = SDK_KeepAliveHooks().XRM_SetPassword.load()) set(session, pw);
    }
  });
}

int VMP_KeepAlive(const UserRef &user) {
  vmp::MsgCls *cls = nullptr;
  if (int rc = vmp::SDK_FillKeepAliveMsg(*user, &cls); rc != 0) return rc;
  return vmp::VMP_Exchange(user, cls);
}

void VMP_KeepAliveJob(uint32_t userId) {
  UserRef user = findAnyUser(userId);
  if (!user) return;
  if (user->vmp.keepAlive.exchange(1) == 1) return;
  if (user->vmp.logout.load() == 1) {
    // The record goes once nothing of it is in flight; nothing touches it
    // after this.
    freeWhenIdle(user);
    return;
  }
  const int64_t now = nowSeconds();
  if (user->lastKeepAlive.load() == 0) user->lastKeepAlive = now;
  bool lost = false;
  if (now - user->lastKeepAlive.load() > SDK_KeepAliveSettings().gapLimitSec) {
    user->keepAliveFailures = 0;
    VX_LOG(1, "NVR keep alive interval > 90s and to logout");
    lost = true;
  } else {
    user->lastKeepAlive = now;
    bool ok = false;
    for (int i = 0; i < kKeepAliveAttempts && !ok; ++i) ok = VMP_KeepAlive(user) == 0;
    if (ok) {
      user->keepAliveFailures = 0;
    } else {
      const uint32_t fails = ++user->keepAliveFailures;
      VX_LOG(1, "NVR Keepalive fail time %s %u", user->devAddr, fails);
      if (fails >= kKeepAliveFailLimit) {
        user->keepAliveFailures = 0;
        VX_LOG(1, "NVR keep alive failed and to logout");
        lost = true;
      }
    }
  }
  if (lost) {
    VMP_ForceLogout(userId);
    deviceLostNotice(*user);
  }
  user->vmp.keepAlive = 0;
}

int VMP_ForceLogout(uint32_t userId) {
  UserRef user;
  if (int rc = SDK_FindUserCB(userId, &user); rc != 0) {
    VX_LOG(rc, "SDK_FindUserCB failed");
    SDK_SetLastError(rc);
    return 0;
  }
  // Every live stream in one pass; playbacks only lose their player
  // stream (the device stopped answering), and the searches go.
  SDK_StopUserStreams(user, false);
  SDK_StopUserVodSessions(userId, [](VodNode &vod) {
    if (vod.playerPort >= 0) XPlayer_CloseNetStream(static_cast<uint32_t>(vod.playerPort));
    return 0;
  });
  user->vmp.logout = 1;
  vmp::VMP_CloseAlarm(*user);
  vmp::VMP_RemoveLoginHandle(vmp::SDK_LoginHandle(*user));
  return 1;
}

int CalcDynamicPasswdAt(const char *method, const char *key, const char *serial,
                        uint64_t serverTime, int64_t storedAt, int64_t now, char out[64]) {
  if (key == nullptr || serial == nullptr || out == nullptr) return 1;
  char result[64] = {};
  if (method != nullptr && std::strcmp(method, "A") == 0) {
    if (storedAt == 0) return 1;
    uint64_t t = serverTime + static_cast<uint64_t>(now - storedAt);
    t -= t % 30;
    char text[260];
    std::snprintf(text, sizeof text, "%lu:%s:%s", static_cast<unsigned long>(t), key, serial);
    std::snprintf(result, sizeof result, "%s", md5Hex(text).c_str());
  }
  std::memcpy(out, result, 64);
  return 0;
}

int CalcDynamicPasswd(const char *method, const char *key, const char *serial, char out[64]) {
  int64_t now = 0;
  if (VEXTAL_GetSystemUpTime(&now) != 0) return 1;
  const std::string stored = SDK_ServerTime();
  return CalcDynamicPasswdAt(method, key, serial, std::strtoull(stored.c_str(), nullptr, 10),
                             SDK_ServerTimeAt(), now, out);
}

}  // namespace vextal
