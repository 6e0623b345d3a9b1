#include "platform/foundation/dispatch.h"

#include "platform/foundation/main_queue.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

WorkPool &WorkPool::shared() {
    // Never destroyed: detached workers may still be waiting at exit.
    static WorkPool *const pool = new WorkPool;
    return *pool;
}

void WorkPool::submit(Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    if (tasks_.size() > idle_ && threads_ < kMaxThreads) {
        ++threads_;
        peak_ = std::max(peak_, threads_);
        std::thread([this] { worker(); }).detach();
    } else {
        work_.notify_one();
    }
}

void WorkPool::worker() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (tasks_.empty()) {
            ++idle_;
            bool got = work_.wait_for(lock, std::chrono::duration<double>(kIdleSeconds),
                                      [this] { return !tasks_.empty(); });
            --idle_;
            if (!got) {
                --threads_;
                return;
            }
        }
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
    }
}

size_t WorkPool::threadCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
}

size_t WorkPool::peakThreadCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return peak_;
}

DispatchQueue::DispatchQueue(std::string label, size_t width)
    : label_(std::move(label)), width_(std::max<size_t>(width, 1)) {}

std::shared_ptr<DispatchQueue> DispatchQueue::serial(std::string label) {
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(std::move(label), 1));
}

std::shared_ptr<DispatchQueue> DispatchQueue::concurrent(std::string label, size_t width) {
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(std::move(label), width));
}

std::shared_ptr<DispatchQueue> DispatchQueue::global(QueuePriority priority) {
    // One pool serves every priority; the queues stay apart by name only.
    static const std::shared_ptr<DispatchQueue> queues[] = {
        concurrent("global.high"), concurrent("global.default"), concurrent("global.low"),
        concurrent("global.background")};
    return queues[static_cast<int>(priority)];
}

namespace {
// The dispatch queue whose task this thread runs; a task that waits for
// another queue's sync task keeps its own, as that task runs elsewhere.
thread_local DispatchQueue *tRunningQueue = nullptr;
}  // namespace

struct DispatchQueue::RunningOn {
    explicit RunningOn(DispatchQueue *q) : previous(tRunningQueue) { tRunningQueue = q; }
    ~RunningOn() { tRunningQueue = previous; }
    DispatchQueue *previous;
};

std::shared_ptr<TaskQueue> currentQueue() {
    if (mainQueue()->isMainThread()) return mainQueue();
    if (tRunningQueue) return tRunningQueue->shared_from_this();
    return DispatchQueue::global(QueuePriority::Default);
}

void DispatchQueue::async(Task task) { enqueue(std::move(task), false); }

void DispatchQueue::asyncBarrier(Task task) { enqueue(std::move(task), true); }

namespace {
void runAndWait(Task task, const std::function<void(Task)> &send) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    send([&] {
        task();
        std::lock_guard<std::mutex> lock(m);
        done = true;
        cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return done; });
}
}  // namespace

void DispatchQueue::sync(Task task) {
    runAndWait(std::move(task), [this](Task t) { async(std::move(t)); });
}

void DispatchQueue::syncBarrier(Task task) {
    runAndWait(std::move(task), [this](Task t) { asyncBarrier(std::move(t)); });
}

void DispatchQueue::enqueue(Task task, bool barrier) {
    std::unique_lock<std::mutex> lock(mutex_);
    pending_.push_back({std::move(task), barrier});
    pump(lock);
}

void DispatchQueue::pump(std::unique_lock<std::mutex> &) {
    while (!pending_.empty()) {
        Item &front = pending_.front();
        if (front.barrier ? running_ != 0 : (barrierRunning_ || running_ >= width_)) break;
        bool barrier = front.barrier;
        Task task = std::move(front.task);
        pending_.pop_front();
        ++running_;
        barrierRunning_ = barrier;
        WorkPool::shared().submit(
            [self = shared_from_this(), task = std::move(task), barrier]() mutable {
                RunningOn running(self.get());
                task();
                task = nullptr;
                self->finished(barrier);
            });
        if (barrier) break;
    }
}

void DispatchQueue::finished(bool barrier) {
    std::unique_lock<std::mutex> lock(mutex_);
    --running_;
    if (barrier) barrierRunning_ = false;
    pump(lock);
    if (running_ == 0 && pending_.empty()) idle_.notify_all();
}

void DispatchQueue::setWidth(size_t width) {
    std::unique_lock<std::mutex> lock(mutex_);
    width_ = std::max<size_t>(width, 1);
    pump(lock);
}

size_t DispatchQueue::width() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return width_;
}

size_t DispatchQueue::cancelPending() {
    std::deque<Item> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(pending_);
        if (running_ == 0) idle_.notify_all();
    }
    return dropped.size();  // their captures die here, off the lock
}

size_t DispatchQueue::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size() + running_;
}

void DispatchQueue::waitUntilEmpty() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0 && pending_.empty(); });
}

OperationQueue::OperationQueue(size_t maxConcurrent, std::string name)
    : queue_(DispatchQueue::concurrent(std::move(name), maxConcurrent)) {}

void OperationQueue::addOperation(Task op) { queue_->async(std::move(op)); }

void OperationQueue::setMaxConcurrentOperationCount(size_t n) { queue_->setWidth(n); }

size_t OperationQueue::maxConcurrentOperationCount() const { return queue_->width(); }

size_t OperationQueue::operationCount() const { return queue_->count(); }

void OperationQueue::cancelAllOperations() { queue_->cancelPending(); }

void OperationQueue::waitUntilAllOperationsAreFinished() { queue_->waitUntilEmpty(); }

std::shared_ptr<DispatchGroup> DispatchGroup::create() {
    return std::shared_ptr<DispatchGroup>(new DispatchGroup);
}

void DispatchGroup::enter() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
}

void DispatchGroup::leave() {
    std::deque<std::pair<std::shared_ptr<TaskQueue>, Task>> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (count_ == 0) return;
        if (--count_ != 0) return;
        due.swap(notifies_);
        zero_.notify_all();
    }
    for (auto &[queue, task] : due) queue->async(std::move(task));
}

bool DispatchGroup::wait(double timeoutSeconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (timeoutSeconds < 0) {
        zero_.wait(lock, [this] { return count_ == 0; });
        return true;
    }
    return zero_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                          [this] { return count_ == 0; });
}

void DispatchGroup::notify(std::shared_ptr<TaskQueue> queue, Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (count_ != 0) {
            notifies_.emplace_back(std::move(queue), std::move(task));
            return;
        }
    }
    queue->async(std::move(task));
}

void DispatchGroup::async(std::shared_ptr<TaskQueue> queue, Task task) {
    enter();
    queue->async([self = shared_from_this(), task = std::move(task)] {
        task();
        self->leave();
    });
}

}  // namespace platform
