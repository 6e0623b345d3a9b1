#pragma once
// The typed inputs of the alarm screens (app/alarm/screens) opened with
// ZQOpen (app/kit/screens/zq_open.h) from other areas.

#include <memory>
#include <vector>

#include "app/foundation/zq_alarm_out_bean.h"
#include "app/foundation/zq_device_info_bean.h"

// A device's alarm outputs, as the device answered for them.
struct ZQAlarmOutInput {
  static constexpr const char *kIdentifier = "ZQAlarmOutViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
  std::vector<ZQAlarmOutBean> outs;
};
