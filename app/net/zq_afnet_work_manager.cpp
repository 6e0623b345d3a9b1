/*
 * Holds the session settings and chooses which manager requests go through. current() prefers a
 * manager set by useManager and otherwise falls back to the shared one, which is created on first
 * need.
 */
#include "app/net/zq_afnet_work_manager.h"

#include <atomic>

namespace {
std::atomic<ZQAfnetWorkManager *> injected{nullptr};
}

platform::HttpSessionConfig ZQAfnetWorkManager::configuration(const std::string &caBundle) {
  platform::HttpSessionConfig config;
  config.timeoutSeconds = 15.0;
  config.caBundle = caBundle;
  config.acceptedContentTypes = {"application/json", "text/plain", "text/javascript", "text/json",
                                 "text/html"};
  return config;
}

ZQAfnetWorkManager::ZQAfnetWorkManager(const std::string &caBundle)
    : session_(configuration(caBundle)) {}

ZQAfnetWorkManager::ZQAfnetWorkManager(const platform::HttpSessionConfig &config)
    : session_(config) {}

ZQAfnetWorkManager &ZQAfnetWorkManager::sharedManager() {
  static ZQAfnetWorkManager *shared = new ZQAfnetWorkManager();  // lives for the process
  return *shared;
}

// The pointer is not owned: the caller keeps the manager alive until it sets another or nullptr.
void ZQAfnetWorkManager::useManager(ZQAfnetWorkManager *manager) { injected = manager; }

ZQAfnetWorkManager &ZQAfnetWorkManager::current() {
  // Loaded once, so the null check and the returned reference use the same pointer.
  ZQAfnetWorkManager *m = injected.load();
  return m != nullptr ? *m : sharedManager();
}
