#pragma once
// What the segment playing screen's other panels ask of the records panel
// (the record search and replay, the line's origin and its date conversions).
// The panel implements it; the screen hands it once, at its set-up, to the
// panels that need it (their Peers), so that no panel asks it through the
// screen or includes its header.

#include <memory>
#include <optional>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"
#include "app/playback/segments/zq_section_records_search.h"

class ZQSectionRecordsCalls {
 public:
  // The date at the line's x.
  virtual double absDateFromXoffset(double x) = 0;
  // A recording's start date.
  virtual std::optional<double> getDateWithFindData(const std::shared_ptr<ZQFindData> &record) = 0;
  // A device time's date.
  virtual std::optional<double> getDateWithTime(const tagVEXTALTime &time) = 0;
  // The recording that holds a time.
  virtual std::shared_ptr<ZQFindData> getFindDataWithSelectTime(const tagVEXTALTime &time) = 0;
  // Found recordings merged into the pane's.
  virtual void getVideoRecordListWithNewList(ZQFindData::List newList) = 0;
  // Half the search window, in seconds.
  virtual double halfSpan() const = 0;
  // The line centred on a date.
  virtual void initTimeWithDate(std::optional<double> date) = 0;
  // The line placed at a recording.
  virtual void locationTimeLineViewWithTime(const tagVEXTALTime &time) = 0;
  // A search to send off the main thread.
  virtual ZQSectionRecordsSearch search() = 0;
  // The half screen spans `half` seconds.
  virtual void spanChanged(double half) = 0;
  // The line's spans redrawn (none: emptied).
  virtual void timeToSpaceWithNewList(const std::optional<ZQFindData::List> &list) = 0;
  // The line's x of a date.
  virtual double xOffsetFromAbsDate(double date) = 0;
  // The origin of the line's x axis.
  virtual double lineOrigin() const = 0;

 protected:
  ~ZQSectionRecordsCalls() = default;
};
