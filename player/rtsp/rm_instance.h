// The RTSP client runs as separate instances, each with its own session
// table, message ring, request counter, keymgmt key, callbacks, log,
// threads and profile, so that two SDKs can stream at once without meeting.
// A thread works on one instance at a time: the engine's own threads on the
// one that made them, any other thread on the one its innermost
// RmInstanceScope names, the player's when there is none.
#pragma once

#include "player/base/player_types.h"

constexpr u32 RM_INSTANCE_PLAYER = 0;
constexpr u32 RM_INSTANCE_COUNT = 2;

u32 RM_CurrentInstance();

// Selects the instance for the calling thread until the scope ends.
class RmInstanceScope {
public:
    explicit RmInstanceScope(u32 ulInstance);
    ~RmInstanceScope();
    RmInstanceScope(const RmInstanceScope &) = delete;
    RmInstanceScope &operator=(const RmInstanceScope &) = delete;

private:
    u32 ulPrevious;
};

// One kind of per-instance state, made on first use and never destroyed: an
// instance's threads may still run while the process exits (a caller that
// never cleans up), and must not find their state torn down under them.
template <typename T>
T *RM_KeptState() {
    static T *const pState = new T[RM_INSTANCE_COUNT];
    return pState;
}
