#pragma once
// ZQTalvexSDK: the alarm history of "SDK3" devices, the pass records of an
// access-control device with the person's picture, and the snapshots of one
// alarm. Searches append `ZQAlarmEventBean` records to the caller's list
// and end quietly: failures are logged and the list keeps what was read.
// The picture holder's status tells the screens what the snapshot search
// found (1 none or failed, 2 no pictures, 3 pictures).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_alarm_pic_info.h"

namespace ZQTalvexSDK {

using AlarmEvents = std::vector<std::shared_ptr<ZQAlarmEventBean>>;

// Recorders (`DVRType` 1) get the recorder query, every other device the
// camera query.
void queryAlarmEventListWithDeviceSDK3(const Device &device, int64_t startTimestamp,
                                       AlarmEvents &alarmEventList);
// From a day before the start to a day after now, the alarm class (1) and
// then the exception class (2) of the device's log.
void queryNVRAlarmEventListWithDeviceSDK3(const Device &device, int64_t startTimestamp,
                                          AlarmEvents &alarmEventList);
// One log search of a main type; times in the phone's zone; at most 200.
void queryAlarmEventListWithDeviceSDK3(const Device &device, const tagVEXTALTime &startTime,
                                       const tagVEXTALTime &endTime, AlarmEvents &alarmEventList,
                                       int32_t mainType);
// A camera's alarm list from the start to now; an access-control device
// keeps only its access-control alarms (39 to 42), marked as such.
void queryIPCAlarmEventListWithDeviceSDK3(const Device &device, int64_t startTimestamp,
                                          AlarmEvents &alarmEventList);
// The log search filtered by business and operation type, from a day before
// the start to a day after now; NO when the search could not be opened.
bool queryAlarmEventListV30WithDeviceSDK3(const Device &device, int64_t startTimestamp,
                                          const std::string &businessType,
                                          const std::string &operateType,
                                          AlarmEvents &alarmEventList);
bool queryAlarmEventListV30WithDeviceSDK3(const Device &device, int64_t startTime, int64_t endTime,
                                          const std::string &businessType,
                                          const std::string &operateType,
                                          AlarmEvents &alarmEventList);

// The pass record of an access-control alarm at `queryTimestamp` into
// `alarmEventBean`, and the person's picture.
void queryIPCACSAlarmDetailEventListWithDeviceSDK3(const Device &device, int64_t queryTimestamp,
                                                   int32_t subType,
                                                   ZQAlarmEventBean &alarmEventBean);
// The picture at `szUrl` as the alarm's face picture (`isFaceImage`) or its
// panorama. A picture larger than the SDK hands out is not fetched.
void downloadImageForACSWithDeviceInfo(const Device &device, ZQAlarmEventBean &alarmEventBean,
                                       const std::string &szUrl);
// The snapshots of one alarm into the holder.
void queryAlarmImageListWithAlarmSDK3(const ZQAlarmEventBean &alarm, const Device &device,
                                      ZQAlarmPicInfo &alarmPicInfo);

}  // namespace ZQTalvexSDK
