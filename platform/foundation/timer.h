#pragma once
// Timers on the main loop. A repeating timer keeps its beat: once its handler
// has returned it is due at the next beat still ahead, so a clock moved past
// several intervals, or a handler slower than its interval, fires it once
// rather than once for each beat missed. The main loop keeps a scheduled
// timer alive until it is invalidated (or, for a one-shot timer, has fired).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Handler = std::function<void(Timer &)>;
    static std::shared_ptr<Timer> scheduled(double intervalSeconds, bool repeats, Handler handler);

    // Runs the handler now on the calling thread; a one-shot timer is then
    // invalidated, a repeating one keeps its schedule.
    void fire();
    void invalidate();
    bool isValid() const;
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }

private:
    Timer(double interval, bool repeats, Handler handler);
    void schedule(double due);
    void onDue(double due);
    double nextBeat(double due) const;

    const double interval_;
    const bool repeats_;
    Handler handler_;
    mutable std::mutex mutex_;
    bool valid_ = true;
    uint64_t pending_ = 0;
};

}  // namespace platform
