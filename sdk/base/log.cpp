#include "sdk/base/log.h"

#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace ns_RirIRE {

namespace {
std::mutex g_pathMutex;
std::string g_logPath;
// -1 until the environment was read.
std::atomic<int> g_debug{-1};
std::atomic<void (*)()> g_beforeWrite{nullptr};
}  // namespace

void SetLogBeforeWrite(void (*hook)()) { g_beforeWrite.store(hook); }

void SetLogDebug(bool on) { g_debug.store(on ? 1 : 0); }

bool LogDebug() {
  int v = g_debug.load(std::memory_order_relaxed);
  if (v < 0) {
    const char *env = std::getenv("TALVEX_SDK_DEBUG_LOG");
    int fromEnv = env && std::strcmp(env, "1") == 0 ? 1 : 0;
    g_debug.compare_exchange_strong(v, fromEnv);
    v = g_debug.load();
  }
  return v == 1;
}

std::string DeviceLogContext(const std::string &address, const void *object) {
  char text[64];
  std::snprintf(text, sizeof text, ", userID : %p", object);
  return "IP : " + address + text;
}

std::string DeviceLogContext(const std::string &address, const char *label, long value,
                             const void *object) {
  char text[64];
  std::snprintf(text, sizeof text, " : %ld, userID : %p", value, object);
  return "IP : " + address + ", " + label + text;
}

int FormatLogLine(char *out, size_t outSize, long tv_sec, long tv_usec, int module, long thread,
                  const char *file, int line, const char *function, const char *message) {
  char stamp[512] = {0};
  time_t secs = static_cast<time_t>(tv_sec);
  struct tm local;
  localtime_r(&secs, &local);
  snprintf(stamp, sizeof(stamp), "[%02d-%02d %02d:%02d:%02d.%03d]", local.tm_mon + 1, local.tm_mday,
           local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(tv_usec / 1000));
  memset(out, 0, outSize);
  int n = snprintf(out, outSize, "%s[id:%d][thr:%ld][%s-%d](%s) %s\n", stamp, module, thread,
                   file ? file : "", line, function ? function : "", message ? message : "");
  if (n < 0) return 0;
  return static_cast<size_t>(n) >= outSize ? static_cast<int>(outSize - 1) : n;
}

int WriteLog(int level, int module, const char *file, int line, const char *function,
             const char *format, ...) {
  // Every other level is written; filtering is the reader's business.
  if (level == kLogLevelDebug && !LogDebug()) return 0;
  char message[512] = {0};
  va_list args;
  va_start(args, format);
  if (format) vsnprintf(message, 511, format, args);
  va_end(args);

  struct timeval now;
  gettimeofday(&now, nullptr);
  char lineBuf[1024];
  int len = FormatLogLine(lineBuf, sizeof(lineBuf), now.tv_sec, now.tv_usec, module,
                          static_cast<long>(pthread_self()), file, line, function, message);
  if (void (*hook)() = g_beforeWrite.load(std::memory_order_acquire)) hook();
  // One write per line so that lines of different threads never interleave.
  ssize_t written = ::write(STDOUT_FILENO, lineBuf, static_cast<size_t>(len));
  return written < 0 ? 0 : static_cast<int>(written);
}

void SetLogPath(const char *path) {
  std::lock_guard<std::mutex> lock(g_pathMutex);
  if (g_logPath.empty() && path) g_logPath = path;
}

const char *GetLogPath() {
  std::lock_guard<std::mutex> lock(g_pathMutex);
  return g_logPath.c_str();
}

}  // namespace ns_RirIRE
