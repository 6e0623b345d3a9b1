#pragma once
// The segment overview's record strip answering the user, without widgets:
// how far a slider drag may move a slider, the times under the slider lines
// and the strip's centre as the strip moves, the pinch that zooms the strip
// and steps its scale, and the OK of the adjustment panel. The overview's
// screen (ZQSectionRecordingViewController) moves the views and calls these.
//
// Offsets and scales are the strip's (zq_section_strip_scale.h): a
// graduation of `halfHourWidth` points stands for `gradutionState` minutes,
// and later dates lie at smaller offsets.

#include <cstdint>
#include <optional>
#include <string>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_section_cut.h"
#include "app/playback/zq_section_range_check.h"
#include "app/playback/zq_section_strip_scale.h"

namespace zq_playback {

// ------------------------------------------------------------- sliders

// A pan of `translation` points on the left slider, the sliders' centres at
// `leftX` and `rightX`: the translation to apply, held so that the range
// keeps at least `segments` minutes (the slider then stops exactly that far
// before the other), or nothing when the slider stays where it is (moved
// below 0 or onto the right slider).
std::optional<double> zqSectionLeftSliderMove(double leftX, double rightX, double translation,
                                              uint64_t segments, const ZQSectionStripScale &scale);
// The same for the right slider, which stays when moved onto the left one
// or beyond `boundsWidth`, the screen's width.
std::optional<double> zqSectionRightSliderMove(double leftX, double rightX, double translation,
                                               uint64_t segments, const ZQSectionStripScale &scale,
                                               double boundsWidth);

// The time under a slider line centred at `lineCentreX` in the strip's
// background view, `backgroundWidth` wide, with the strip at `xOffset`; the
// fraction of a second dropped.
tagVEXTALTime zqSectionSliderLineTime(double zeroClock, double backgroundWidth, double lineCentreX,
                                      double xOffset, const ZQSectionStripScale &scale);
// The date under the strip's centre when the strip stands at `xOffset`.
ZQPublicUtil::Date zqSectionMiddleDateAtOffset(double zeroClock, double xOffset,
                                               const ZQSectionStripScale &scale);

// --------------------------------------------------------------- pinch

// What one pinch event does to the strip.
struct ZQSectionPinchStep {
  double unitWidth = 0;        // the strip's new `halfHourWidth`
  int32_t gradutionState = 0;  // its new minutes per graduation
  bool stepped = false;        // the scale changed: set the pinch's scale back to 1
  bool redraw = false;         // re-centre and redraw the strip
  bool search = false;         // the pinch ended: schedule the deferred search
};

// The strip's pinch. It keeps the unit width the running pinch started
// from; the screens once shared one such width for the program's lifetime,
// but a pinch always begins by storing it, so one per screen behaves alike.
class ZQSectionStripPinch {
 public:
  enum State : int32_t { Began = 1, Changed = 2, Ended = 3 };

  // `state` and `pinchScale` are the gesture's; `gradutionState` and
  // `unitWidth` the strip's now; `width` the usable width of the strip.
  ZQSectionPinchStep handle(int32_t state, double pinchScale, int32_t gradutionState,
                            double unitWidth, double width);
  float storedWidth() const { return stored_; }

 private:
  float stored_ = 0;  // 32 bits, as the screens have always kept it
};

// ------------------------------------------------------------------ OK

// The adjustment panel's OK with the sliders at `leftSliderTime` and
// `rightSliderTime`, both taken to the minute.
struct ZQSectionStripOk {
  enum class Outcome { Refused, Unchanged, NewRange };
  Outcome outcome = Outcome::Refused;
  ZQSectionRangeFault fault = ZQSectionRangeFault::None;  // why, when refused
  std::string start, end;  // "yyyy-MM-dd HH:mm:ss", for a new range only
};
// `level` is the current split level's range (its first segment's start to
// its last segment's end), `now` the device's present time.
ZQSectionStripOk zqSectionStripOk(const tagVEXTALTime &leftSliderTime,
                                  const tagVEXTALTime &rightSliderTime, uint64_t segments,
                                  ZQPublicUtil::Date now, const ZQSectionRange &level);

}  // namespace zq_playback
