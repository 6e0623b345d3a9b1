#pragma once
// When a live pane tries its stream again by itself: a stream that the
// network or the device cut (the camera rebooted, a cable came out) comes
// back without a tap, first soon, then at growing pauses so that a camera
// that stays away is not asked for a stream every second.

#include <cstdint>

namespace zq_live {

// Whether a stream that ended with `code` (as the pane shows it:
// app/codes/zq_stream_fault_codes.h) is tried again: the connection closed
// (1902), nothing came within the time-out (1905), the device ended it
// (1539).
bool zqLiveStreamEndRetries(int32_t code);

// Seconds before the next try, `failed` tries having failed since the
// stream ended: 1, 2, then every 4 s.
double zqLiveStreamRetryDelay(int32_t failed);

}  // namespace zq_live
