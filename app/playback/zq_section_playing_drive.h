#pragma once
// The segment playing screen's time line drive without widgets: what a
// step of the line does once it passes the current recording's end, the
// stretch to search when the line shows more than the searched window, and
// where a drag plays. The screen (ZQSectionRecordPlayingViewController,
// app/playback/segments) holds the state and applies these. Dates are
// seconds since 1970 in the phone's zone.

#include <memory>
#include <optional>

#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_section_playing_search.h"

namespace zq_playback {

// ----------------------------------------------------------- line steps

// A step of the line to `lineDate` with `current` the pane's recording.
struct ZQSectionLineStep {
  enum class Kind {
    Within,         // still inside (or no end known past it): nothing more
    NextRecord,     // play `next` from its start (none when past the list)
    SearchFurther,  // the last listed recording is played out: search on
  };
  Kind kind = Kind::Within;
  size_t next = 0;  // the position of the recording to play, for NextRecord
};
ZQSectionLineStep zqSectionLineStep(const ZQFindData::List &list,
                                    const std::shared_ptr<ZQFindData> &current,
                                    ZQSectionDate lineDate);

// ---------------------------------------------------- the searched window

// The line's time `now` with the window [start, end] and `half` seconds of
// recording on each side of the line. `dragged`: after a drag (only the
// missing side is searched), else after a zoom (both sides with half an
// hour more, unless the window already holds them).
struct ZQSectionWindowCheck {
  bool search = false;
  ZQSectionDate from = 0, to = 0;  // the stretch to search
  // The window's ends widened to the stretch where it reaches past them;
  // a search that finds recordings widens them the same way again.
  std::optional<ZQSectionDate> newStart, newEnd;
};
ZQSectionWindowCheck zqSectionWindowCheck(ZQSectionDate now, ZQSectionDate start, ZQSectionDate end,
                                          double half, bool dragged);

// --------------------------------------------------------------- drag play

// What a drag that ended at `toDate` asks to play: the first recording
// that holds it strictly inside (`isMiddle`), else the last one; none in an
// empty list.
struct ZQSectionDragRequest {
  ZQSectionDate toDate = 0;
  std::shared_ptr<ZQFindData> info;
  bool isMiddle = false;
};
ZQSectionDragRequest zqSectionDragRequest(const ZQFindData::List &list, ZQSectionDate toDate);

// Where the request plays: inside its recording at `toDate`; else from the
// start of the first recording that starts after it (`movedToStart`);
// nothing (`record` null) when the time lies before the first recording's
// start or after the last one's stop.
struct ZQSectionDragChoice {
  std::shared_ptr<ZQFindData> record;
  ZQSectionDate toDate = 0;
  bool movedToStart = false;
};
ZQSectionDragChoice zqSectionDragChoice(const ZQFindData::List &list,
                                        const ZQSectionDragRequest &request);

}  // namespace zq_playback
