// What the session engine's files (rm_engine.cpp, rm_engine_loop.cpp,
// rm_engine_tasks.cpp) share: the engine's state of each instance, the
// reports gathered under a record's lock and given after it, and the steps
// the threads and the tasks take on a session just connected or ended.
#pragma once

#include <atomic>
#include <ctime>
#include <mutex>
#include <vector>

#include "player/rtsp/rm_engine.h"

namespace rm_engine {

// A server that refused FASTPLAY, by address and port.
struct RefusedServer {
    char szIP[RM_ADDR_LEN];
    u16 usPort;
};

struct Engine {
    RM_REPORT_FN pfnReport = nullptr;
    RM_DATA_FN pfnData = nullptr;
    RM_LOG_FN pfnLog = nullptr;
    std::atomic<u32> bRecvRun{0};
    std::atomic<u32> bMainRun{0};
    void *ghRmRecvThread = nullptr;
    void *ghRmMainThread = nullptr;
    std::mutex mtxSpare;
    u64 ulSpareCursor = 0;
    bool bUp = false;
    std::mutex mtxRefused;
    std::vector<RefusedServer> vRefused;
};

inline Engine &Eng() { return RM_KeptState<Engine>()[RM_CurrentInstance()]; }

inline int SessNo(const tagRtspSessionS *pst) { return static_cast<int>(pst->ulSessionNo); }
inline i64 Now() { return static_cast<i64>(time(nullptr)); }

// Reports of one record are given after its lock is released, so that a
// state callback may act on the client without meeting a held lock.
struct Pending {
    u64 ulSession;
    u32 ulReport;
};

inline void Deliver(const std::vector<Pending> &v) {
    for (const Pending &p : v)
        if (Eng().pfnReport != nullptr) Eng().pfnReport(p.ulSession, p.ulReport);
}

inline bool Streaming(u32 enState) { return enState == 3 || enState == 24 || enState == 26; }

void Close(tagRtspSessionS *pst, std::vector<Pending> &vRep, u32 ulReport);
bool SendFirstRequest(tagRtspSessionS *pst);
void ConnectionMade(tagRtspSessionS *pst);

}  // namespace rm_engine

// The engine's files use these as their own names, as when they were one
// file (rm_request.cpp and rm_session.cpp, with a SessNo of their own, are
// compiled apart from the library's unity batches).
using rm_engine::Close;
using rm_engine::ConnectionMade;
using rm_engine::Deliver;
using rm_engine::Eng;
using rm_engine::Engine;
using rm_engine::Now;
using rm_engine::Pending;
using rm_engine::RefusedServer;
using rm_engine::SendFirstRequest;
using rm_engine::SessNo;
using rm_engine::Streaming;
