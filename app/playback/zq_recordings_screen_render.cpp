/*
 * Turns a pane's state into a loading-cover decision, and one pinch event into the time line's
 * next width and graduation. Neither function keeps anything between calls, so the caller has to
 * carry the returned width, pinch start and scale into the next step.
 */
#include "app/playback/zq_recordings_screen_render.h"

namespace zq_playback {

std::optional<bool> zqRecordLoadingCoverShown(int64_t width, int64_t height, bool progressSucceed,
                                              bool fishEyeMode, bool hasFrameData) {
  if (width <= 0 || height <= 0 || !progressSucceed) return std::nullopt;
  return fishEyeMode && !hasFrameData;
}

ZQRecordPinchStep zqRecordPinchStep(const ZQRecordPinchInput &in) {
  ZQRecordPinchStep out;
  const double W = in.screenWidth;
  out.gradution = in.gradution;
  out.pinchStart = in.pinchStart;
  out.scale = in.scale;
  if ((in.gradution == 60 && in.scale < 1) || (in.gradution == 5 && in.scale > 1)) {
    out.atEnd = true;
    out.halfHourWidth = W / 8;
    return out;
  }

  double H = in.halfHourWidth;
  if (in.gestureState == 1) {
    H = in.scale * H;
    out.pinchStart = static_cast<float>(H);
  } else if (in.gestureState == 2) {
    // The gesture's scale is cumulative, so a change multiplies the stored start; multiplying the
    // current width would compound it.
    H = in.scale * in.pinchStart;
  }

  // Past a quarter of the screen the scale turns finer, below a sixteenth
  // coarser; the width starts again from the new graduation's own.
  struct Turn {
    int32_t to;
    double width;
  };
  // Chosen from the incoming graduation, so one step turns at most once however far the width
  // jumped.
  std::optional<Turn> turn;
  if (H >= W / 4) {
    if (in.gradution == 60) turn = Turn{30, W / 8};
    if (in.gradution == 30) turn = Turn{10, W / 12};
    if (in.gradution == 10) turn = Turn{5, W / 8};
  } else if (H <= W / 16) {
    if (in.gradution == 5) turn = Turn{10, in.segmentTurns ? W / 8 : W / 12};
    if (in.gradution == 10) turn = Turn{30, W / 8};
    if (in.gradution == 30) turn = Turn{60, W / 8};
  }
  if (turn) {
    H = turn->width;
    out.gradution = turn->to;
    out.gradutionChanged = true;
    out.queryAtChange = turn->to == 60 || (in.segmentTurns && turn->to == 5);
    // Start and scale restart together, or the next change would apply the old scale to the new
    // width.
    out.pinchStart = static_cast<float>(H);
    out.scale = 1;
  }
  out.halfHourWidth = H;
  // With 390 points, a width of 60 and 30 minutes this is 5850 seconds.
  if (H > 0) out.halfScreenWidthOfTime = W * 60 * out.gradution / H * 0.5;
  if (in.gestureState == 3) {
    out.queryAtEnd = out.scale < 1;
    out.scale = 1;
  }
  return out;
}

}  // namespace zq_playback
