/*
 * Keeps one global, non-owning pointer to the settings store; null selects the shared instance, so
 * an installed store must outlive its use.
 */
#include "app/cloud/zq_account_storage.h"

#include <atomic>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"

namespace {
std::atomic<ZQAppStorage *> g_storage{nullptr};
}

ZQAppStorage &zqAccountStorage() {
  ZQAppStorage *s = g_storage.load();
  return s ? *s : ZQAppStorage::sharedInstance();
}

void zqAccountUseStorage(ZQAppStorage *storage) {
  g_storage.store(storage);
  ZQPublicUtil::useStorage(storage);
}
