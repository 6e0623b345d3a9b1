// Helpers shared by the tests of the receive side (sockets, RTP, the port's
// receive thread): a capture of the player log that keeps each line's
// message text, and loopback sockets on free ports.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "player/base/player_os.h"
#include "player/base/player_types.h"
#include "testsupport/peer_process.h"

namespace net_test {

inline std::mutex g_logMutex;
inline std::vector<std::string> g_logs;

// A log callback keeping each line's text after its "] " prefix.
inline void CaptureLog(u32, u32, u32, const char *, u32, const char *pcText) {
    const char *pcMsg = std::strstr(pcText, "] ");
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logs.emplace_back(pcMsg != nullptr ? pcMsg + 2 : pcText);
}

// Forgets what was captured and captures from now on.
inline void StartLogCapture() {
    JQP_SetLogCallBack(CaptureLog);
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logs.clear();
}

inline void StopLogCapture() { JQP_SetLogCallBack(nullptr); }

// How many captured lines are exactly `strText`.
inline size_t CountLog(const std::string &strText) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    size_t n = 0;
    for (const auto &s : g_logs) {
        n += s == strText ? 1 : 0;
    }
    return n;
}

inline bool HasLog(const std::string &strText) { return CountLog(strText) > 0; }

// A socket of `iType` bound to a free loopback port, which lands in *pusPort.
inline int BoundSocket(int iType, u16 *pusPort) {
    const int s = socket(AF_INET, iType, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr *>(&a), sizeof(a));
    socklen_t n = sizeof(a);
    getsockname(s, reinterpret_cast<sockaddr *>(&a), &n);
    *pusPort = ntohs(a.sin_port);
    return s;
}

}  // namespace net_test
