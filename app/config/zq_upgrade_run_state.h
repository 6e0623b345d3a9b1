#pragma once
// The upgrade run's own state inside the manager (the status timer, the
// recorders' waits, the one-pass lock).

#include <memory>
#include <mutex>

#include "app/config/zq_upgrade_manager.h"
#include "app/config/zq_upgrade_support.h"
#include "platform/foundation/flag_lock.h"
#include "platform/foundation/timer.h"

struct ZQUpGardeManager::RunState {
  std::mutex timerMutex;
  std::shared_ptr<platform::Timer> upgradeProgressTimer;
  // A pass's ZEZE requests may outlast the 2 s interval: a tick that finds
  // the previous pass still running sends nothing, so that two passes
  // never write one upgrade record at the same time.
  platform::FlagLock passLock;
  // The restore body runs once per run; a caller arriving meanwhile waits.
  std::once_flag restoreOnce;
  ~RunState() {
    if (upgradeProgressTimer) upgradeProgressTimer->invalidate();
  }
};

// Seconds between 1970 and 2001, the epoch of `startUpgradeTime`.
inline constexpr double kZQAbsoluteTimeEpoch = 978307200.0;
// A recorder reports no progress: its upgrade is taken as ended this long
// after it accepted the start.
inline constexpr double kZQRecorderUpgradeWait = 120.0;

// Now in seconds since 1 January 2001 UTC, on the services' clock.
double zqUpgradeAbsoluteNow(ZQUpgradeServices &s);
// After `delay` seconds on the main queue: the recorder's version asked
// afresh, then status 8 for the next tick to end its upgrade.
void zqUpgradeEndRecorderWaitAfter(ZQUpGardeManager &m, const ZQUpGardeManager::Device &device,
                                   double delay);
