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

bool zqLiveStreamFailureRetries(int32_t code) {
  if (code == 0) return false;
  const bool credentialsRefused = code >= 11201 && code <= 11221;
  const bool playerRefused = code == 1521 || code == app::kStreamSoundUnplayableCode ||
                             code == 1544 || code == app::kStreamPicturesUndecodableCode ||
                             code == app::kStreamNoVideoCode;
  return !credentialsRefused && !playerRefused;
}

double zqLiveStreamRetryDelay(int32_t failed) {
  double delay = kFirstRetrySeconds;
  for (int32_t i = 0; i < failed && delay < kLongestRetrySeconds; ++i) delay *= 2;
  return std::min(delay, kLongestRetrySeconds);
}

}  // namespace zq_live
