// The threads that keep a set of logged-in devices: keep-alive and
// re-subscription; and the RTMP keep-alive and dynamic-password threads.
#pragma once

#include <map>
#include <vector>

#include "sdk/base/thread.h"

namespace ns_RirIRE {

class CZevAdoice;

// A thread that works on a list of devices. The list does not own or
// reference the devices: logout removes a device before it is released.
class CDeviceListThread : public JThread {
 public:
  // 0 when the thread holds the device, -1 otherwise.
  int findDevice(CZevAdoice *device);
  // Appends the device; 0.
  int addDevice(CZevAdoice *device);
  // 0 when the device was held and is now removed, -1 when it was not held.
  int removeDevice(CZevAdoice *device);
  int deviceCount();

 protected:
  // A copy of the list, for the thread body to walk without the lock.
  std::vector<CZevAdoice *> snapshot();

 private:
  JRWLock m_listLock;
  std::vector<CZevAdoice *> m_devices;
};

// One of the ten keep-alive threads the singleton spreads devices over.
// The periodic keep-alive requests are added with the device operations.
class CKeepAliveThread : public CDeviceListThread {
 public:
  ~CKeepAliveThread() override;

 protected:
  void *Thread() override;
};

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

// Refreshes the dynamic passwords of cloud devices.
class CDynamicPwThread : public JThread {
 public:
  ~CDynamicPwThread() override;
  static CDynamicPwThread *GetInstance();
  static bool ReleaseInstance();

 protected:
  void *Thread() override;
};

}  // namespace ns_RirIRE
