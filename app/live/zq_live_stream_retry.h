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

// Whether a try that failed with `code` ends the tries: the stream's RTSP
// server turned its credentials away (refused them 11201, offered only
// Basic in clear 11220, sent a challenge that cannot be answered 11221).
// The password was changed on the camera: every further try would ask
// with the same credentials, costing the account one of its tries each,
// and the pane would say it reconnects where it should say why it cannot.
bool zqLiveStreamRetryEndsAt(int32_t code);

// Seconds before the next try, `failed` tries having failed since the
// stream ended: 1, 2, then every 4 s.
double zqLiveStreamRetryDelay(int32_t failed);

}  // namespace zq_live
