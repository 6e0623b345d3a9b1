#pragma once
// A lock that is a binary semaphore: the thread that releases it need not be
// the one that took it (the app takes a login lock on one queue and releases
// it in a completion on another), and a release of a free lock does nothing.
// Where a class lock re-enters, use std::recursive_mutex instead.

#include <condition_variable>
#include <mutex>

namespace platform {

class FlagLock {
public:
    void lock();
    bool tryLock();
    // False when the lock stayed taken for `timeoutSeconds`.
    bool lockBefore(double timeoutSeconds);
    void unlock();
    bool isLocked() const;

    // std::lock_guard and std::unique_lock spelling.
    bool try_lock() { return tryLock(); }

private:
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    bool held_ = false;
};

}  // namespace platform
