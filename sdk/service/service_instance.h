// Process-wide instances of the SDK's service threads: created and started
// on first use, stopped and deleted at clean-up.
#pragma once

#include "sdk/base/log.h"
#include "sdk/base/thread.h"

namespace ns_RirIRE {

template <class T>
class CServiceInstance {
 public:
  // The instance, created and started (joinable) on first use. A thread
  // that cannot start is logged with `startFailText`, deleted and answered
  // with null: a registered instance that never runs would take records
  // that are never delivered, and the next call tries again.
  static T *Get(const char *startFailText) {
    CWriteLockGuard guard(lock());
    if (instance() == nullptr) {
      T *created = new T();
      if (created->Start(true) != 0) {
        SDK_LOG(5, "%s", startFailText);
        delete created;
        return nullptr;
      }
      instance() = created;
    }
    return instance();
  }

  // The instance, made by `make` on first use. `make` returns a started
  // instance or null; null is not kept, so a later call tries again. A
  // server whose body has ended by itself (its wait failed) serves no one:
  // it is stopped, deleted and made afresh here, so the next request that
  // needs it gets a working one.
  template <class Make>
  static T *GetOrMake(Make &&make) {
    CWriteLockGuard guard(lock());
    if (instance() != nullptr && !instance()->IsRunning()) {
      SDK_LOG(4, "A service thread has ended by itself, starting it again");
      instance()->Stop();
      delete instance();
      instance() = nullptr;
    }
    if (instance() == nullptr) instance() = make();
    return instance();
  }

  // The instance if one exists; never creates it.
  static T *Peek() {
    CReadLockGuard guard(lock());
    return instance();
  }

  // Stops and deletes the instance. True when none is left afterwards
  // (JThread::Stop cannot fail, so this is always true).
  static bool Release() {
    CWriteLockGuard guard(lock());
    T *current = instance();
    if (current == nullptr) return true;
    // A thread that sits in a wait of its own (a server on its sockets) is
    // woken first, so that the stop does not wait for that wait to end.
    if constexpr (requires { current->wakeForStop(); }) current->wakeForStop();
    current->Stop();
    delete current;
    instance() = nullptr;
    return true;
  }

 private:
  static JRWLock &lock() {
    static JRWLock l;
    return l;
  }
  static T *&instance() {
    static T *p = nullptr;
    return p;
  }
};

}  // namespace ns_RirIRE
