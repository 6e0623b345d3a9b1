#pragma once
// What the segment overview's other panels ask of the cut panel (the current
// level's segments, the count they were cut into, the selection, the
// chooser's new range, and for the levels panel the split levels, the
// range of the current level, the pass's end and a cut of given records). The panel implements it;
// the overview hands it once, at its set-up, to the panels that need it (their Peers), so that no
// panel asks it through the screen.

#include <cstdint>
#include <string>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_section_cut.h"
#include "app/playback/zq_section_levels.h"

class ZQSectionOverviewCutCalls {
 public:
  using Segments = zq_playback::ZQSectionSegments;

  // The current level's segments, in grid order.
  virtual Segments segments() const = 0;
  // The count they were cut into, 4 or 9.
  virtual uint64_t segmentCount() const = 0;
  // The selected segment's row.
  virtual int64_t selectedRow() const = 0;
  // The chooser's texts "yyyy-MM-dd HH:mm:ss"; a text that is no date
  // changes nothing.
  virtual void resetTimeSectionWithStartTime(const std::string &start, const std::string &end) = 0;

  // The count the level is cut into, set (4 or 9).
  virtual void setSegmentCount(uint64_t n) = 0;
  // The range of the current level, set.
  virtual void setRange(const tagVEXTALTime &start, const tagVEXTALTime &end) = 0;
  // The cut running re-cuts the current level with the other count.
  virtual void setFourOrNineSection(bool recount) = 0;
  // The picture pass of the current cut has finished (or is taken as
  // finished).
  virtual bool passEnded() const = 0;
  virtual void setPassEnded(bool ended) = 0;
  // The split levels: each level's records, segments and selected row.
  virtual zq_playback::ZQSectionLevels &cutLevels() = 0;
  // `records` cut into the current level's segments over start..end.
  virtual void setSectionRecordFrameImageList(const ZQFindData::List &records,
                                              const tagVEXTALTime &start,
                                              const tagVEXTALTime &end) = 0;

 protected:
  ~ZQSectionOverviewCutCalls() = default;
};
