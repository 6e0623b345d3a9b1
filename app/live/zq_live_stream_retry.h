#pragma once
// When a live pane tries its stream again by itself: a stream that the
// network or the device cut (the camera rebooted, a cable came out), or
// that its server would not give (not ready yet, an answer that cannot be
// read), comes back without a tap, first soon, then at growing pauses so
// that a camera that stays away is not asked for a stream every second.

#include <cstdint>

namespace zq_live {

// Whether a stream that failed with `code` (as the pane shows it:
// app/codes/zq_stream_fault_codes.h), at its start or after it played, is
// tried again. Every failure is, but two kinds that asking again with the
// same request cannot mend:
// - the credentials were turned away (the account family 11201-11221:
//   refused 11201, locked 11207 or 11211, offered only Basic in clear
//   11220, a challenge that cannot be answered 11221, ...). The password
//   was changed on the camera: every further try would ask with the same
//   credentials, costing the account one of its tries each, and the pane
//   would say it reconnects where it should say why it cannot;
// - the stream came and the player cannot play it (the video format 1521,
//   the sound's 1522, scrambled 1544, a profile, sampling or bit depth the
//   decoder refuses 1545), or it has no video track at all (2006, a camera
//   set to send sound alone): the same stream would come again.
bool zqLiveStreamFailureRetries(int32_t code);

// Seconds before the next try, `failed` tries having failed since the
// stream ended: 1, 2, then every 4 s.
double zqLiveStreamRetryDelay(int32_t failed);

}  // namespace zq_live
