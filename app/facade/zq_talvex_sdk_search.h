#pragma once
// ZQTalvexSDK: the recordings of one channel of an "SDK3" device between two
// times, as segments (`ZQFindData`) appended to the caller's list. Three
// searches, one per protocol generation: by event type (recorders), the
// newer one whose records carry a type word (recorders that speak ZEZE),
// and the plain one (cameras). All three search a camera as channel 1, fall
// back once from the third stream to the sub stream when the third stream
// has nothing, leave the stream searched in the pane's recording stream
// type, and close every find handle they open. Errors are only logged, but
// for an event search the device refused (not one that found nothing): its
// error stays in the pane's `lastRecordErrorCode`.
//
// Record categories: 2 motion, 3 smart, 4 alarm, 5 normal. The channel's
// record-list type (`currentRecordListTpye`, 1 to 15) picks the event types
// asked for and the category a segment of the event search gets.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"
#include "sdk/api/talvex_sdk_api2.h"

namespace ZQTalvexSDK {

void queryFindDataListSDK3(ZQFindData::List &out, const Channel &channel, const Device &device,
                           const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime);
void queryFindDataListLNewApi(ZQFindData::List &out, const Channel &channel, const Device &device,
                              const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime);
void queryIPCFindDataListSDK3(ZQFindData::List &out, const Channel &channel, const Device &device,
                              const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime);

// The event search's condition with the event types of the channel's
// record-list type (none for an unknown type); every other field zero.
tagTALVEXEventFindCond setFindConeWithChannel(const Channel &channel);
// A new segment whose category is chosen from a list of category numbers
// by the channel's record-list type; 0 when the type admits none of them.
std::shared_ptr<ZQFindData> setFindFileTypeWithChannel(const Channel &channel,
                                                       const std::vector<int32_t> &typeList);

// Event types as the SDK reports them: 1 normal, 2 motion, 3 to 5 alarms,
// 6 to 12 smart analyses.
bool isSmartRecordFileWithType(int32_t type);
bool isMotionRecordFileWithType(int32_t type);
bool isAlarmRecordFileWithType(int32_t type);
// The same kinds in a camera's own numbering.
bool isSmartRecordFileWithTypeIPC(int32_t type);
bool isAlarmRecordFileWithTypeIPC(int32_t type);
bool isMotionRecordFileWithTypeIPC(int32_t type);
// Whether a list of category numbers holds 3, 2, 4 or 5.
bool hasSmartRecordFileWithTypeList(const std::vector<int32_t> &list);
bool hasMotionRecordFileWithTypeList(const std::vector<int32_t> &list);
bool hasAlarmRecordFileWithTypeList(const std::vector<int32_t> &list);
bool hasNormalRecordFileWithTypeList(const std::vector<int32_t> &list);

}  // namespace ZQTalvexSDK
