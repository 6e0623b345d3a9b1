// Helpers shared by the RTSP client's tests: a log collector, socket pairs
// and the GStreamer RTSP peer.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "player/rtsp/rm_core.h"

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
    std::string strPath = "/tmp/rm_test_" + std::to_string(getpid()) + ".py";
    FILE *pf = fopen(strPath.c_str(), "w");
    if (!pf) return "";
    fputs(strCode.c_str(), pf);
    fclose(pf);
    std::string strOut;
    FILE *pp = popen(("/usr/bin/python3 " + strPath).c_str(), "r");
    if (pp) {
        char b[512];
        while (fgets(b, sizeof(b), pp)) strOut += b;
        pclose(pp);
    }
    unlink(strPath.c_str());
    while (!strOut.empty() && (strOut.back() == '\n' || strOut.back() == '\r')) strOut.pop_back();
    return strOut;
}

// GStreamer's RTSP server started by tools/rtsp_server.py.
class GstServer {
public:
    bool Start(const std::vector<std::string> &args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::string script = SourceRoot() + "/tools/rtsp_server.py";
            std::vector<char *> argv;
            argv.push_back(const_cast<char *>("/usr/bin/python3"));
            argv.push_back(const_cast<char *>(script.c_str()));
            for (auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv("/usr/bin/python3", argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        FILE *pf = fdopen(out[0], "r");
        char line[128];
        while (pf && fgets(line, sizeof(line), pf)) {
            if (sscanf(line, "PORT %d", &port_) == 1) break;
        }
        if (pf) fclose(pf);
        return port_ > 0;
    }
    void Stop() {
        if (stdin_ >= 0) close(stdin_);
        stdin_ = -1;
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    ~GstServer() { Stop(); }
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

}  // namespace rmtest
