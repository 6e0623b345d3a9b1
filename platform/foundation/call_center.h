#pragma once
// The phone's call watcher and audio session, as the app's shell uses them.
// The desktop has no phone calls and one output: events come only from
// whoever delivers them (tests, or a desktop integration later).

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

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
    void reset();

private:
    mutable std::mutex mutex_;
    std::string category_;
    AudioPortOverride override_ = AudioPortOverride::None;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::function<void(const Value::Dict &)>> observers_;
};

}  // namespace platform
