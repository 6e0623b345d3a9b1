/*
 * Implements a waitable flag: held_ is read and written only under mutex_, the lock calls wait on
 * freed_ or give up, and unlock() wakes one waiter.
 */
#include "platform/foundation/flag_lock.h"

#include <chrono>

namespace platform {

void FlagLock::lock() {
    std::unique_lock<std::mutex> l(mutex_);
    // The predicate is checked again after each wake, since another thread may take the flag
    // first.
    freed_.wait(l, [this] { return !held_; });
    held_ = true;
}

bool FlagLock::tryLock() {
    std::lock_guard<std::mutex> l(mutex_);
    if (held_) return false;
    held_ = true;
    return true;
}

bool FlagLock::lockBefore(double timeoutSeconds) {
    std::unique_lock<std::mutex> l(mutex_);
    if (!freed_.wait_for(l, std::chrono::duration<double>(timeoutSeconds),
                         [this] { return !held_; }))
        return false;
    held_ = true;
    return true;
}

void FlagLock::unlock() {
    std::lock_guard<std::mutex> l(mutex_);
    if (!held_) return;
    held_ = false;
    freed_.notify_one();
}

bool FlagLock::isLocked() const {
    std::lock_guard<std::mutex> l(mutex_);
    return held_;
}

}  // namespace platform
