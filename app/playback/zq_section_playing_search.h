#pragma once
// The segment playing screen's search and replay without widgets: device
// times as texts and dates, the recording that covers a chosen time, the
// merge of a search's recordings into the pane's list, where replay starts,
// the time line's spans and what a search that found nothing ends. The
// screen (ZQSectionRecordPlayingViewController, app/playback/segments) holds
// the state and applies these. Dates are seconds since 1970 in the phone's
// zone (ZQPublicUtil's).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"

namespace zq_playback {

using ZQSectionDate = double;

// "%i-%i-%i %i:%i:%i": year, month, day, hour, minute, second, no zero fill.
std::string zqSectionTimeString(const tagVEXTALTime &time);
// The date of that text (nothing when it is no date, as for a zero time).
std::optional<ZQSectionDate> zqSectionDateWithTime(const tagVEXTALTime &time);

// The recording that plays a chosen time: the first (in list order) that
// holds it strictly inside, whose `selectTime` becomes the time; else the
// first that starts at or after it, its `selectTime` left alone; else the
// last one; null for an empty list or a time that is no date.
std::shared_ptr<ZQFindData> zqSectionFindDataWithSelectTime(const ZQFindData::List &list,
                                                            const tagVEXTALTime &time);

// The pane's list after a search found `found`: every recording once (a
// found one with the start and stop of one already listed is dropped, the
// listed one stays), in start order, recordings with the same start in the
// order they came (listed first).
ZQFindData::List zqSectionMergedRecordList(const ZQFindData::List &listed,
                                           const ZQFindData::List &found);

// Where a recording's replay begins: its `selectTime` once set (a non-zero
// year), else its start.
tagVEXTALTime zqSectionReplayStartTime(const ZQFindData &record);
// The date the time line stands at for `record` when `current` is the
// pane's current recording: `record`'s `selectTime` while `current`'s is
// set, else `record`'s start.
std::optional<ZQSectionDate> zqSectionDateWithFindData(const ZQFindData &record,
                                                       const ZQFindData *current);

// Three numbers per recording, in list order: the x offset of its start,
// its width and 1.
std::vector<double> zqSectionSpans(const ZQFindData::List &list, ZQSectionDate zeroClock,
                                   double halfHourWidth, int32_t gradution);

// A search that found nothing ends playback when the red line stands at or
// after the stop of the pane's last listed recording (a list without one:
// always, as nothing lies ahead).
bool zqSectionEmptySearchEndsPlayback(const ZQFindData::List &listed,
                                      std::optional<ZQSectionDate> redLineDate);

// The search window [time − half, time + half] around a time text
// "yyyy-MM-dd HH:mm:ss"; nothing when the text is no date.
struct ZQSectionWindow {
  tagVEXTALTime start{}, stop{}, select{};
};
std::optional<ZQSectionWindow> zqSectionWindowAround(const std::string &timeText,
                                                     double halfWidthSeconds);

}  // namespace zq_playback
