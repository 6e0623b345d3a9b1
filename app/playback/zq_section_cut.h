#pragma once
// The segment overview's cutting without widgets: one channel's time range
// cut into 4 or 9 segments of equal length, the records of a search handed
// to the segments they fall into (clipped to them, a segment with records
// narrowed to its recorded part), the first range around the play time and
// the searched window the first search leaves. The overview's screen
// (ZQSectionRecordingViewController, app/playback/segments) holds the state
// and applies these.
//
// Device time records are read as Gregorian dates in the phone's zone
// (ZQPublicUtil's); a record turned back from a date loses its fraction of
// a second. A record that is no date (six zero fields) compares as nothing:
// it is never inside, before or after anything.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_play_data_bean.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_section_range_check.h"

namespace zq_playback {

using ZQSectionSegments = std::vector<std::shared_ptr<ZQPlayDataBean>>;

struct ZQSectionRange {
  tagVEXTALTime start{}, end{};
};

// ------------------------------------------------------- time arithmetic

// `a` is not later than `b`; false when either is no date.
bool zqSectionNotLater(const tagVEXTALTime &a, const tagVEXTALTime &b);
// `t` moved on by `seconds`; a zero record when `t` is no date.
tagVEXTALTime zqSectionTimeAdding(const tagVEXTALTime &t, double seconds);
// zqSectionSegmentSeconds, the length of one of n pieces: zq_section_range_check.h.
// The range lasts less than n minutes.
bool zqSectionShorterThanMinutes(const tagVEXTALTime &start, const tagVEXTALTime &end, uint32_t n);
// start + i × (end − start) ÷ n, the fraction dropped; i = n gives the end.
tagVEXTALTime zqSectionBound(const tagVEXTALTime &start, const tagVEXTALTime &end, uint32_t n,
                             uint32_t i);

// ------------------------------------------------------------ the range

inline constexpr double kSectionFirstHalfRange = 3600;   // either side of the play time
inline constexpr double kSectionSearchOverreach = 1800;  // searched past the range's end

// The range the overview opens with: an hour either side of the play time,
// its end held at the device's present time. A play time so late that the
// held end would not lie after the start gives the hour before the present.
ZQSectionRange zqSectionFirstRange(const tagVEXTALTime &playbackTime, double deviceNow);

// A new range chosen as two texts "yyyy-MM-dd HH:mm:ss"; nothing when a
// text is no date or the start is not before the end.
std::optional<ZQSectionRange> zqSectionRangeFromTexts(const std::string &start,
                                                      const std::string &end);
// The origin of the strip's offsets for a range starting at `date`: the
// midnight that begins its day (Gregorian, the phone's zone).
double zqSectionZeroClock(double date);

// Where the searched window ends after the first search of a range, which
// covered [start, range end + 1800 s]: at that end when it lies before the
// device's present time; else at the stop of the last record found, and
// with none found at the earlier of that end and the present time.
tagVEXTALTime zqSectionSearchedEnd(const tagVEXTALTime &rangeEnd, const ZQFindData::List &found,
                                   double deviceNow);

// ------------------------------------------------------------------ cut

// Grid position p holds the segment of chronological index order[p]: the
// grid fills column by column, so its rows read in time order (4: 0, 2, 1,
// 3; 9: 0, 3, 6, 1, 4, 7, 2, 5, 8).
std::vector<int32_t> zqSectionGridOrder(uint32_t n);
// The pane's segment list refilled with n new segments cutting [start, end]
// into equal shares, in grid order; the pane's copy index and flag reset.
void zqSectionCut(ZQRecordingViewDataBean &pane, const tagVEXTALTime &start,
                  const tagVEXTALTime &end, uint32_t n);
// The first (earliest) segment's start and the last (latest) segment's end;
// zero records for an empty list.
ZQSectionRange zqSectionLevelRange(const ZQSectionSegments &segments);
// The middle of that range as a date; nothing when it is no date.
std::optional<double> zqSectionMiddleDate(const ZQSectionSegments &segments);

// --------------------------------------------------------------- records

// The part of `record` inside [start, end] as a new record (start and stop
// only); touching ends count, giving a record of length 0. Null when they
// lie apart or a time is no date.
std::shared_ptr<ZQFindData> zqSectionClip(const ZQFindData *record, const tagVEXTALTime &start,
                                          const tagVEXTALTime &end);
// Every record of the list clipped to [start, end], in list order.
ZQFindData::List zqSectionClipped(const ZQFindData::List &records, const tagVEXTALTime &start,
                                  const tagVEXTALTime &end);
// [start, end] with the records of `records` clipped to it, narrowed to the
// first record's start and the last one's stop when any fell inside.
struct ZQSectionSpan {
  ZQSectionRange range;
  ZQFindData::List records;
};
ZQSectionSpan zqSectionNarrowed(const ZQFindData::List &records, const tagVEXTALTime &start,
                                const tagVEXTALTime &end);
// The records of a whole level: the first level's search clipped to the
// level's range (its first segment's start to its last segment's end).
ZQFindData::List zqSectionLevelRecords(const ZQFindData::List &firstLevelRecords,
                                       const ZQSectionSegments &segments);
// Each segment is given the records clipped to it (appended to its
// `videoRecordList`) and, holding any, narrowed to them; a segment without
// keeps its equal share.
void zqSectionDealRecords(const ZQSectionSegments &segments, const ZQFindData::List &records);

}  // namespace zq_playback
