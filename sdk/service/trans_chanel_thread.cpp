#include "sdk/service/trans_chanel_thread.h"

namespace ns_RirIRE {

CNetTransChanelRevThread::~CNetTransChanelRevThread() { Stop(); }

void *CNetTransChanelRevThread::Thread() {
  // The receive loop waits at most 3 s per round; idle the same way so that
  // Stop() behaves alike.
  while (IsRunning()) timeWait(3000);
  return nullptr;
}

}  // namespace ns_RirIRE
