/*
 * Answers drags, pinches and a press of OK on the record strip with plain values and touches no
 * view. The slider moves and the reading of times depend only on the positions and the scale
 * passed in. The pinch alone keeps state, `stored_`, which Began writes and a scale step rewrites,
 * so Began has to reach `handle` before Changed does. `zqSectionStripOk` takes two slider times,
 * drops their seconds, has the range checked and only then compares it with the level's own.
 */
#include "app/playback/zq_section_strip_gestures.h"

#include "app/playback/zq_time_line_scale.h"

namespace zq_playback {

namespace {

constexpr double kStripGestureMinute = 60;

// Both numbers end up as divisors when points are turned into time and back, so the slider moves
// give up first when either is not positive.
bool hasScale(const ZQSectionStripScale &scale) {
  return scale.halfHourWidth > 0 && scale.gradutionState > 0;
}
// The points `segments` minutes take on the strip.
double minutesWidth(uint64_t segments, const ZQSectionStripScale &scale) {
  // Four segments at 40 points per 5 minutes take 4 × 40 / 5 = 32 points.
  return static_cast<double>(segments) * scale.halfHourWidth / scale.gradutionState;
}
// Strictly shorter: a gap of exactly the segments' minutes passes and the pan is applied
// unchanged.
bool shorterThanTheSegments(double points, uint64_t segments, const ZQSectionStripScale &scale) {
  return zqRecordingsSeconds(points, scale.halfHourWidth, scale.gradutionState) <
         static_cast<double>(segments) * kStripGestureMinute;
}

}  // namespace

std::optional<double> zqSectionLeftSliderMove(double leftX, double rightX, double translation,
                                              uint64_t segments, const ZQSectionStripScale &scale) {
  if (!hasScale(scale)) return std::nullopt;
  const double to = leftX + translation;
  if (to < 0 || to >= rightX) return std::nullopt;
  if (shorterThanTheSegments(rightX - to, segments, scale))
    translation = rightX - leftX - minutesWidth(segments, scale);
  // After a zoom the sliders may already lie closer than the segments'
  // minutes; the held place must not leave the strip either.
  if (leftX + translation < 0) return std::nullopt;
  return translation;
}

// Mirror of the left move with the screen's width as the outer limit. With sliders at 100 and 200,
// a 32-point minimum and a pan of -90, the gap would be 10, so the pan becomes 32 + 100 - 200 =
// -68 and the slider rests at 132.
std::optional<double> zqSectionRightSliderMove(double leftX, double rightX, double translation,
                                               uint64_t segments, const ZQSectionStripScale &scale,
                                               double boundsWidth) {
  if (!hasScale(scale)) return std::nullopt;
  const double to = rightX + translation;
  if (to <= leftX || to > boundsWidth) return std::nullopt;
  if (shorterThanTheSegments(to - leftX, segments, scale))
    translation = minutesWidth(segments, scale) + leftX - rightX;
  // Checked again because holding the gap can push the slider outwards, against the pan: from 350
  // and 360 a pan of -1 turns into 32 + 350 - 360 = 22, which would end at 382 on a 375-point
  // screen.
  if (rightX + translation > boundsWidth) return std::nullopt;
  return translation;
}

tagVEXTALTime zqSectionSliderLineTime(double zeroClock, double backgroundWidth, double lineCentreX,
                                      double xOffset, const ZQSectionStripScale &scale) {
  // Read at the line's centre, where the sliders are placed: read 0.6
  // points off, the times would drift from the dates the sliders were put
  // on each time the strip moves.
  const double offset = backgroundWidth * 0.5 - lineCentreX + xOffset;
  return zqSectionStripTimeAtOffset(zeroClock, offset, scale);
}

ZQPublicUtil::Date zqSectionMiddleDateAtOffset(double zeroClock, double xOffset,
                                               const ZQSectionStripScale &scale) {
  return zqRecordingsDateAtOffset(zeroClock, xOffset, scale.halfHourWidth, scale.gradutionState);
}

ZQSectionPinchStep ZQSectionStripPinch::handle(int32_t state, double pinchScale,
                                               int32_t gradutionState, double unitWidth,
                                               double width) {
  const double standard = zqSectionStripUnitWidth(width);
  const double smallest = zqSectionStripSmallestUnitWidth(width);
  ZQSectionPinchStep step;
  step.gradutionState = gradutionState;
  step.unitWidth = unitWidth;
  if (state == Began) {
    // Later Changed events multiply this width and not the last one shown, since the gesture's
    // scale counts from its start.
    stored_ = static_cast<float>(unitWidth * pinchScale);
    step.unitWidth = stored_;
  } else if (state == Changed) {
    step.unitWidth = pinchScale * stored_;
  }
  // The finest scale is not magnified, and no scale shrinks below a day
  // across the strip; neither redraws.
  if (gradutionState == 5 && pinchScale > 1) {
    step.unitWidth = standard;
    return step;
  }
  if (step.unitWidth < smallest) {
    step.unitWidth = smallest;
    return step;
  }
  int32_t next = gradutionState;
  // At width 375 the standard is 46.875, so a step in comes at 93.75 and a step out at 23.4375.
  // Between 60 and 30 minutes the points per minute stay equal across the step (93.75 / 60 =
  // 46.875 / 30); between 30 and 5 they jump.
  if (step.unitWidth >= 2 * standard) {
    if (gradutionState == 60)
      next = 30;
    else if (gradutionState == 30)
      next = 5;
  } else if (step.unitWidth <= standard / 2) {
    if (gradutionState == 5)
      next = 30;
    else if (gradutionState == 30)
      next = 60;
  }
  if (next != gradutionState) {
    step.gradutionState = next;
    step.unitWidth = standard;
    // The pinch goes on from the standard width. If the caller left the gesture's scale at 2, the
    // next event would again give 93.75 and step once more.
    stored_ = static_cast<float>(standard);
    step.stepped = true;
  }
  step.redraw = true;
  step.search = state == Ended;
  return step;
}

ZQSectionStripOk zqSectionStripOk(const tagVEXTALTime &leftSliderTime,
                                  const tagVEXTALTime &rightSliderTime, uint64_t segments,
                                  ZQPublicUtil::Date now, const ZQSectionRange &level) {
  // Copies are cut to the minute before the check, so 10:00:30 to 10:04:20 counts as 10:00 to
  // 10:04, a full four minutes.
  tagVEXTALTime left = leftSliderTime, right = rightSliderTime;
  left.dwSecond = 0;
  right.dwSecond = 0;
  const auto from = ZQPublicUtil::getDateWithTime(left);
  const auto to = ZQPublicUtil::getDateWithTime(right);
  ZQSectionStripOk ok;
  // A slider time that is no date gives no start before any end.
  ok.fault = from && to ? zqCheckSectionRange(*from, *to, segments, now)
                        : ZQSectionRangeFault::StartNotBeforeEnd;
  if (ok.fault != ZQSectionRangeFault::None) return ok;
  // Past the fault check both dates exist, because a missing one has already been given a fault;
  // the dereferences below rely on that.
  if (zqSectionSameTime(left, level.start) && zqSectionSameTime(right, level.end)) {
    ok.outcome = ZQSectionStripOk::Outcome::Unchanged;
    return ok;
  }
  ok.outcome = ZQSectionStripOk::Outcome::NewRange;
  ok.start = ZQPublicUtil::getDateStringWithDate(*from);
  ok.end = ZQPublicUtil::getDateStringWithDate(*to);
  return ok;
}

}  // namespace zq_playback
