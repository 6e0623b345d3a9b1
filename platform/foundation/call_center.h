#pragma once
// The phone's call watcher and audio session, as the app's shell uses them.
// The desktop has no phone calls and one output: events come only from
// whoever delivers them (tests, or a desktop integration later).

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/value.h"

namespace platform {

enum class CallState { Dialing, Incoming, Connected, Disconnected };

class CallCenter {
public:
    using Handler = std::function<void(CallState)>;
    static CallCenter &shared();
    void setCallEventHandler(Handler handler);
    // Runs the handler on the calling thread (the call centre's queue).
    void deliver(CallState state);

private:
    std::mutex mutex_;
    Handler handler_;
};

enum class AudioPortOverride { None, Speaker };

class AudioSession {
public:
    // The route change's dictionary key holding its reason (an integer).
    static constexpr const char *kRouteChangeReasonKey = "OutputDeviceDidChange_Reason";
    static constexpr int64_t kReasonNewDeviceAvailable = 1;
    static constexpr int64_t kReasonOldDeviceUnavailable = 2;

    static AudioSession &shared();
    void setCategory(const std::string &category);  // "playback", ...
    std::string category() const;
    uint64_t addRouteChangeObserver(std::function<void(const Value::Dict &)> observer);
    void removeRouteChangeObserver(uint64_t id);
    // Tells every observer, on the calling thread.
    void postRouteChange(int64_t reason);
    void overrideOutputAudioPort(AudioPortOverride port);
    AudioPortOverride outputAudioPortOverride() const;
    void setActive(bool active);
    bool isActive() const;
    // The ports of the current route's outputs, in the route's order
    // ("Speaker", "Headphones", ...); set by tests or a desktop integration.
    void setCurrentOutputs(std::vector<std::string> ports);
    std::vector<std::string> currentOutputs() const;
    // Interruptions (another app or a call takes the audio): each observer
    // is told the kind (1 began, 0 ended) on the posting thread.
    uint64_t addInterruptionObserver(std::function<void(int64_t type)> observer);
    void removeInterruptionObserver(uint64_t id);
    void postInterruption(int64_t type);
    void reset();

private:
    mutable std::mutex mutex_;
    std::string category_;
    AudioPortOverride override_ = AudioPortOverride::None;
    bool active_ = false;
    std::vector<std::string> outputs_{"Speaker"};
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::function<void(const Value::Dict &)>> observers_;
    std::map<uint64_t, std::function<void(int64_t)>> interruptionObservers_;
};

}  // namespace platform
