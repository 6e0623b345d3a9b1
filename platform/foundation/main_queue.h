#pragma once
// The main queue: tasks and delayed tasks run one at a time, in order, by
// whichever thread pumps the main loop - the loop thread of a program
// (run() or startThread()) or a test waiting in runUntil(). Delays count on
// Clock::current()'s uptime, so a test moves a ManualClock instead of waiting.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/foundation/task_queue.h"

namespace platform {

class ManualClock;

class MainQueue : public TaskQueue {
public:
    // Queues the task; it never runs inside this call, even on the main thread.
    void async(Task task) override;
    // Runs the task on the main loop once `delaySeconds` of uptime have passed.
    void after(double delaySeconds, Task task);
    // The same at an absolute uptime; the id cancels it.
    uint64_t scheduleAt(double uptime, Task task);
    void cancel(uint64_t id);
    // Runs the task on the main loop and returns once it has run (at once on
    // the thread pumping the loop). A task the queue drops, the program
    // ending, lets the caller go on.
    void syncAndWait(Task task);

    // Pumps the main loop on the calling thread (or, while the loop thread
    // runs, waits beside it) until the predicate holds or `timeoutSeconds` of
    // real time have passed; answers the predicate's last value. Re-entrant
    // from a task on the main loop.
    bool runUntil(const std::function<bool()> &predicate, double timeoutSeconds);
    // Runs every task that is due now, then returns.
    void drain();
    // Moves a manual clock on by `seconds` from one due task to the next,
    // running each at its own due time: timers fire in the order of their
    // due times, and a task that reads the clock sees the time it was due at
    // (moving the clock in one step runs them all at the end time).
    void advanceClock(ManualClock &clock, double seconds);

    // Runs the main loop on the calling thread until stop().
    void run();
    // Runs the main loop on a thread of its own (for programs and tests that
    // have no loop of their own); stopThread() ends it.
    void startThread();
    void stopThread();
    void stop();

    // True on the thread that is pumping the main loop right now, and always
    // on the driver's thread once one is set.
    bool isMainThread() const;
    size_t pendingCount() const;

    // A program whose main thread runs an event loop of its own (Qt's) drives
    // the queue from it: `wake` is called, from any thread and off the
    // queue's lock, whenever a task is added or the clock moves; the driver
    // then calls drain() on `owner` and arms a timer for nextDueIn().
    // An empty `wake` removes the driver.
    void setDriver(std::thread::id owner, std::function<void()> wake);
    // Seconds until the earliest task is due: 0 when one is ready now, a
    // negative number when there is none.
    double nextDueIn() const;

private:
    friend std::shared_ptr<MainQueue> mainQueue();
    MainQueue();

    struct Delayed {
        uint64_t id;
        Task task;
    };
    struct Ready {
        uint64_t id;  // 0: not cancellable
        Task task;
    };
    // Runs one due task with the lock held on entry and exit; false when none.
    bool runOne(std::unique_lock<std::mutex> &lock);
    void moveDue();
    // Sleeps until work may be due, at most until `limit`.
    void waitForWork(std::unique_lock<std::mutex> &lock,
                     std::chrono::steady_clock::time_point limit);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Ready> ready_;
    std::map<std::pair<double, uint64_t>, Delayed> delayed_;
    std::map<uint64_t, std::pair<double, uint64_t>> delayedById_;
    uint64_t nextId_ = 1;
    std::thread::id pumper_;
    bool stopRequested_ = false;
    std::thread loopThread_;
    std::thread::id driverThread_;
    std::shared_ptr<const std::function<void()>> wake_;
    void wakeDriver();
};

// The process's one main queue.
std::shared_ptr<MainQueue> mainQueue();

}  // namespace platform
