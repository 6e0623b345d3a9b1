/*
 * Keeps tasks in two stores under one mutex: a queue of those ready to run and a map of delayed
 * ones ordered by due uptime. The thread that holds the pumper role moves due tasks to the end of
 * the queue and runs them one at a time with the mutex released. run(), runUntil() and drain()
 * take that role; a thread that finds it taken waits or returns. async() and scheduleAt() signal
 * the condition variable under the mutex, then call the driver's wake function outside it.
 */
#include "platform/foundation/main_queue.h"

#include <algorithm>
#include <future>

#include "platform/foundation/clock.h"

namespace platform {

namespace {
using Steady = std::chrono::steady_clock;
// A predicate may turn true through work done off the main loop (another
// thread setting a flag), so a waiting runUntil looks again this often.
constexpr auto kRecheck = std::chrono::milliseconds(5);
}  // namespace

std::shared_ptr<MainQueue> mainQueue() {
    // Never destroyed: tasks and the loop thread may outlive static teardown.
    static MainQueue *const queue = new MainQueue;
    static const std::shared_ptr<MainQueue> shared(queue, [](MainQueue *) {});
    return shared;
}

MainQueue::MainQueue() {
    // Capturing this needs no unregistering, since the queue is never destroyed. The notice is
    // sent under the mutex so that it cannot fall between a waiter's look at the clock and its
    // sleep.
    Clock::setMovedListener([this] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            changed_.notify_all();
        }
        wakeDriver();
    });
}

void MainQueue::wakeDriver() {
    std::shared_ptr<const std::function<void()>> wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The copied pointer keeps the function alive if setDriver replaces it meanwhile, and
        // calling it off the lock lets it use the queue.
        wake = wake_;
    }
    if (wake) (*wake)();
}

void MainQueue::setDriver(std::thread::id owner, std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (wake) {
        driverThread_ = owner;
        wake_ = std::make_shared<const std::function<void()>>(std::move(wake));
    } else {
        driverThread_ = std::thread::id();
        wake_.reset();
    }
}

double MainQueue::nextDueIn() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_.empty()) return 0;
    if (delayed_.empty()) return -1;
    // An overdue task counts as 0, which keeps it apart from the negative answer for no task.
    return std::max(0.0, delayed_.begin()->first.first - Clock::current()->uptime());
}

void MainQueue::async(Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready_.push_back({0, std::move(task)});
        changed_.notify_all();
    }
    wakeDriver();
}

void MainQueue::syncAndWait(Task task) {
    // Waiting here would block the very thread that has to run the task.
    if (isMainThread()) {
        task();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    async([done, task = std::move(task)] {
        task();
        done->set_value();
    });
    try {
        ran.get();
    } catch (const std::future_error &) {
    }
}

void MainQueue::after(double delaySeconds, Task task) {
    scheduleAt(Clock::current()->uptime() + std::max(0.0, delaySeconds), std::move(task));
}

uint64_t MainQueue::scheduleAt(double uptime, Task task) {
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = nextId_++;
        // The id breaks ties: tasks due at the same uptime run in the order they were scheduled.
        // Both maps must change together, since cancel() and moveDue() go from one to the other.
        auto key = std::make_pair(uptime, id);
        delayed_.emplace(key, Delayed{id, std::move(task)});
        delayedById_.emplace(id, key);
        changed_.notify_all();
    }
    wakeDriver();
    return id;
}

// A scheduled task that is running or has run is in neither store, so cancelling it does nothing;
// the call does not wait for it to end.
void MainQueue::cancel(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = delayedById_.find(id);
    if (it != delayedById_.end()) {
        delayed_.erase(it->second);
        delayedById_.erase(it);
        return;
    }
    // Already due and waiting its turn.
    auto r =
        std::find_if(ready_.begin(), ready_.end(), [id](const Ready &e) { return e.id == id; });
    if (r != ready_.end()) ready_.erase(r);
}

// Needs the mutex held. Due tasks go behind those already ready: at uptime 10, tasks due at 9 and
// 10 move over in that order and one due at 11 stays.
void MainQueue::moveDue() {
    if (delayed_.empty()) return;
    double now = Clock::current()->uptime();
    while (!delayed_.empty() && delayed_.begin()->first.first <= now) {
        auto node = delayed_.extract(delayed_.begin());
        delayedById_.erase(node.mapped().id);
        ready_.push_back({node.mapped().id, std::move(node.mapped().task)});
    }
}

bool MainQueue::runOne(std::unique_lock<std::mutex> &lock) {
    moveDue();
    if (ready_.empty()) return false;
    Task task = std::move(ready_.front().task);
    // Taken off the queue before the lock is released, so a nested runUntil() inside the task
    // cannot run it twice.
    ready_.pop_front();
    lock.unlock();
    task();
    task = nullptr;  // captured state dies off the lock too
    lock.lock();
    changed_.notify_all();
    return true;
}

void MainQueue::waitForWork(std::unique_lock<std::mutex> &lock, Steady::time_point limit) {
    if (!ready_.empty()) return;
    auto clock = Clock::current();
    // A manual clock gives no real time to sleep for; its moved listener wakes the wait instead.
    if (!delayed_.empty() && !clock->isManual()) {
        double dueIn = delayed_.begin()->first.first - clock->uptime();
        if (dueIn <= 0) return;
        auto due = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                       std::chrono::duration<double>(dueIn));
        limit = std::min(limit, due);
    }
    changed_.wait_until(lock, limit);
}

bool MainQueue::runUntil(const std::function<bool()> &predicate, double timeoutSeconds) {
    const auto deadline =
        Steady::now() + std::chrono::duration_cast<Steady::duration>(
                            std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
    const auto self = std::this_thread::get_id();
    for (;;) {
        // Called off the lock, so the predicate may use the queue. With a timeout of 0 it is asked
        // once and no task runs.
        if (predicate()) return true;
        auto now = Steady::now();
        if (now >= deadline) return false;
        std::unique_lock<std::mutex> lock(mutex_);
        if (pumper_ == std::thread::id() || pumper_ == self) {
            // In a nested call this is the thread itself, so the outer pump keeps its role
            // afterwards; in an outermost call it is empty and others may take over.
            auto previous = pumper_;
            pumper_ = self;
            if (!runOne(lock)) waitForWork(lock, std::min(deadline, now + kRecheck));
            pumper_ = previous;
            changed_.notify_all();
        } else {
            changed_.wait_until(lock, std::min(deadline, now + kRecheck));
        }
    }
}

void MainQueue::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto self = std::this_thread::get_id();
    if (pumper_ != std::thread::id() && pumper_ != self) return;
    auto previous = pumper_;
    pumper_ = self;
    while (runOne(lock)) {
    }
    pumper_ = previous;
    changed_.notify_all();
}

void MainQueue::advanceClock(ManualClock &clock, double seconds) {
    double left = std::max(0.0, seconds);
    drain();
    // Bounded so that a task rescheduling itself at once cannot hold the
    // caller forever. A task another thread posts while the clock moves is
    // run before the next step: jumping the rest of the way then would fire
    // a repeating task once where it was due several times.
    for (int step = 0; step < 1000000; ++step) {
        const double next = nextDueIn();
        if (next < 0 || next > left) break;
        if (next == 0) {
            drain();
            continue;
        }
        // With 3 seconds to go and a task repeating every second, the clock stops at 1, 2 and 3,
        // and the remainder is 0.
        clock.advance(next);
        left -= next;
        drain();
    }
    clock.advance(left);
    drain();
}

void MainQueue::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto self = std::this_thread::get_id();
    while (!stopRequested_) {
        if (pumper_ != std::thread::id() && pumper_ != self) {
            changed_.wait(lock);  // a test is pumping; take over when it is done
            continue;
        }
        pumper_ = self;
        if (!runOne(lock)) waitForWork(lock, Steady::now() + std::chrono::hours(1));
    }
    if (pumper_ == self) pumper_ = std::thread::id();
    // Cleared so that the loop can be run again; tasks still queued stay for the next pump.
    stopRequested_ = false;
    changed_.notify_all();
}

void MainQueue::startThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (loopThread_.joinable()) return;
    loopThread_ = std::thread([this] { run(); });
}

void MainQueue::stopThread() {
    std::thread t;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!loopThread_.joinable()) return;
        stopRequested_ = true;
        changed_.notify_all();
        // Moving the handle out allows a new startThread(), and the join has to be off the lock
        // because run() needs it to finish.
        t = std::move(loopThread_);
    }
    t.join();
}

void MainQueue::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = true;
    changed_.notify_all();
}

bool MainQueue::isMainThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto self = std::this_thread::get_id();
    return pumper_ == self || (wake_ && driverThread_ == self);
}

size_t MainQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_.size() + delayed_.size();
}

}  // namespace platform
