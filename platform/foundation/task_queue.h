#pragma once
// What the main queue and the dispatch queues have in common: somewhere to
// send a task that runs later, never inside the call that sent it.

#include <functional>

namespace platform {

using Task = std::function<void()>;

class TaskQueue {
public:
    virtual ~TaskQueue() = default;
    virtual void async(Task task) = 0;
};

}  // namespace platform
