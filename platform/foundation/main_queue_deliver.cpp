/*
 * Hands the task to the main queue, never running it inside the call.
 */
#include "platform/foundation/main_queue_deliver.h"

#include "platform/foundation/main_queue.h"

namespace platform {

void deliverOnMainQueue(std::function<void()> task) { mainQueue()->async(std::move(task)); }

}  // namespace platform
