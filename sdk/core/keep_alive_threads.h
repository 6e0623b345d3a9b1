// The ten device keep-alive threads. Each watches the devices the singleton
// hands it and gives up a device that went silent, rebooted or whose account
// stopped being valid, telling the application through the exception report
// thread so that it logs the device in again.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>

#include "sdk/base/thread.h"

namespace ns_RirIRE {

class CZevAdoice;

// Exception types of a device given up.
constexpr int32_t kExceptionDeviceLost = 0x8000;
constexpr int32_t kExceptionNotValidPeriod = 0x8003;
constexpr int32_t kExceptionNotValidTime = 0x8004;
// Keep-alive result of a device logged out between snapshot and request.
constexpr int32_t kKeepAliveDeviceGone = 101200;

// One device of a pass, copied out of the watched map.
class CKeepAliveDevice {
 public:
  void setDeviceUrl(const std::string &url) { m_strDeviceUrl = url; }
  void setDevHandle(void *handle) { m_lpDevHandle = handle; }
  void *getDevHandle() const { return m_lpDevHandle; }

  std::string m_strDeviceUrl;

 private:
  void *m_lpDevHandle = nullptr;
};

class CKeepAliveThread : public JThread {
 public:
  CKeepAliveThread() = default;
  ~CKeepAliveThread() override;

  // 0 and inserted; -1 (logged) when already watched.
  int addDevice(CZevAdoice *device);
  // 0 and removed; -1 (logged) when not watched.
  int deleteDevice(CZevAdoice *device);
  // 0 (logged) when watched, -1 otherwise.
  int findDevice(CZevAdoice *device);
  int deviceCount();

  // One keep-alive request; 0, the device's code, or kKeepAliveDeviceGone.
  static int keepAlive(CKeepAliveDevice &entry, std::string &statusCode);
  // Renews the device's subscriptions; the event subscription's result.
  static int renewDevice(CKeepAliveDevice &entry);

  // One pass over the watched devices, as the body runs it.
  void runPass();

  // Seconds from the start of one pass to the next, and the consecutive
  // failures after which a device is given up.
  std::atomic<uint32_t> m_udwInterval{15};
  std::atomic<uint32_t> m_udwFailThreshold{3};
  // Called after each device's requests, before its outcome is handled.
  std::function<void(CKeepAliveDevice &)> m_afterRequests;

 protected:
  void *Thread() override;

 private:
  void handleOutcome(CKeepAliveDevice &entry, CZevAdoice *device, int result, int renewResult,
                     const std::string &statusCode);

  std::map<CZevAdoice *, CZevAdoice *> m_mapDevice;
  std::list<CKeepAliveDevice> m_listPass;
  JRWLock m_lock;
};

}  // namespace ns_RirIRE
