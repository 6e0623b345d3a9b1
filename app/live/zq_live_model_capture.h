#pragma once
// The device-SDK calls of the live model's local recording and alarm
// output, one replaceable table: the facades by default; tests put fakes in
// to see which path was asked and whether the facade was called at all.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/zq_alarm_out_bean.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

namespace zq_live {

struct ZQLiveCaptureCalls {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  // "SDK3" (and the demo device from a content network)
  std::function<bool(const Channel &, const Device &)> forceIFrameSDK3;
  std::function<bool(void *, const Channel &, const std::string &, bool)> writeMp4SDK3;
  std::function<bool(void *)> closeMp4SDK3;
  // the platform path (DVR type 2)
  std::function<bool(void *, const Channel &, const std::string &)> writeMp4VMS;
  std::function<bool(void *)> closeMp4VMS;
  // "SDK2"
  std::function<bool(const Channel &, const Device &)> forceIFrameSDK2;
  // alarm outputs
  std::function<bool(const Device &, int32_t, const ZQAlarmOutBean &)> setAlarmOutSDK3;
  std::function<bool(const Device &, const ZQAlarmOutBean &)> setAlarmOutSDK2;

  static ZQLiveCaptureCalls facades();
};

// A copy of the table in use; the facades until tests put another in.
ZQLiveCaptureCalls liveCaptureCalls();
// Tests: nothing given restores the facades.
void setLiveCaptureCallsForTests(std::optional<ZQLiveCaptureCalls> calls);

}  // namespace zq_live
