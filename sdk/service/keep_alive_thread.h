// The re-subscribe registry and the RTMP keep-alive thread. The device
// keep-alive threads need the device object and the singleton and live with
// them (sdk/core/keep_alive_threads.h).
#pragma once

#include <map>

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

// Keeps the RTMP sessions alive; held by value in the singleton.
class CKeepAliveRTMP : public JThread {
 public:
  ~CKeepAliveRTMP() override;

 protected:
  void *Thread() override;
};

}  // namespace ns_RirIRE
