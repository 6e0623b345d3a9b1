/*
 * Counts wrong tries and refuses further ones while a lock-out runs. A caller asks admit first,
 * judges the secret itself, reports recordMatch or recordMismatch, then reads message. The count
 * and start time live in the storage; wait_ is only the last computed wait, so message is as fresh
 * as the latest tick, admit or record call.
 */
#include "app/settings/zq_app_lock_rule.h"

#include <cmath>
#include <optional>

#include "app/foundation/zq_app_storage.h"
#include "platform/foundation/clock.h"

ZQAppLockRule::ZQAppLockRule(ZQAppStorage &storage) : storage_(storage) {}

int64_t ZQAppLockRule::nowSeconds() {
  return static_cast<int64_t>(std::floor(platform::Clock::current()->wallNow()));
}

void ZQAppLockRule::tick() {
  std::optional<int64_t> failed = storage_.readPasswdInpurEeeorWithcodeTime();
  if (!failed) {
    wait_ = -1;
    return;
  }
  // With d at 0 or more one second comes off: 29 s after the fifth miss d is 1 and the wait 0,
  // which lockedOut lets through.
  const int64_t d = *failed + kLockSeconds - nowSeconds();
  wait_ = d >= 0 ? d - 1 : d;
}

bool ZQAppLockRule::lockedOut() {
  tick();
  return wait_ > 0;
}

bool ZQAppLockRule::admit() {
  if (lockedOut()) return false;
  // The count stays at 5 during the lock-out; the first try after it clears it here, not tick.
  if (storage_.readPasswdInpurEeeorWithNumber() == kTries) {
    storage_.removePasswdInpurEeeorWithNumber();
    storage_.removePasswdInpurEeeorWithcodeTime();
  }
  return true;
}

void ZQAppLockRule::recordMatch() {
  storage_.removePasswdInpurEeeorWithNumber();
  storage_.removePasswdInpurEeeorWithcodeTime();
  wait_ = -1;
}

void ZQAppLockRule::recordMismatch() {
  const int32_t count = storage_.readPasswdInpurEeeorWithNumber();
  // The count read here lacks this miss: 4 > 3 means the fifth.
  if (count > kTries - 2) {
    wait_ = kLockSeconds;
    storage_.savePasswdInpurEeeorWithcodeTime(nowSeconds());
  }
  storage_.savePasswdInpurEeeorWithNumber(count + 1);
}

ZQAppLockRule::Message ZQAppLockRule::message() const {
  const int32_t count = storage_.readPasswdInpurEeeorWithNumber();
  if (count > kTries - 1) return {kLockedOutKey, wait_};
  return {kTriesLeftKey, kTries - count};
}

std::string ZQAppLockRule::format(const std::string &text, int64_t value) {
  std::string out;
  const std::string number = std::to_string(value);
  for (char c : text) {
    if (c == '%')
      out += number;
    else
      out += c;
  }
  return out;
}
