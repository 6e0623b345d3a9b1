// The re-subscribe registry and the RTMP keep-alive thread. The device
// keep-alive threads need the device object and the singleton and live with
// them (sdk/core/keep_alive_threads.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "sdk/base/thread.h"

namespace ns_RirIRE {

class CZevAdoice;

// The registry of devices whose event subscription is active. Holds plain
// pointers: it takes no reference and never calls a device, so a device
// leaves it (logout) before it is destroyed. Subscriptions are renewed by the
// keep-alive threads; this thread only idles until it is stopped.
class CReSubScribeThread : public JThread {
 public:
  ~CReSubScribeThread() override;
  static CReSubScribeThread *GetInstance();
  static bool ReleaseInstance();

  // 0 and the device added; -1 (logged) when it is already held.
  int addDevice(CZevAdoice *device);
  // 0 and the device removed; -1 (logged) when it is not held.
  int deleteDevice(CZevAdoice *device);
  // 0 (logged) when the device is held, -1 otherwise.
  int findDevice(CZevAdoice *device);
  int deviceCount();

 protected:
  void *Thread() override;

 private:
  JRWLock m_registryLock;
  std::map<CZevAdoice *, CZevAdoice *> m_registry;
};

// The cloud SDK's pull-stream keep-alive call (SKYHAVEN_KeepAlivePullStream):
// nonzero on success, with the next delay in seconds written.
using RtmpKeepAliveCall = int (*)(void *cloudHandle, char *clientId, uint32_t *nextDelay);
// Installs the call (null: the built-in one, which fails every call without
// writing a delay) and returns the one in use before.
RtmpKeepAliveCall SetRtmpKeepAliveCall(RtmpKeepAliveCall call);

// Keeps the cloud's relayed pull streams alive; held by value in the
// singleton. Every logged-in cloud account is renewed at the delay its own
// last answer asked for.
class CKeepAliveRTMP : public JThread {
 public:
  // Calls `visit` with every logged-in cloud account's handle and the
  // client ID, while holding the lock that guards the account list.
  using Visitor = std::function<void(void *cloudHandle, const std::string &clientId)>;
  using LoginSource = std::function<void(const Visitor &visit)>;

  ~CKeepAliveRTMP() override;
  // Set once, before the thread starts.
  void setLoginSource(LoginSource source) { m_source = std::move(source); }
  // A cloud account was logged in: a thread that had none to look after
  // sleeps until this (at most a minute) and calls for the new one at once.
  void accountAdded() { wake(); }
  // One check at wall-clock time `now` (seconds): each account whose delay
  // has passed since its last call is called now. The thread runs this
  // once a second while there are accounts; tests call it directly while
  // the thread is stopped.
  void checkOnce(double now);

 protected:
  void *Thread() override;

 private:
  struct Account {
    double mark = 0;
    int64_t delay = 0;
  };
  LoginSource m_source;
  std::map<void *, Account> m_accounts;  // the body's own
};

}  // namespace ns_RirIRE
