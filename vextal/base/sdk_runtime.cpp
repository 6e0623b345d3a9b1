#include "vextal/base/sdk_runtime.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace vextal {

namespace {
std::atomic<LogFn> g_hook{nullptr};
}

void SDK_SetLogHook(LogFn fn) { g_hook.store(fn); }

const char *SDK_BaseName(const char *path) {
  if (path == nullptr) return "";
  const char *slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

void SDK_LogFormat(int code, const char *file, int line, const char *fmt, ...) {
  LogFn hook = g_hook.load();
  if (hook == nullptr) return;
  char text[kLogLineMax + 1];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  hook(code, SDK_BaseName(file), line, text);
}

void SdkSema::post() {
  std::lock_guard<std::mutex> lock(m_);
  ++posts_;
  cv_.notify_one();
}

void SdkSema::wait() {
  std::unique_lock<std::mutex> lock(m_);
  cv_.wait(lock, [this] { return posts_ > 0; });
  --posts_;
}

int SdkSema::timedWait(uint32_t ms) {
  std::unique_lock<std::mutex> lock(m_);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  if (!cv_.wait_until(lock, deadline, [this] { return posts_ > 0; })) return ETIMEDOUT;
  --posts_;
  return 0;
}

SdkJobQueue::SdkJobQueue(int threads) {
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { run(); });
}

SdkJobQueue::~SdkJobQueue() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  cv_.notify_all();
  for (auto &t : workers_) t.join();
}

int SdkJobQueue::add(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(m_);
    jobs_.push_back(std::move(job));
  }
  cv_.notify_one();
  return 0;
}

void SdkJobQueue::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(m_);
      cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

void SDK_Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace vextal
