/*
 * Tries four rules on a time range in a fixed order and names the first one broken, which the key
 * function turns into a message key. The helpers for time records convert them to dates first, and
 * a record may yield none.
 */
#include "app/playback/zq_section_range_check.h"

namespace zq_playback {

namespace {
constexpr double kMinuteSeconds = 60;
constexpr double kDaySeconds = 86400;
}  // namespace

const char *zqSectionRangeFaultKey(ZQSectionRangeFault fault) {
  switch (fault) {
    case ZQSectionRangeFault::None: return "";
    case ZQSectionRangeFault::StartNotBeforeEnd: return "开始时间不能大于结束时间";
    case ZQSectionRangeFault::SegmentUnderAMinute: return "分段的最小时间间隔为1分钟";
    case ZQSectionRangeFault::LongerThanADay: return "分段最长时间段为24小时";
    case ZQSectionRangeFault::EndNotBeforeNow: return "结束时间不能大于当前时间";
  }
  return "";
}

ZQSectionRangeFault zqCheckSectionRange(ZQPublicUtil::Date start, ZQPublicUtil::Date end,
                                        uint64_t segments, ZQPublicUtil::Date now) {
  // Written as a negated less-than, so equal times are refused too.
  if (!(start < end)) return ZQSectionRangeFault::StartNotBeforeEnd;
  // Whole spans rather than a segment's length times the count: a day cut
  // into 7 must not fail by a rounding.
  const double span = end - start;
  // 3 minutes in 4 pieces is 180 < 240 and fails; 4 minutes is 240 < 240 and passes.
  if (span < kMinuteSeconds * static_cast<double>(segments))
    return ZQSectionRangeFault::SegmentUnderAMinute;
  if (span > kDaySeconds) return ZQSectionRangeFault::LongerThanADay;
  if (!(end < now)) return ZQSectionRangeFault::EndNotBeforeNow;
  return ZQSectionRangeFault::None;
}

double zqSectionSegmentSeconds(const tagVEXTALTime &start, const tagVEXTALTime &end,
                               uint64_t segments) {
  const auto s = ZQPublicUtil::getDateWithTime(start);
  const auto e = ZQPublicUtil::getDateWithTime(end);
  // Also keeps a zero count out of the division below.
  if (!s || !e || segments == 0) return 0;
  return (*e - *s) / static_cast<double>(segments);
}

bool zqSectionSameTime(const tagVEXTALTime &a, const tagVEXTALTime &b) {
  return ZQPublicUtil::getDateWithTime(a) == ZQPublicUtil::getDateWithTime(b);
}

}  // namespace zq_playback
