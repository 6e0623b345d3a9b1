#include "sdk/base/log.h"

#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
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

// Lines in the order the file takes them, and where each run of lines for
// one stream ends.
struct Runs {
  std::string text;
  std::vector<std::pair<int, size_t>> runs;  // stream, end of its run in `text`

  void append(int fd, const char *line, size_t size) {
    text.append(line, size);
    if (!runs.empty() && runs.back().first == fd) {
      runs.back().second = text.size();
    } else {
      runs.emplace_back(fd, text.size());
    }
  }
  void append(const Runs &other) {
    size_t from = 0;
    for (const auto &[fd, end] : other.runs) {
      append(fd, other.text.data() + from, end - from);
      from = end;
    }
  }
  void writeOut() const {
    size_t from = 0;
    for (const auto &[fd, end] : runs) {
      writeAll(fd, text.data() + from, end - from);
      from = end;
    }
  }
  void clear() {
    text.clear();
    runs.clear();
  }
  bool empty() const { return text.empty(); }
};

// The buffered writer (SetLogBuffered): lines wait in `pending` until an
// error line, kMaxHeldBytes of them, kLogFlushMs after the first of them
// (the flusher thread, which sleeps while nothing waits), a FlushLog or the
// process's exit. Made once and never destroyed, so that a line logged
// while the process ends still finds it.
struct BufferedLog {
  std::mutex lock;  // `pending`, `since`, `flusher`
  std::condition_variable wake;
  Runs pending;
  std::chrono::steady_clock::time_point since;
  bool flusher = false;
  // Serialises the writes, so that buffers taken out in turn reach the
  // file in turn; never taken under `lock`.
  std::mutex writing;
};

std::atomic<bool> g_buffered{false};

BufferedLog &buffered() {
  static BufferedLog *const log = new BufferedLog;
  return *log;
}

void flushBuffered() {
  BufferedLog &b = buffered();
  std::lock_guard<std::mutex> w(b.writing);
  Runs out;
  {
    std::lock_guard<std::mutex> g(b.lock);
    std::swap(out, b.pending);
  }
  out.writeOut();
}

void flushLoop() {
  BufferedLog &b = buffered();
  std::unique_lock<std::mutex> g(b.lock);
  for (;;) {
    b.wake.wait(g, [&] { return !b.pending.empty(); });
    const auto due = b.since + std::chrono::milliseconds(kLogFlushMs);
    // A flush meanwhile (an error line, a full buffer) starts the time anew.
    const auto first = b.since;
    if (b.wake.wait_until(g, due, [&] { return b.pending.empty() || b.since != first; })) continue;
    g.unlock();
    flushBuffered();
    g.lock();
  }
}

// Takes the lines into the buffer; false when the writer is not buffered.
// `urgent`: written with everything before them before this returns.
template <class Add>
bool buffer(Add add, bool urgent) {
  if (!g_buffered.load(std::memory_order_acquire)) return false;
  BufferedLog &b = buffered();
  bool full;
  {
    std::lock_guard<std::mutex> g(b.lock);
    const bool first = b.pending.empty();
    add(b.pending);
    full = b.pending.text.size() > kMaxHeldBytes;
    if (first) {
      b.since = std::chrono::steady_clock::now();
      if (!b.flusher) {
        try {
          std::thread(flushLoop).detach();
          b.flusher = true;
        } catch (...) {
          urgent = true;  // no thread to keep the time bound: nothing waits
        }
      }
      b.wake.notify_one();
    }
  }
  if (urgent || full) flushBuffered();
  return true;
}

// Writes what `h` holds, each stream's run in turn, or hands it to the
// buffered writer; `h->lock` held.
void writeHeld(HeldLog &h) {
  Runs held;
  std::swap(held.text, h.text);
  std::swap(held.runs, h.runs);
  if (!buffer([&](Runs &pending) { pending.append(held); }, false)) held.writeOut();
  h.text.clear();
  h.runs.clear();
}

// Holds the line when a hold is open on the thread; false when it is not.
// An urgent line (an error) is never held back.
bool hold(int fd, const char *text, size_t size, bool urgent = false) {
  HeldLog *h = t_joined ? t_joined : t_own;
  if (!h) return false;
  std::lock_guard<std::mutex> g(h->lock);
  if (h->depth == 0) return false;
  if (urgent) {
    // What the hold has so far goes first, then the line, at once.
    h->text.append(text, size);
    if (!h->runs.empty() && h->runs.back().first == fd) {
      h->runs.back().second = h->text.size();
    } else {
      h->runs.emplace_back(fd, h->text.size());
    }
    Runs held;
    std::swap(held.text, h->text);
    std::swap(held.runs, h->runs);
    h->text.clear();
    h->runs.clear();
    if (!buffer([&](Runs &pending) { pending.append(held); }, true)) held.writeOut();
    return true;
  }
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
  if (buffer([&](Runs &pending) { pending.append(fd, text, size); }, false)) return;
  writeAll(fd, text, size);
}

void SetLogBuffered(bool on) {
  static const bool atExit = [] {
    std::atexit(FlushLog);
    return true;
  }();
  (void)atExit;
  g_buffered.store(on, std::memory_order_release);
  if (!on) FlushLog();
}

void FlushLog() {
  // Whatever was buffered before the writer went direct still goes out.
  flushBuffered();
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
  // An error line goes out at once, with what was held or buffered before
  // it, under the buffered writer: the lines that tell of a failure are in
  // the file even when the process does not live on to flush.
  const bool urgent = level >= kLogLevelError && g_buffered.load(std::memory_order_relaxed);
  if (hold(STDOUT_FILENO, lineBuf, static_cast<size_t>(len), urgent)) return len;
  const auto one = [&](Runs &pending) {
    pending.append(STDOUT_FILENO, lineBuf, static_cast<size_t>(len));
  };
  if (buffer(one, urgent)) return len;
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
