#pragma once
// What the segment overview's other panels ask of the cut panel (the current
// level's segments, the count they were cut into, the selection and the
// chooser's new range). The panel implements it; the overview hands it once,
// at its set-up, to the panels that need it (their Peers), so that no panel
// asks it through the screen.

#include <cstdint>
#include <string>

#include "app/playback/zq_section_cut.h"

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

 protected:
  ~ZQSectionOverviewCutCalls() = default;
};
