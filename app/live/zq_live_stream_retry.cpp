#include "app/live/zq_live_stream_retry.h"

#include <algorithm>

#include "app/codes/zq_stream_fault_codes.h"

namespace zq_live {

namespace {

constexpr double kFirstRetrySeconds = 1;
// Short enough that a camera back after any outage plays again within about
// five seconds (the pause, then its start), long enough that one away for
// hours is asked once every few seconds, not many times a second.
constexpr double kLongestRetrySeconds = 4;

}  // namespace

bool zqLiveStreamEndRetries(int32_t code) {
  return code == app::kStreamNetworkLostCode || code == app::kStreamNoDataCode ||
         code == app::kStreamEndedCode;
}

bool zqLiveStreamRetryEndsAt(int32_t code) {
  return code == 11201 || code == 11220 || code == 11221;
}

double zqLiveStreamRetryDelay(int32_t failed) {
  double delay = kFirstRetrySeconds;
  for (int32_t i = 0; i < failed && delay < kLongestRetrySeconds; ++i) delay *= 2;
  return std::min(delay, kLongestRetrySeconds);
}

}  // namespace zq_live
