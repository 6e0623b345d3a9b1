#pragma once
// The time sources every timer and date reads. Tests swap in a ManualClock
// and move it by hand, so that timers fire at once instead of after a wait.

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual double wallNow() const = 0;
    // Seconds since the machine started, sleep included (CLOCK_BOOTTIME): the
    // time base of every timer and delayed task.
    virtual double uptime() const = 0;
    // True when time moves only when told to (the main loop then sleeps until
    // it is moved instead of for the computed delay).
    virtual bool isManual() const { return false; }

    // The clock in use; the system clock unless a test installed another.
    static std::shared_ptr<Clock> current();
    static void install(std::shared_ptr<Clock> clock);  // nullptr: back to the system clock
    // Told whenever the clock in use changes or is moved; the main loop
    // listens so that it re-reads its due times.
    static void setMovedListener(std::function<void()> listener);
    static void notifyMoved();
    // Blocks the calling thread until the clock in use reads `uptime` (a
    // manual clock: until a test has moved it there). Off the main loop only.
    static void waitUntilUptime(double uptime);
};

class SystemClock : public Clock {
public:
    double wallNow() const override;
    double uptime() const override;
};

// A clock that stands still until moved; both readings move together.
class ManualClock : public Clock {
public:
    explicit ManualClock(double wall = 1.7e9, double uptime = 1000.0);
    double wallNow() const override;
    double uptime() const override;
    bool isManual() const override { return true; }
    void advance(double seconds);
    void setWall(double wall);

private:
    mutable std::mutex mutex_;
    double wall_;
    double uptime_;
};

// Reads CLOCK_BOOTTIME directly (what SystemClock::uptime reports).
double bootTimeSeconds();

}  // namespace platform
