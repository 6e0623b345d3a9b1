#pragma once
// The four device paths a live stream runs on, and the calls that open and
// close a stream on each. The live model chooses the path from the device
// record; what it calls on the path goes through `ZQLivePathCalls`, which
// defaults to the facades with the live stream callbacks (and the
// device-switch model's bookkeeping around them). Tests install calls of
// their own to watch the order, the overlap and the concurrency of starts
// and stops without a device SDK.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

namespace zq_live {

enum class ZQLivePath {
  Platform,  // DVR type 2: the device behind a video-management platform
  CdnDemo,   // the demo device served from a content network
  SDK3,      // TalVEX
  SDK2,      // VexTal, any other device
};

const char *livePathName(ZQLivePath path);

// The path of a device's streams.
ZQLivePath livePathOfDevice(const ZQDeviceInfoBean &device);
// The path of a channel whose device record is gone: the one whose handle
// the channel still holds, so that a stop closes what is open.
ZQLivePath livePathOfChannelHandles(const ZQChannelInfoBean &channel);

struct ZQLivePathCalls {
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // Opens the channel's stream; the outcome is left in its preview record
  // (the path's handle and `lastErrorCode` 0, or a non-zero code).
  std::function<void(ZQLivePath, const Channel &, const Device &)> start;
  // Closes it; `device` may be null.
  std::function<void(ZQLivePath, const Channel &, const Device &)> stop;
  // A second stream on a switched login (the new handle in
  // `copyStreamHandle1` or `copyStreamHandle2`); YES when one was opened.
  std::function<bool(ZQLivePath, const Channel &, const Device &)> switchStart;
  std::function<void(ZQLivePath, const Channel &, const Device &, int32_t stopSDK2Handle,
                     void *SDK3orVMSHandle)>
      switchStop;

  // The facades' calls.
  static ZQLivePathCalls facades();
  // What the live model calls; members left empty are the facades'.
  static void install(ZQLivePathCalls calls);
  static ZQLivePathCalls current();
};

}  // namespace zq_live
