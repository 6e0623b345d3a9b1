#pragma once
// The analytics hooks the live, playback and device screens call. The app
// sends no analytics anywhere: both hooks do nothing, and stay so callers
// need not change if that ever does.

#include <cstdint>
#include <string>

#include "platform/foundation/value.h"

class ZQDeviceInfoBean;

class ZQUmengAnalysisTool {
 public:
  static void uploadEventWithAttribute(const platform::Value & /*attributes*/,
                                       const std::string & /*eventId*/) {}
  static void recordDeviceLoginDateWithDeviceInfo(const ZQDeviceInfoBean * /*device*/,
                                                  bool /*start*/, bool /*online*/,
                                                  uint32_t /*sdkType*/) {}
};
