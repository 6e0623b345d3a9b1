#include "sdk/base/log.h"

#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ns_RirIRE {

namespace {
std::mutex g_pathMutex;
std::string g_logPath;
// -1 until the environment was read.
std::atomic<int> g_debug{-1};
}  // namespace

// What one thread holds back (LogHold): the lines as the file takes them,
// and where each run of lines for one stream ends. A thread working for
// the holder (LogHoldJoin) appends as well, hence the lock.
struct HeldLog {
  std::mutex lock;
  int depth = 0;
  std::string text;
  std::vector<std::pair<int, size_t>> runs;  // stream, end of its run in `text`
};

namespace {

// Past this much held back, the lines go out at once.
constexpr size_t kMaxHeldBytes = 64u << 10;

// Each thread's own hold, built when the thread first opens one, and the
// one it works for while joined. Lines are looked up through the plain
// pointers, so that a line logged while the thread ends (from another
// object's destructor) finds no hold rather than one gone.
thread_local HeldLog *t_own = nullptr;
thread_local HeldLog *t_joined = nullptr;
struct OwnHeldLog {
  HeldLog held;
  OwnHeldLog() { t_own = &held; }
  ~OwnHeldLog() { t_own = nullptr; }
};

HeldLog *target() {
  if (t_joined) return t_joined;
  if (!t_own) {
    thread_local OwnHeldLog own;
    (void)own;
  }
  return t_own;
}

void writeAll(int fd, const char *text, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<size_t>(n);
  }
}

// Writes what `h` holds, each stream's run in turn; `h->lock` held.
void writeHeld(HeldLog &h) {
  size_t from = 0;
  for (const auto &[fd, end] : h.runs) {
    writeAll(fd, h.text.data() + from, end - from);
    from = end;
  }
  h.text.clear();
  h.runs.clear();
}

// Holds the line when a hold is open on the thread; false when it is not.
bool hold(int fd, const char *text, size_t size) {
  HeldLog *h = t_joined ? t_joined : t_own;
  if (!h) return false;
  std::lock_guard<std::mutex> g(h->lock);
  if (h->depth == 0) return false;
  h->text.append(text, size);
  if (!h->runs.empty() && h->runs.back().first == fd) {
    h->runs.back().second = h->text.size();
  } else {
    h->runs.emplace_back(fd, h->text.size());
  }
  if (h->text.size() > kMaxHeldBytes) writeHeld(*h);
  return true;
}

}  // namespace

void WriteLogText(int fd, const char *text, size_t size) {
  if (size == 0 || hold(fd, text, size)) return;
  writeAll(fd, text, size);
}

LogHold::LogHold() : held_(target()) {
  // None once the thread's own is gone, as it ends: its lines go at once.
  if (!held_) {
    open_ = false;
    return;
  }
  std::lock_guard<std::mutex> g(held_->lock);
  ++held_->depth;
}

LogHold::~LogHold() { Release(); }

void LogHold::Release() {
  // Another thread's hold is never touched: its own thread may be logging
  // into it.
  if (!open_ || held_ != target()) return;
  open_ = false;
  std::lock_guard<std::mutex> g(held_->lock);
  if (--held_->depth == 0) writeHeld(*held_);
}

HeldLog *LogHold::Current() {
  HeldLog *h = t_joined ? t_joined : t_own;
  if (!h) return nullptr;
  std::lock_guard<std::mutex> g(h->lock);
  return h->depth > 0 ? h : nullptr;
}

LogHoldJoin::LogHoldJoin(HeldLog *held) : before_(t_joined) {
  if (held) t_joined = held;
}

LogHoldJoin::~LogHoldJoin() { t_joined = before_; }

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
  if (hold(STDOUT_FILENO, lineBuf, static_cast<size_t>(len))) return len;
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
