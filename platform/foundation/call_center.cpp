/*
 * Keeps the call handler and the audio session's state in two process-wide objects, each guarded
 * by its own mutex. Setters and getters copy or move values under the lock. Events take another
 * path: the callbacks are copied under the lock and run after it is released, on the thread that
 * posts them.
 */
#include "platform/foundation/call_center.h"

#include <vector>

namespace platform {

CallCenter &CallCenter::shared() {
    // Allocated once and never deleted, so the object stays usable while other statics are
    // destroyed at exit.
    static CallCenter *c = new CallCenter();
    return *c;
}

void CallCenter::setCallEventHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

void CallCenter::deliver(CallState state) {
    Handler h;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // std::mutex is not recursive: a handler that calls setCallEventHandler would deadlock if
        // it ran under the lock. The price is that a handler replaced during a delivery may still
        // get that event.
        h = handler_;
    }
    if (h) h(state);
}

AudioSession &AudioSession::shared() {
    static AudioSession *s = new AudioSession();
    return *s;
}

void AudioSession::setCategory(const std::string &category) {
    std::lock_guard<std::mutex> lock(mutex_);
    category_ = category;
}

std::string AudioSession::category() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return category_;
}

uint64_t AudioSession::addRouteChangeObserver(std::function<void(const Value::Dict &)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Both kinds of observer draw from this counter, so an id is never valid in both maps, and
    // removing it from the wrong one does nothing. Ids start at 1.
    const uint64_t id = nextId_++;
    observers_[id] = std::move(observer);
    return id;
}

void AudioSession::removeRouteChangeObserver(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    observers_.erase(id);
}

void AudioSession::postRouteChange(int64_t reason) {
    std::vector<std::function<void(const Value::Dict &)>> list;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The map is ordered by id, so observers are told in the order they were added. One
        // removed after this copy may still be called once.
        for (auto &[id, o] : observers_) list.push_back(o);
    }
    Value::Dict info;
    info[kRouteChangeReasonKey] = Value(reason);
    for (auto &o : list) o(info);
}

void AudioSession::overrideOutputAudioPort(AudioPortOverride port) {
    std::lock_guard<std::mutex> lock(mutex_);
    override_ = port;
}

AudioPortOverride AudioSession::outputAudioPortOverride() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return override_;
}

void AudioSession::setActive(bool active) {
    std::lock_guard<std::mutex> lock(mutex_);
    active_ = active;
}

bool AudioSession::isActive() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return active_;
}

void AudioSession::setCurrentOutputs(std::vector<std::string> ports) {
    std::lock_guard<std::mutex> lock(mutex_);
    outputs_ = std::move(ports);
}

std::vector<std::string> AudioSession::currentOutputs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return outputs_;
}

uint64_t AudioSession::addInterruptionObserver(std::function<void(int64_t)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t id = nextId_++;
    interruptionObservers_[id] = std::move(observer);
    return id;
}

void AudioSession::removeInterruptionObserver(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    interruptionObservers_.erase(id);
}

void AudioSession::postInterruption(int64_t type) {
    std::vector<std::function<void(int64_t)>> list;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied for the same reason as in postRouteChange: an observer may add or remove
        // observers while it is being told.
        for (auto &[id, o] : interruptionObservers_) list.push_back(o);
    }
    for (auto &o : list) o(type);
}

// Restores the initial state except nextId_, which keeps counting, so an id handed out before the
// reset cannot remove an observer added after it.
void AudioSession::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    category_.clear();
    override_ = AudioPortOverride::None;
    active_ = false;
    outputs_ = {"Speaker"};
    observers_.clear();
    interruptionObservers_.clear();
}

}  // namespace platform
