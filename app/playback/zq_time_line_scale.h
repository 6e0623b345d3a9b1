#pragma once
// The playback time scale without widgets, shared by the time line under a
// playback pane and the segment screen's record strip: seconds ⇄ points at
// a graduation, where a span or a tick lands, the three runs of ticks and
// labels (earlier times, the device's daylight saving, later times) and
// the zoom setter's limits. Both views paint what `zqTimeLineDrawList` and
// `zqTimeLineRuns` hand back, so tests read the drawing as numbers.
//
// Coordinates: one slot (`halfHourWidth` points) stands for `gradution`
// minutes; the x offset of a moment is (midnight − moment) in points, so
// later moments have smaller offsets. Midnight is drawn at W/2 + xOffset
// (W the width the middle is taken from) and a moment with x offset o at
// W/2 + xOffset − o.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq_playback {

using ZQDate = double;

// ------------------------------------------------------------------ scale

// Points per second of play time; the seconds of a graduation are formed in
// single precision.
double zqRecordingsStepLength(double halfHourWidth, int32_t gradution);
// Play time (s) in half of `screenWidth` points.
double zqRecordingsHalfScreenWidthOfTime(double screenWidth, int32_t gradution,
                                         double halfHourWidth);
// Seconds ⇄ points at the scale; 0 while the line has no width.
double zqRecordingsPoints(double seconds, double halfHourWidth, int32_t gradution);
double zqRecordingsSeconds(double points, double halfHourWidth, int32_t gradution);
double zqRecordingsXOffset(ZQDate zeroClock, ZQDate date, double halfHourWidth, int32_t gradution);
ZQDate zqRecordingsDateAtOffset(ZQDate zeroClock, double xOffset, double halfHourWidth,
                                int32_t gradution);

// The width the middle of a time scale is taken from: the screen's, less
// 44 points each side in landscape on a notched screen.
double zqTimeLineCentreWidth(double screenWidth, bool landscape, bool notched);

// ---------------------------------------------------------------- drawing

struct ZQTimeLineColor {
  int r = 0, g = 0, b = 0;
  double alpha = 1;
  bool operator==(const ZQTimeLineColor &o) const {
    return r == o.r && g == o.g && b == o.b && alpha == o.alpha;
  }
};

struct ZQTimeLineRect {
  double x = 0, y = 0, width = 0, height = 0;
  ZQTimeLineColor color;
  bool stroked = true;  // outlined (line width 1) in the fill colour too
};
// A tick from (x, y) up to (x, y − height).
struct ZQTimeLineTick {
  double x = 0, y = 0, height = 0;
};
// A label whose text's top left corner is at (x, y).
struct ZQTimeLineLabel {
  double x = 0, y = 0;
  std::string text;
};

struct ZQTimeLineRunsDrawn {
  std::vector<ZQTimeLineTick> ticks;    // in x order, each position once
  std::vector<ZQTimeLineLabel> labels;  // in x order
};

// The device's daylight saving as the runs use it.
struct ZQTimeLineDst {
  int32_t shift = 0;       // seconds (`deviceTimeDST`)
  double offsetStart = 0;  // x offsets of the period's start and end
  double offsetEnd = 0;
  int64_t beginHour = 0, endHour = 0;  // the hours of the period's rules
};

// Ticks and labels over [0, bounds] with `slot` points between positions;
// positions alternate unlabelled and labelled, each labelled one
// `labelStep` minutes after its left neighbour. `gradution` chooses the text: 30 "H:00",
// others "H:MM" (with `hourLabels`, 60 also "H:00"). A slot that is not a
// positive finite width draws no runs.
struct ZQTimeLineRunsInput {
  int32_t gradution = 0;  // minutes per slot; 0: none (20-minute labels)
  double slot = 0;
  double midnight = 0;  // x of the shown day's midnight
  double bounds = 0;    // the view's width
  double offsetY = 0;   // the base line's y
  double tickHeight = 5, labelTickHeight = 5;
  bool hourLabels = false;           // levels 30 and 60 print whole hours
  int32_t labelStep = 0;             // minutes; 0: zqTimeLineLabelStep(gradution)
  std::optional<ZQTimeLineDst> dst;  // only when the period's mode holds
};
ZQTimeLineRunsDrawn zqTimeLineRuns(const ZQTimeLineRunsInput &in);
// Minutes between labelled positions at a graduation (20 without one).
int32_t zqTimeLineLabelStep(int32_t gradution);

// A recorded span's colour by record type (the segment-playback look draws
// every type in one colour).
ZQTimeLineColor zqTimeLineSpanColor(int32_t fileType, bool isSectionPlay);
inline constexpr ZQTimeLineColor kZQTimeLineFocusColor{86, 123, 236, 1};

// What the time line under a pane draws.
struct ZQTimeLineDrawInput {
  double centreWidth = 0;  // W
  double bounds = 0;       // the view's width
  double height = 0;       // the view's height
  double xOffset = 0;
  double halfHourWidth = 0;
  bool hasPane = false;   // a pane is selected
  int32_t gradution = 0;  // the pane's
  // Three numbers a span (start offset, width, type), and the focus
  // segment's two (start offset, width); a missing number reads as 0.
  std::vector<double> offsetRecordList, focusOffsetRecordList;
  bool isSectionPlay = false;
  bool landscapeOrFullScreen = false;
  // The pane's daylight saving (shift 0: none).
  ZQTimeLineDst dst;
};
struct ZQTimeLineDrawList {
  std::vector<ZQTimeLineRect> spans;  // recorded, then the focus segment's over them
  double offsetY = 0;                 // the base line, from x 0 to the bounds
  ZQTimeLineColor lineColor;          // the base line's and the ticks'
  ZQTimeLineRunsDrawn runs;           // labels: black, white on the dark bar
};
ZQTimeLineDrawList zqTimeLineDrawList(const ZQTimeLineDrawInput &in);

// ------------------------------------------------------------------- zoom

// The zoom setter's decision for a slot width `previous` → `width`.
struct ZQTimeLineZoom {
  bool applies = true;                 // false: the width equals the tick height, nothing changes
  double ratio = 1;                    // width / previous (infinite from 0)
  std::optional<std::string> refusal;  // the log line at a limit
  bool rescales = false;               // offsets are multiplied by `ratio`
};
// `tickHeight` the view's unlabelled tick height (0 before it is set up),
// `screenWidth` the screen's width, `gradution` the selected pane's (none
// without one).
ZQTimeLineZoom zqTimeLineZoom(double previous, double width, double tickHeight, double screenWidth,
                              std::optional<int32_t> gradution);
// The offsets and widths of a list of spans (`stride` numbers each) times
// `ratio`; the other numbers stay.
void zqTimeLineRescaleSpans(std::vector<double> &list, double ratio, size_t stride);

// The moment a line shows under its middle mark, to be shown there again
// once the line is laid out for another width: the zoom setter leaves the
// offset as it stands at its limits (and with a pane picked a narrow
// window's slot is past the lower limit of a wide one's), so the owner
// puts the line back on this moment at the new width. None while the line
// has no width or no day yet (nothing is shown to keep).
std::optional<ZQDate> zqTimeLineMomentToKeep(ZQDate zeroClock, double xOffset, double halfHourWidth,
                                             int32_t gradution);

}  // namespace zq_playback
