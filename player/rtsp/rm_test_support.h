// Helpers shared by the RTSP client's tests: a log collector, socket pairs
// and the GStreamer RTSP peer.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "player/rtsp/rm_core.h"
#include "testsupport/peer_process.h"

namespace rmtest {

inline std::mutex &LogMutex() {
    static std::mutex m;
    return m;
}
inline std::vector<std::string> &LogLines() {
    static std::vector<std::string> v;
    return v;
}

inline void CollectLog(u32 ulLevel, const char *, u32, const char *pcFormat, ...) {
    char sz[4096];
    va_list ap;
    va_start(ap, pcFormat);
    vsnprintf(sz, sizeof(sz), pcFormat, ap);
    va_end(ap);
    std::lock_guard<std::mutex> lock(LogMutex());
    LogLines().push_back(std::to_string(ulLevel) + " " + sz);
}

inline void ClearLog() {
    std::lock_guard<std::mutex> lock(LogMutex());
    LogLines().clear();
}

inline int CountLog(const std::string &strPart) {
    std::lock_guard<std::mutex> lock(LogMutex());
    int n = 0;
    for (const auto &s : LogLines())
        if (s.find(strPart) != std::string::npos) ++n;
    return n;
}

inline std::string AllLog() {
    std::lock_guard<std::mutex> lock(LogMutex());
    std::string s;
    for (const auto &l : LogLines()) s += l + "\n";
    return s;
}

// A connected stream pair; [0] is the client's side (non-blocking).
struct SockPair {
    int fd[2] = {-1, -1};
    SockPair() {
        socketpair(AF_UNIX, SOCK_STREAM, 0, fd);
        fcntl(fd[0], F_SETFL, fcntl(fd[0], F_GETFL, 0) | O_NONBLOCK);
    }
    ~SockPair() {
        for (int f : fd)
            if (f >= 0) close(f);
    }
    std::string ReadPeer() {
        std::string s;
        char b[4096];
        fcntl(fd[1], F_SETFL, fcntl(fd[1], F_GETFL, 0) | O_NONBLOCK);
        for (;;) {
            ssize_t n = read(fd[1], b, sizeof(b));
            if (n <= 0) break;
            s.append(b, static_cast<size_t>(n));
        }
        return s;
    }
};

inline std::string SourceRoot() {
#ifdef TALVEX_SOURCE_DIR
    return TALVEX_SOURCE_DIR;
#else
    std::string f = __FILE__;  // <root>/player/rtsp/rm_test_support.h
    for (int i = 0; i < 3; ++i) f = f.substr(0, f.rfind('/'));
    return f;
#endif
}

// Runs a Python program; returns its stdout.
inline std::string RunPython(const std::string &strCode) {
    std::string strOut;
    testsupport::runToEnd({"/usr/bin/python3", "-c", strCode}, std::chrono::seconds(60), &strOut);
    while (!strOut.empty() && (strOut.back() == '\n' || strOut.back() == '\r')) strOut.pop_back();
    return strOut;
}

// A peer from tools/ that binds a port of its own and prints "PORT n"; it
// ends with the object.
class ToolPeer {
public:
    bool Start(const std::string &script, const std::vector<std::string> &args) {
        std::vector<std::string> argv{"/usr/bin/python3", SourceRoot() + "/tools/" + script};
        argv.insert(argv.end(), args.begin(), args.end());
        port_ = peer_.start(argv) ? peer_.waitPort() : 0;
        if (port_ <= 0)
            fprintf(stderr, "%s did not start:\n%s", script.c_str(), peer_.errors().c_str());
        return port_ > 0;
    }
    void Stop() { peer_.stop(); }
    int Port() const { return port_; }
    std::string Output() const { return peer_.output(); }

private:
    testsupport::PeerProcess peer_;
    int port_ = 0;
};

// GStreamer's RTSP server started by tools/rtsp_server.py.
class GstServer : public ToolPeer {
public:
    bool Start(const std::vector<std::string> &args) {
        return ToolPeer::Start("rtsp_server.py", args);
    }
};

}  // namespace rmtest
