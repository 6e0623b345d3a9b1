#pragma once
// ZQTalvexSDK on the platform login: the recordings of a channel behind a
// video-management platform and their playback. A search asks the platform at one record location
// (1 when the channel sits under a camera, else 2) and, finding nothing,
// once more at the other; a third-stream search the platform refuses with
// 10806 is asked again for the sub stream. Segments are classified from the
// record's type byte (2 motion, 3 smart, 4 alarm, 5 plain) and kept by the
// channel's record-list filter (`currentRecordListTpye`, 1 to 15). Playback
// runs on the pane's `recordStreamHandleVMS`; its controls are the ones both
// logins share (zq_talvex_sdk_playback.h).

#include <cstdint>
#include <functional>
#include <memory>

#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/facade/zq_talvex_sdk_playback.h"
#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"

namespace ZQTalvexSDK {

// The SDK's failure of a record search that still allows a retry.
constexpr int32_t kVmsSearchFailed = 10806;

// Search with the location fall-back; appends to `list`.
void queryFindDataList(ZQFindData::List &list, const Channel &channel, const Device &device,
                       const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime);
// One search at the pane's `recordLocationType` of stream type `streamType`
// (0 main, 1 sub, 2 third).
void queryFindDataList(ZQFindData::List &list, const Channel &channel, const Device &device,
                       const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime,
                       int32_t streamType);
// Appends `findData` to `findFileFist` when the channel's filter admits its type.
void findFileistWithFindData(const std::shared_ptr<ZQFindData> &findData, const Channel &channel,
                             ZQFindData::List &findFileFist);

// The platform's raw record types: 4 motion; 3, 6, 8 to 11 smart; 1, 2, 7,
// 13, 14 alarm.
bool isMotionRecordFileWithTypeVMS(int32_t type);
bool isSmartRecordFileWithTypeVMS(int32_t type);
bool isAlarmRecordFileWithTypeVMS(int32_t type);
// The segment type of a raw record type (others stay as they are).
int32_t findFileTypeOfRecordType(int32_t rawType);

// Playback of the channel between two times from `toTime`; `fileType` 2
// plays motion recordings only. Pictures go to `videoCallBack`, frames to
// `recordingCallBack`; the real-data callback is not used.
void startPlayBack(const Channel &channel, const Device &device, const tagVEXTALTime &startTime,
                   const tagVEXTALTime &stopTime, const tagVEXTALTime &toTime, int32_t fileType,
                   fDecodeVideoCallBackV30 videoCallBack, fPlayParseCallBack recordingCallBack,
                   fDecodeAudioCallBack audioCallBack, fPlayDataCallBack realDataCallBack);
// The controls of a playing recording are the ones both logins share
// (zq_talvex_sdk_playback.h, with `Login::Platform`).

}  // namespace ZQTalvexSDK
