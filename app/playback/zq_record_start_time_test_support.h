#pragma once
// A device's summer-time rules for the tests of the recordings' start time.

#include <cstdint>
#include <memory>

#include "app/foundation/zq_device_time_beans.h"

namespace record_start_time_test {

// A device that keeps the European summer time (last Sunday of March to
// the last Sunday of October), shifted by `shift` seconds.
inline ZQDeviceZoneAndDstTimeBean europeanDevice(int32_t shift = 3600) {
  auto rule = [](int64_t month) {
    auto r = std::make_shared<ZQDSTTimeConfigBean>();
    r->month = month;
    r->weekInMonth = 5;
    r->dayInWeek = 7;
    r->hour = 2;
    return r;
  };
  ZQDeviceZoneAndDstTimeBean bean;
  bean.deviceTimeDST = shift;
  bean.beginTime = rule(3);
  bean.endTime = rule(10);
  return bean;
}

}  // namespace record_start_time_test
