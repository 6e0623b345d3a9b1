#pragma once
// Work off the main loop: an elastic pool of threads behind the global
// queues, dispatch queues of any width (1 = serial) with barriers, operation
// queues with a concurrency limit, groups and once.
//
// The pool grows while every thread is busy: app tasks block (a device login
// holds its thread for seconds), and a fixed pool would deadlock when tasks
// wait for each other.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/task_queue.h"

namespace platform {

class WorkPool {
public:
    static WorkPool &shared();
    void submit(Task task);
    size_t threadCount() const;
    size_t peakThreadCount() const;
    // A thread that found no work for this long ends.
    static constexpr double kIdleSeconds = 10.0;
    static constexpr size_t kMaxThreads = 512;

private:
    WorkPool() = default;
    void worker();
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::deque<Task> tasks_;
    size_t threads_ = 0;
    size_t idle_ = 0;
    size_t peak_ = 0;
};

enum class QueuePriority { High, Default, Low, Background };

// A queue that runs its tasks on the pool, at most `width` at once, in the
// order they were sent. A barrier task waits for every task before it to end
// and runs alone; the tasks after it wait for it.
class DispatchQueue : public TaskQueue, public std::enable_shared_from_this<DispatchQueue> {
public:
    static constexpr size_t kUnlimited = std::numeric_limits<size_t>::max();
    static std::shared_ptr<DispatchQueue> serial(std::string label);
    static std::shared_ptr<DispatchQueue> concurrent(std::string label, size_t width = kUnlimited);
    // The shared concurrent queues; all run on the one pool.
    static std::shared_ptr<DispatchQueue> global(QueuePriority priority = QueuePriority::Default);

    void async(Task task) override;
    void asyncBarrier(Task task);
    // Send and wait for the task to end. Calling it from a task of a serial
    // queue on that same queue deadlocks, as on the phone.
    void sync(Task task);
    void syncBarrier(Task task);

    const std::string &label() const { return label_; }
    void setWidth(size_t width);
    size_t width() const;
    // Drops the tasks that have not started; answers how many.
    size_t cancelPending();
    // Tasks waiting plus tasks running.
    size_t count() const;
    void waitUntilEmpty();

private:
    DispatchQueue(std::string label, size_t width);
    struct RunningOn;
    struct Item {
        Task task;
        bool barrier;
    };
    void enqueue(Task task, bool barrier);
    void pump(std::unique_lock<std::mutex> &lock);
    void finished(bool barrier);

    const std::string label_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<Item> pending_;
    size_t width_;
    size_t running_ = 0;
    bool barrierRunning_ = false;
};

// The queue the calling code runs on: the main queue on the thread pumping
// the main loop, the dispatch queue whose task is running on this thread, and
// off any queue the default global queue (where work sent "here" from a
// plain thread can go without waiting on that thread).
std::shared_ptr<TaskQueue> currentQueue();

// A FIFO queue of operations, at most `maxConcurrent` running at once.
class OperationQueue {
public:
    explicit OperationQueue(size_t maxConcurrent = DispatchQueue::kUnlimited,
                            std::string name = "operations");
    void addOperation(Task op);
    void setMaxConcurrentOperationCount(size_t n);
    size_t maxConcurrentOperationCount() const;
    size_t operationCount() const;
    void cancelAllOperations();  // the ones not yet started
    void waitUntilAllOperationsAreFinished();

private:
    std::shared_ptr<DispatchQueue> queue_;
};

// Counts work in flight; wait() and notify() hear when it drops to zero.
class DispatchGroup : public std::enable_shared_from_this<DispatchGroup> {
public:
    static std::shared_ptr<DispatchGroup> create();
    void enter();
    void leave();  // a leave without an enter is ignored
    // False when the time ran out first.
    bool wait(double timeoutSeconds = -1);
    // Runs `task` on `queue` once the count is zero (at once if it is now).
    void notify(std::shared_ptr<TaskQueue> queue, Task task);
    void async(std::shared_ptr<TaskQueue> queue, Task task);

private:
    DispatchGroup() = default;
    std::mutex mutex_;
    std::condition_variable zero_;
    size_t count_ = 0;
    std::deque<std::pair<std::shared_ptr<TaskQueue>, Task>> notifies_;
};

// Runs the task the first time the flag is used, once per process.
using OnceFlag = std::once_flag;
template <class F>
void dispatchOnce(OnceFlag &flag, F &&f) {
    std::call_once(flag, std::forward<F>(f));
}

}  // namespace platform
