// Log capture for the RTMP layer's tests.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace rtmp_test {

inline std::mutex g_logMutex;
inline std::vector<std::string> g_logs;

inline void CaptureLog(int, const char *, int, const char *format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logs.emplace_back(text);
}

inline void ClearLogs() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logs.clear();
}

inline int CountLogs(const std::string &needle) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    int n = 0;
    for (const auto &l : g_logs) {
        if (l.find(needle) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace rtmp_test
