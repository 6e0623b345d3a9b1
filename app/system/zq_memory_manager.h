#pragma once
// The decoding-memory budget of live streams. The facades ask it before each
// live stream type they try to open and give the reservation back when the
// attempt fails or the stream stops. Only H.265 streams cost memory (their
// estimate from the stream's picture size); any stream is refused once the
// reserved total plus a headroom of 185 MB would reach the ceiling, 48 % of
// the machine's memory. The total, the ceiling and the lock live in the
// settings store; each open stream's reservation in its encode format.

#include <cstdint>
#include <memory>

#include "app/foundation/zq_channel_info_bean.h"

class ZQMemoryManager {
 public:
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  // What an unknown main stream is taken for (a 5 MP H.265 stream, 267 MB),
  // and the headroom kept under the ceiling.
  static constexpr int32_t kDefaultMainHeight = 1944;
  static constexpr int32_t kDefaultMainWidth = 2591;
  static constexpr int64_t kDefaultMainNeedMB = 267;
  static constexpr int64_t kHeadroomMB = 185;

  // The H.265 format of the 1-based stream type; the default main format when
  // the channel lists none (and `haveEncodeFormat` NO), else an all-zero one.
  static ZQEncodeFormatBean getLiveStreamEncodeFormatWithChannelInfo(const Channel &channel,
                                                                     int32_t streamType);
  // `streamType` is 0-based when `sdk3`, else 1-based. Reserves the stream's
  // memory and answers YES, or leaves 105 ("SDK3") or 7 ("SDK2") in the
  // pane's `lastErrorCode` and answers NO.
  static bool hasEnoughMemoryToRequestNextStreamSDK3WithStreamTpye(int32_t streamType,
                                                                   const Channel &channel,
                                                                   bool sdk3);
  // Gives back the reservation of that one stream.
  static void clearEnoughMemoryTWithStreamTpye(int32_t streamType, const Channel &channel,
                                               bool sdk3);
  // Gives back every reservation of the channel, the total clamped at 0.
  static void clearAllEnoughMemoryWithchannelInfo(const Channel &channel);
};
