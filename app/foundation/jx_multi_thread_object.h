#pragma once
// Runs every operation on a wrapped container one at a time, in call order,
// on the wrapper's own serial queue. Operations without a result are queued
// and the caller goes on; operations with a result wait for it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>

template <class C>
class JXMultiThreadObject {
 public:
  static constexpr const char *kQueueLabel = "COM.JX.MUTABLEARRAY";

  JXMultiThreadObject() : worker_([this] { run(); }) {}
  virtual ~JXMultiThreadObject() {
    {
      std::lock_guard<std::mutex> g(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();  // queued operations run before the wrapper goes
  }
  JXMultiThreadObject(const JXMultiThreadObject &) = delete;
  JXMultiThreadObject &operator=(const JXMultiThreadObject &) = delete;

  std::shared_ptr<C> container() const {
    std::lock_guard<std::mutex> g(lock_);
    return container_;
  }
  void setContainer(std::shared_ptr<C> c) {
    std::lock_guard<std::mutex> g(lock_);
    container_ = std::move(c);
  }

  // Forwards one operation. Without a container nothing runs and an
  // operation with a result answers a default value.
  template <class F>
  auto perform(F f) -> std::invoke_result_t<F, C &> {
    using R = std::invoke_result_t<F, C &>;
    if constexpr (std::is_void_v<R>) {
      enqueue([this, f = std::move(f)]() mutable {
        if (auto c = container()) f(*c);
      });
    } else {
      // A call made from the queue itself would wait on itself for ever;
      // it runs in place instead.
      if (std::this_thread::get_id() == worker_.get_id()) {
        auto c = container();
        return c ? f(*c) : R{};
      }
      // Shared with the queued operation, which may still be unwinding from
      // the task when the caller already has its result.
      auto task = std::make_shared<std::packaged_task<R()>>([this, f = std::move(f)]() mutable {
        auto c = container();
        return c ? f(*c) : R{};
      });
      auto result = task->get_future();
      enqueue([task] { (*task)(); });
      return result.get();
    }
  }

  // The container's own description, answered at once, not on the queue.
  std::string description() const {
    auto c = container();
    std::ostringstream s;
    if constexpr (requires(std::ostream & o, const C &x) { o << x; }) {
      if (c) s << *c;
    }
    return s.str();
  }

 private:
  void enqueue(std::function<void()> op) {
    {
      std::lock_guard<std::mutex> g(lock_);
      queue_.push_back(std::move(op));
    }
    wake_.notify_one();
  }
  void run() {
    std::unique_lock<std::mutex> g(lock_);
    while (true) {
      wake_.wait(g, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      auto op = std::move(queue_.front());
      queue_.pop_front();
      g.unlock();
      op();
      g.lock();
    }
  }

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::shared_ptr<C> container_;
  std::thread worker_;  // last: starts after the members it uses exist
};
