// Where the HTTP session hands its completions: the main queue.
#pragma once

#include <functional>

namespace platform {

void deliverOnMainQueue(std::function<void()> task);

}  // namespace platform
