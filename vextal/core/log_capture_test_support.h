// The SDK's application log captured for a test: every line the log
// callback receives is kept, and tests count the lines holding a text.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vextal_test {

inline std::mutex g_logLock;
inline std::vector<std::string> g_log;

// Give this to VEXTAL_SetAppLogCallBack.
inline void captureLog(int32_t, const char *, int32_t, const char *text) {
  std::lock_guard<std::mutex> lock(g_logLock);
  g_log.emplace_back(text);
}

// How many captured lines hold `needle`.
inline int countLogged(const std::string &needle) {
  std::lock_guard<std::mutex> lock(g_logLock);
  int n = 0;
  for (const auto &l : g_log) n += l.find(needle) != std::string::npos;
  return n;
}

}  // namespace vextal_test
