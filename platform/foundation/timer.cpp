#include "platform/foundation/timer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace platform {

namespace {
// A repeating timer never fires more often than this, so a zero interval
// cannot spin the main loop.
constexpr double kMinInterval = 0.0001;
}  // namespace

Timer::Timer(double interval, bool repeats, Handler handler)
    : interval_(std::max(interval, repeats ? kMinInterval : 0.0)),
      repeats_(repeats),
      handler_(std::move(handler)) {}

std::shared_ptr<Timer> Timer::scheduled(double intervalSeconds, bool repeats, Handler handler) {
    std::shared_ptr<Timer> t(new Timer(intervalSeconds, repeats, std::move(handler)));
    t->schedule(Clock::current()->uptime() + t->interval_);
    return t;
}

void Timer::schedule(double due) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!valid_) return;
    pending_ = mainQueue()->scheduleAt(due, [self = shared_from_this(), due] { self->onDue(due); });
}

void Timer::onDue(double due) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!valid_) return;
        pending_ = 0;
        if (!repeats_) valid_ = false;
    }
    handler_(*this);
    if (repeats_) schedule(nextBeat(due));
}

// The first beat after the handler has run, so beats missed while the
// machine slept (uptime counts the sleep) or while the handler ran long are
// skipped rather than fired back to back, which would hold the main loop.
// A beat the handler ended on, to within rounding, has come.
double Timer::nextBeat(double due) const {
    const double now = Clock::current()->uptime();
    const double missed = std::floor((now - due) / interval_ + 1e-6);
    return due + interval_ * std::max(1.0, missed + 1.0);
}

void Timer::fire() {
    if (!isValid()) return;
    handler_(*this);
    if (!repeats_) invalidate();
}

void Timer::invalidate() {
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        valid_ = false;
        id = pending_;
        pending_ = 0;
    }
    if (id) mainQueue()->cancel(id);
}

bool Timer::isValid() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return valid_;
}

}  // namespace platform
