#pragma once
// ZQSDK: a recorder's alarm subscription, the alarm lists of recorders and
// cameras, and the pictures of one alarm.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/facade/zq_sdk.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "vextal/base/vextal_sdk_api.h"

namespace ZQSDK {

using AlarmEvents = std::vector<std::shared_ptr<ZQAlarmEventBean>>;

void bindAlarmEventWithDevice(const Device &device);
void unbindAlarmEventWithDevice(const Device &device);

// A recorder's alarm and exception log, or a camera's alarm list; appended.
void queryAlarmEventListWithDevice(const Device &device, int32_t startTimestamp,
                                   AlarmEvents &alarmEventList);
void queryNVRAlarmEventListWithDevice(const Device &device, int32_t startTimestamp,
                                      AlarmEvents &alarmEventList);
void queryIPCAlarmEventListWithDevice(const Device &device, AlarmEvents &alarmEventList);
// One page (200) of the recorder's log of one main type (1 alarms, 2
// exceptions).
void queryAlarmEventListWithDevice(const Device &device, tagVEXTALTime startTime,
                                   tagVEXTALTime endTime, AlarmEvents &alarmEventList,
                                   int32_t mainType);

// The pictures of `alarm` go into the `picInfo` of `alarmPicInfo` (made when
// it has none); the block hears whether any were found, before this returns.
void queryAlarmImageListWithAlarm(const ZQAlarmEventBean &alarm, const Device &deviceInfo,
                                  ZQAlarmEventBean &alarmPicInfo,
                                  const std::function<void(bool)> &compBlock);
// The ZEZE event type of the alarm's sub-type; 65535 for one it has none for.
int32_t findZEZEEventType(const ZQAlarmEventBean &alarm);

}  // namespace ZQSDK
