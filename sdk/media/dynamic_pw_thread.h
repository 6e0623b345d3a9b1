// The dynamic-password thread: keeps the logins of devices whose password
// is derived from the cloud server's time usable, by moving the SDK's copy
// of that time forward, having each such device recompute its password and
// handing the password to the device's open media sessions. It needs the
// media sessions, so it sits with them rather than with the other service
// threads.
#pragma once

#include <cstdint>

#include "sdk/base/thread.h"

namespace ns_RirIRE {

class CDynamicPwThread : public JThread {
 public:
  ~CDynamicPwThread() override;
  // Created and started on first use; null when it cannot start.
  static CDynamicPwThread *GetInstance();
  static bool ReleaseInstance();

  void calcDevicePasswds();
  void updateMediaPasswds();
  void syncCloudTime();
  // Moves the cloud time text forward by the run time since the last
  // advance; 0, or -1 when the text is empty.
  int advanceCloudTime();
  void calcElapsedSeconds();

  int64_t m_llElapsedSeconds = 0;

 protected:
  void *Thread() override;
};

// Released by TALVEX_Cleanup; nothing in this SDK creates it, so the
// release finds no instance.
class CTMSSocketKeepAliveThread : public JThread {
 public:
  ~CTMSSocketKeepAliveThread() override;
  static bool ReleaseInstance();

 protected:
  void *Thread() override;
};

}  // namespace ns_RirIRE
