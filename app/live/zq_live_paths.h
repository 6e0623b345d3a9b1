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
#include "app/panes/zq_live_cell_bean.h"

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

  // Opens (`on`) or closes the sound of the channel's streams on the path:
  // its live handle and, during a login switch, the new one beside it.
  std::function<void(ZQLivePath, const Channel &, bool on)> sound;

  // The facades' calls.
  static ZQLivePathCalls facades();
  // What the live model calls; members left empty are the facades'.
  static void install(ZQLivePathCalls calls);
  static ZQLivePathCalls current();
};

// The pane whose sound is heard (null: none). A stream's sound is open only
// while its channel is the heard pane's: the player decodes the audio of a
// stream with open sound, and suppresses its noise, which on a page of many
// panes is a share of the CPU spent for panes nobody hears. The previous
// pane's sound closes; a stream the channel opens later (a restart, a
// reconnect, another stream type, a switched login) opens its sound as it
// starts while the channel is still the heard pane's.
// `owner` is the live model asking: a model's "none" leaves the pane of
// another model heard.
void hearLiveSoundOfPane(const void *owner, const std::shared_ptr<ZQLiveCellBean> &pane);

}  // namespace zq_live
