#include "sdk/zeze/zeze_unserved.h"

#include "sdk/base/thread.h"

namespace ns_RirIRE {
namespace {

JRWLock &hookLock() {
  static JRWLock lock;
  return lock;
}
ZezeUnservedHook g_hook = nullptr;
void *g_ctx = nullptr;

}  // namespace

int zezeUnserved(int opId, std::initializer_list<const void *> args) {
  ZezeUnservedHook hook;
  void *ctx;
  {
    CReadLockGuard guard(hookLock());
    hook = g_hook;
    ctx = g_ctx;
  }
  return hook ? hook(opId, args, ctx) : kZezeNotSupported;
}

ZezeUnservedHook setZezeUnservedHook(ZezeUnservedHook hook, void *ctx) {
  CWriteLockGuard guard(hookLock());
  ZezeUnservedHook old = g_hook;
  g_hook = hook;
  g_ctx = ctx;
  return old;
}

}  // namespace ns_RirIRE
