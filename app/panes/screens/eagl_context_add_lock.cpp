#include "app/panes/screens/eagl_context_add_lock.h"

std::mutex &EAGLContext::sharedLock() {
  static std::mutex *lock = new std::mutex;  // outlives every view, never destroyed
  return *lock;
}
