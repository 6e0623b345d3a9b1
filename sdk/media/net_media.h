// One play or talk session over the media player; its address is the play
// handle kept in the SDK singleton's media registry.
#pragma once

#include "sdk/base/ref_object.h"

namespace ns_RirIRE {

// The session operations (close, RTSP/RTMP session ids, player port) come
// with the media subsystem; only what the registries need is here.
class CNetMedia : public CRefObject {
 public:
  explicit CNetMedia(void *deviceHandle = nullptr) : m_deviceHandle(deviceHandle) {}
  ~CNetMedia() override = default;

  // Login handle of the device the session belongs to; logout uses it to
  // find the sessions of a device.
  void *getDeviceHandle() const { return m_deviceHandle; }

 private:
  void *m_deviceHandle;
};

}  // namespace ns_RirIRE
