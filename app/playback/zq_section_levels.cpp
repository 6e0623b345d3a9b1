/*
 * Keeps the stack of levels a user has cut into, each with its records, segments, chosen row and a
 * flag telling whether it was stored with pictures. beginCut adds a level and storePictured fills
 * the top one; back and close remove levels and return the one to show again. lock_ guards the
 * stack and is not recursive, so the locking methods must not call each other. The free functions
 * prepare the next cut and keep its range at n minutes or more.
 */
#include "app/playback/zq_section_levels.h"

#include "app/foundation/zq_public_util.h"

namespace zq_playback {

// Takes no lock itself; its callers already hold lock_.
void ZQSectionLevels::freePictures(const Level &level) {
  for (const auto &segment : level.segments)
    if (segment) segment->freeYUVBuff();
}

void ZQSectionLevels::clear() {
  std::lock_guard<std::mutex> hold(lock_);
  for (const Level &level : levels_) freePictures(level);
  levels_.clear();
}

void ZQSectionLevels::beginCut(const ZQFindData::List &records, bool replacesLevel) {
  std::lock_guard<std::mutex> hold(lock_);
  // A replacement leaves the current level untouched here, so its old segments and pictures stay
  // until storePictured brings new ones. On an empty stack a level is added anyway.
  if (replacesLevel && !levels_.empty()) return;
  levels_.push_back(Level{records, {}, 0, false});
}

void ZQSectionLevels::storePictured(const ZQSectionSegments &segments, int64_t row) {
  std::lock_guard<std::mutex> hold(lock_);
  if (levels_.empty()) return;
  Level &level = levels_.back();
  // The lists compare by pointer: storing the same segments again keeps their pictures, while
  // other segments free the old ones before the list is overwritten.
  if (level.segments != segments) freePictures(level);
  level.segments = segments;
  level.row = row;
  level.pictured = true;
}

void ZQSectionLevels::rememberRow(int64_t row) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!levels_.empty()) levels_.back().row = row;
}

int64_t ZQSectionLevels::sectionCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  // Gives 0 for the first level alone and -1 for an empty stack; the cast comes first so the
  // subtraction cannot wrap.
  return static_cast<int64_t>(levels_.size()) - 1;
}

size_t ZQSectionLevels::count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return levels_.size();
}

bool ZQSectionLevels::hasRecords() const {
  std::lock_guard<std::mutex> hold(lock_);
  return !levels_.empty() && !levels_.back().records.empty();
}

ZQFindData::List ZQSectionLevels::firstLevelRecords() const {
  std::lock_guard<std::mutex> hold(lock_);
  return levels_.empty() ? ZQFindData::List{} : levels_.front().records;
}

std::optional<ZQSectionLevels::Shown> ZQSectionLevels::back() {
  std::lock_guard<std::mutex> hold(lock_);
  if (levels_.empty()) return std::nullopt;
  freePictures(levels_.back());
  levels_.pop_back();
  // Levels that never got pictures cannot be shown and are skipped. With A pictured, B not and C
  // on top, going back from C lands on A.
  while (!levels_.empty() && !levels_.back().pictured) {
    freePictures(levels_.back());
    levels_.pop_back();
  }
  if (levels_.empty()) return std::nullopt;
  return Shown{levels_.back().segments, levels_.back().row};
}

std::optional<ZQSectionLevels::Shown> ZQSectionLevels::close() {
  std::lock_guard<std::mutex> hold(lock_);
  // Checked before anything is freed, so a failed close leaves the stack as it was.
  if (levels_.empty() || !levels_.front().pictured) return std::nullopt;
  for (size_t i = 1; i < levels_.size(); ++i) freePictures(levels_[i]);
  levels_.resize(1);
  return Shown{levels_.front().segments, levels_.front().row};
}

ZQSectionRange zqSectionRecountRange(const ZQSectionSegments &segments, uint32_t n) {
  ZQSectionRange r = zqSectionLevelRange(segments);
  // With n = 4, a level from 10:07 to 10:09 is extended to 10:11. A range without dates is not
  // "shorter" and passes through unchanged.
  if (zqSectionShorterThanMinutes(r.start, r.end, n))
    r.end = zqSectionTimeAdding(r.start, n * 60.0);
  return r;
}

ZQSectionSpan zqSectionCutAgainSpan(const ZQPlayDataBean &segment, uint32_t n,
                                    const ZQFindData::List &firstLevelRecords) {
  ZQSectionSpan span{{segment.sectionStartTime, segment.sectionEndTime},
                     segment.videoRecordList.snapshot()};
  if (!zqSectionShorterThanMinutes(span.range.start, span.range.end, n)) return span;
  // n minutes from the segment's start, the records of the first level's
  // search inside them. Not narrowed to those records: a segment with
  // records already starts at its first, so narrowing could only bring the
  // end back under n minutes, and the new segments under a minute.
  span.range.end = zqSectionTimeAdding(span.range.start, n * 60.0);
  // The segment's own records were clipped at its old end, so the added minutes can only be filled
  // from the first level's.
  span.records = zqSectionClipped(firstLevelRecords, span.range.start, span.range.end);
  return span;
}

bool zqSectionSegmentsAreOneMinute(const ZQSectionSegments &segments, uint32_t n) {
  const ZQSectionRange r = zqSectionLevelRange(segments);
  const auto s = ZQPublicUtil::getDateWithTime(r.start), e = ZQPublicUtil::getDateWithTime(r.end);
  return s && e && *e - *s == n * 60.0;
}

std::optional<ZQSectionBarState> zqSectionBarState(const ZQSectionSegments &segments, int64_t row,
                                                   uint32_t n) {
  // The sign is tested before the cast, which would turn a negative row into a huge index.
  if (row < 0 || static_cast<size_t>(row) >= segments.size() || !segments[static_cast<size_t>(row)])
    return std::nullopt;
  const bool enabled = segments[static_cast<size_t>(row)]->isEnadble;
  // The second flag also goes off once the level spans exactly n minutes, 240 s for n = 4, when
  // its equal shares are down to one minute.
  return ZQSectionBarState{enabled, enabled && !zqSectionSegmentsAreOneMinute(segments, n), enabled,
                           enabled};
}

}  // namespace zq_playback
