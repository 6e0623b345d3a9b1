/*
 * Answers each request for a manager with the one a test has set, or with the shared instance
 * while the pointer is null.
 */
#include "app/live/zq_live_talk_manager.h"

#include <atomic>

namespace {
std::atomic<zq_live::ZQVoiceIntercomManager *> gLiveTalkManagerForTests{nullptr};
}

zq_live::ZQVoiceIntercomManager &zqLiveTalkManager() {
  if (auto *manager = gLiveTalkManagerForTests.load()) return *manager;
  return zq_live::ZQVoiceIntercomManager::sharedInstance();
}

void zqSetLiveTalkManagerForTests(zq_live::ZQVoiceIntercomManager *manager) {
  gLiveTalkManagerForTests.store(manager);
}
