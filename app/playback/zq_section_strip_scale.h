#pragma once
// The segment overview's record strip without widgets: the scale chosen
// for a range, the strip's usable width, the record bars, where the two
// sliders stand and the times under them, the window of the day the strip
// shows, and the range title with its styled parts. The overview's screen
// holds the strip and applies these.
//
// One graduation of `halfHourWidth` points stands for `gradutionState`
// minutes; the x offset of a date is (zero clock − date) in points, so
// later dates lie at smaller offsets (the recordings screen's scale,
// zq_recordings_screen_time_line.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"

namespace zq_playback {

struct ZQSectionStripScale {
  double halfHourWidth = 0;
  int32_t gradutionState = 30;
};

// The strip's usable width: the shorter side of the screen in portrait, the
// longer one in landscape, less 44 points on either side of a notch.
double zqSectionStripWidth(double boundsWidth, double boundsHeight, bool landscape,
                           bool notchedScreen);
// A range of at least 3.5 hours shows 24 hours across the width less 10
// points (60 minutes a graduation), a shorter one eight graduations: 30
// minutes each above half an hour, else 5.
ZQSectionStripScale zqSectionStripScaleForRange(double rangeSeconds, double width);
// The standard and the smallest graduation width at a usable width.
double zqSectionStripUnitWidth(double width);
double zqSectionStripSmallestUnitWidth(double width);

double zqSectionStripXOffset(double zeroClock, double date, const ZQSectionStripScale &scale);
// The record of the date at an offset, the fraction of a second dropped.
tagVEXTALTime zqSectionStripTimeAtOffset(double zeroClock, double xOffset,
                                         const ZQSectionStripScale &scale);

// Two numbers per record, in list order: its start's offset, its width.
std::vector<double> zqSectionStripBars(const ZQFindData::List &records, double zeroClock,
                                       const ZQSectionStripScale &scale);

// The sliders over [from, to] with the strip at `xOffset` (the offset of
// the time at its centre): their centre x in the strip and their times.
struct ZQSectionSliders {
  double leftX = 0, rightX = 0;
  tagVEXTALTime leftTime{}, rightTime{};
};
ZQSectionSliders zqSectionSliders(double width, double zeroClock, double xOffset,
                                  const ZQSectionStripScale &scale, double from, double to);
// The span the sliders mark for a level: from its records' first start to
// their last stop, or the level's range when it has none; nothing when
// neither gives dates.
struct ZQSectionDateSpan {
  double from = 0, to = 0;
};
std::optional<ZQSectionDateSpan> zqSectionSliderSpan(const ZQFindData::List &records,
                                                     const tagVEXTALTime &rangeStart,
                                                     const tagVEXTALTime &rangeEnd);

// The strip drawn for a level: centred on `middle`, a bar per record of the
// level (none for a level whose search found nothing) and the sliders over
// the records' span, else over the level's range [rangeStart, rangeEnd].
struct ZQSectionStripDrawing {
  double xOffset = 0;
  std::vector<double> bars;
  std::optional<ZQSectionSliders> sliders;  // none when no span has dates
};
ZQSectionStripDrawing zqSectionStripForLevel(const ZQFindData::List &levelRecords,
                                             const tagVEXTALTime &rangeStart,
                                             const tagVEXTALTime &rangeEnd, double zeroClock,
                                             double middle, const ZQSectionStripScale &scale,
                                             double width);

// The part of the day the strip shows with `middle` at its centre.
ZQSectionDateSpan zqSectionVisibleWindow(double middle, double width,
                                         const ZQSectionStripScale &scale);

// "yyyy/MM/dd HH:mm - yyyy/MM/dd HH:mm"; empty when a time is no date.
std::string zqSectionRangeTitle(const tagVEXTALTime &start, const tagVEXTALTime &end);
// The styled parts of a range title of more than 34 characters (none for a
// shorter one): both dates and the dash plainly, both times in the theme
// colour and larger; the blanks between keep the button's own style.
struct ZQSectionTitleRun {
  size_t from = 0, count = 0;
  bool themeColour = false;
  double pointSize = 0;
};
std::vector<ZQSectionTitleRun> zqSectionRangeTitleRuns(const std::string &title, bool landscape);

}  // namespace zq_playback
