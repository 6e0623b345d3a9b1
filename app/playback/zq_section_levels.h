#pragma once
// The segment overview's split levels without widgets: each cut again of a
// segment opens a level below the current one, the 4 and 9 buttons cut the
// current level anew in place, back returns one level up to the row that
// was selected there, close returns to the first. A level is made when its
// cut starts (with the records its cut was dealt) and holds its segments
// and selected row once its picture pass has finished; back and close only
// return to such a level, so a level whose pass never finished is dropped
// and the one above it shown instead.
//
// One object per overview; its operations take a lock, so the picture pass
// may store its level from its own queue.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_section_cut.h"

namespace zq_playback {

class ZQSectionLevels {
 public:
  // What back or close put on the screen: a level's segments and its row.
  struct Shown {
    ZQSectionSegments segments;
    int64_t row = 0;
  };

  // Every level dropped, the pictures of their segments freed (a new range).
  void clear();
  // A cut starts, dealt `records`: with `replacesLevel` (the other count on
  // the same level) the current level keeps its place, its records and,
  // until the new pictures are complete, its last complete segments;
  // otherwise a new level is added below the current one.
  void beginCut(const ZQFindData::List &records, bool replacesLevel);
  // The current cut's pictures are complete: its segments and selected row
  // stored on the current level (a replaced level's earlier ones freed
  // unless they are the same segments).
  void storePictured(const ZQSectionSegments &segments, int64_t row);
  // The row selected on the current level (the overview remembers it once
  // the level's pass has finished).
  void rememberRow(int64_t row);

  // Index of the current level, 0 for the first; −1 before the first cut.
  int64_t sectionCount() const;
  size_t count() const;
  // The current level's cut was dealt records (a search that found nothing
  // leaves the strip, the 4 and 9 re-cut and segment playback without).
  bool hasRecords() const;
  // The records of the first level's search: every deeper level's records
  // are taken from them.
  ZQFindData::List firstLevelRecords() const;

  // Back: the current level dropped (the pictures of its stored segments
  // freed) and, above it, every level whose pass never finished; the level
  // then current is shown. Nothing when no finished level lies above: the
  // overview is left (every level is then dropped).
  std::optional<Shown> back();
  // Close: every level below the first dropped, their pictures freed, and
  // the first shown; nothing, and nothing dropped, while the first level's
  // pass has not finished.
  std::optional<Shown> close();

 private:
  struct Level {
    ZQFindData::List records;
    ZQSectionSegments segments;
    int64_t row = 0;
    bool pictured = false;
  };
  static void freePictures(const Level &level);

  mutable std::mutex lock_;
  std::vector<Level> levels_;
};

// ------------------------------------------- the count buttons, cut again

// The range the other count cuts the current level's segments into: the
// level's range, its end moved on to n minutes after its start when it is
// shorter, so that no new segment lasts under a minute.
ZQSectionRange zqSectionRecountRange(const ZQSectionSegments &segments, uint32_t n);
// The range and records a cut again of `segment` cuts into n: the segment's
// range and records, or, for a segment shorter than n minutes, the n
// minutes from its start with the first level's records clipped to them.
ZQSectionSpan zqSectionCutAgainSpan(const ZQPlayDataBean &segment, uint32_t n,
                                    const ZQFindData::List &firstLevelRecords);
// Cut again is refused once every segment lasts one minute: the level
// lasts n minutes exactly.
bool zqSectionSegmentsAreOneMinute(const ZQSectionSegments &segments, uint32_t n);

// The segment buttons for the selected row: save, cut again, play and the
// count button not chosen follow whether the segment is enabled (its
// picture shown), cut again refused besides once the segments last a
// minute. Nothing changes (none) with the row out of range.
struct ZQSectionBarState {
  bool save = false, cutAgain = false, play = false, otherCount = false;
};
std::optional<ZQSectionBarState> zqSectionBarState(const ZQSectionSegments &segments, int64_t row,
                                                   uint32_t n);

}  // namespace zq_playback
