#pragma once
// The one check of a time range the segment screens cut into segments, run
// by the time-range chooser's OK and by the record strip's OK: the start
// before the end, each segment at least a minute, the whole at most a day,
// the end before the device's present time. The first rule broken wins.

#include <cstdint>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_public_util.h"

namespace zq_playback {

enum class ZQSectionRangeFault {
  None,
  StartNotBeforeEnd,    // "开始时间不能大于结束时间"
  SegmentUnderAMinute,  // "分段的最小时间间隔为1分钟"
  LongerThanADay,       // "分段最长时间段为24小时"
  EndNotBeforeNow,      // "结束时间不能大于当前时间"
};

// The key of the localised message of a fault; "" for none.
const char *zqSectionRangeFaultKey(ZQSectionRangeFault fault);

// `start` to `end` cut into `segments` pieces, `now` the device's present
// time (zq_device_present_time.h); all dates in the phone's zone.
ZQSectionRangeFault zqCheckSectionRange(ZQPublicUtil::Date start, ZQPublicUtil::Date end,
                                        uint64_t segments, ZQPublicUtil::Date now);

// The length in seconds of one of `segments` pieces of the range; 0 when a
// time is no date or there are no pieces.
double zqSectionSegmentSeconds(const tagVEXTALTime &start, const tagVEXTALTime &end,
                               uint64_t segments);

// Whether two time records stand for the same moment.
bool zqSectionSameTime(const tagVEXTALTime &a, const tagVEXTALTime &b);

}  // namespace zq_playback
