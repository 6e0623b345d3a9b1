// Placeholders while the model is built in parts: each part removes the
// definitions it implements. This file goes once it is empty.
#include "app/live/zq_live_callbacks.h"
#include "app/live/zq_live_model.h"

namespace zq_live {

// ---- streams (15.103)

}  // namespace zq_live
