// Runtime services the whole SDK stands on: log routing, the wait object a
// requester sleeps on, the job queue whose workers run keep-alive jobs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vextal {

// Longest log line handed to the application, without its terminator.
constexpr int kLogLineMax = 511;

using LogFn = void (*)(int code, const char *file, int line, const char *text);

// Installs the hook every log line goes to; null drops lines.
void SDK_SetLogHook(LogFn fn);
// Formats printf-style into at most 511 characters and hands the line, with
// the file's base name, to the hook.
void SDK_LogFormat(int code, const char *file, int line, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));
// The base name of a source path ("a/b/file" gives "file").
const char *SDK_BaseName(const char *path);

#define VX_LOG(code, ...) ::vextal::SDK_LogFormat((code), __FILE__, __LINE__, __VA_ARGS__)

// A wait object that remembers a post made before anyone waits, so a reply
// that arrives faster than its requester starts waiting is never lost.
// Deadlines use the monotonic clock: a wall-clock step cannot cut or stretch
// a wait.
class SdkSema {
 public:
  void post();
  void wait();
  // 0 when signalled within the time, ETIMEDOUT otherwise.
  int timedWait(uint32_t ms);

 private:
  std::mutex m_;
  std::condition_variable cv_;
  uint32_t posts_ = 0;
};

// A fixed pool of workers running queued calls oldest first.
class SdkJobQueue {
 public:
  explicit SdkJobQueue(int threads);
  ~SdkJobQueue();
  SdkJobQueue(const SdkJobQueue &) = delete;
  SdkJobQueue &operator=(const SdkJobQueue &) = delete;
  int add(std::function<void()> job);
  int threadCount() const { return static_cast<int>(workers_.size()); }

 private:
  void run();
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

void SDK_Sleep(uint32_t ms);

}  // namespace vextal
