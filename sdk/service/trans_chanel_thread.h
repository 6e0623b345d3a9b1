// Transparent (serial pass-through) channels and the thread that receives
// their datagrams.
#pragma once

#include "sdk/base/thread.h"

namespace ns_RirIRE {

// One transparent channel of a device. Held in the singleton's
// transparent-channel registry; the receiver hands each datagram for it to
// the channel's callback together with the device's login handle.
class CNetTransChanel {
 public:
  explicit CNetTransChanel(void *deviceHandle = nullptr) : m_deviceHandle(deviceHandle) {}
  virtual ~CNetTransChanel() = default;

  void *getDeviceHandle() const { return m_deviceHandle; }

 private:
  void *m_deviceHandle;
};

// Receives the transparent-channel datagrams. The socket loop is added with
// the channel operations; until then the body only idles until stopped.
class CNetTransChanelRevThread : public JThread {
 public:
  ~CNetTransChanelRevThread() override;

 protected:
  void *Thread() override;
};

}  // namespace ns_RirIRE
