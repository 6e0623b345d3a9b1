/*
 * Supplies the wall time and uptime readings, and lets a test replace their source while the
 * program runs. One mutex guards both the installed clock and the listener, and the listener is
 * called only after that mutex is released.
 */
#include "platform/foundation/clock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace platform {

namespace {
std::mutex &clockMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<Clock> &installed() {
    static std::shared_ptr<Clock> c;
    return c;
}
std::function<void()> &movedListener() {
    static std::function<void()> l;
    return l;
}
}  // namespace

double bootTimeSeconds() {
    // Whole seconds and nanoseconds are joined: 5 s and 250000000 ns give 5.25.
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double SystemClock::wallNow() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::uptime() const { return bootTimeSeconds(); }

std::shared_ptr<Clock> Clock::current() {
    static const std::shared_ptr<Clock> system = std::make_shared<SystemClock>();
    std::lock_guard<std::mutex> lock(clockMutex());
    // Returns shared ownership, so a caller's clock stays alive even if another is installed
    // meanwhile.
    return installed() ? installed() : system;
}

void Clock::install(std::shared_ptr<Clock> clock) {
    {
        std::lock_guard<std::mutex> lock(clockMutex());
        installed() = std::move(clock);
    }
    // Outside the lock, because a listener that calls current() takes the same mutex.
    notifyMoved();
}

void Clock::setMovedListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(clockMutex());
    movedListener() = std::move(listener);
}

void Clock::waitUntilUptime(double uptime) {
    for (;;) {
        // Fetched anew each round, so a clock installed during the wait is followed. The sleep is
        // real time even for a manual clock, hence the short 1 ms poll there.
        const auto clock = current();
        if (clock->uptime() >= uptime) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(clock->isManual() ? 1 : 10));
    }
}

void Clock::notifyMoved() {
    std::function<void()> l;
    {
        std::lock_guard<std::mutex> lock(clockMutex());
        l = movedListener();
    }
    if (l) l();
}

ManualClock::ManualClock(double wall, double uptime) : wall_(wall), uptime_(uptime) {}

double ManualClock::wallNow() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return wall_;
}

double ManualClock::uptime() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return uptime_;
}

void ManualClock::advance(double seconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wall_ += seconds;
        uptime_ += seconds;
    }
    // mutex_ is released first, so the listener can read this clock's uptime.
    Clock::notifyMoved();
}

// Moves the date alone; uptime_ stays, so waits based on uptime are not affected.
void ManualClock::setWall(double wall) {
    std::lock_guard<std::mutex> lock(mutex_);
    wall_ = wall;
}

}  // namespace platform
