#pragma once
// The recordings screen's render tick and its time-bar pinch without
// widgets: what a drawn tick does with a pane's loading cover, and one step
// of the pinch over the time line's graduations (60, 30, 10 and 5 minutes
// per half-hour width). The screen (ZQRecordingsViewController,
// app/playback/recordings) applies them. Where the picture sits in its pane is
// the engine's placement (zq_record_player_placement.h); whether it fits
// the drawing buffer and which full-screen button it offers are the live
// screen's rules (app/live/zq_live_screen_play.h), shared.

#include <cstdint>
#include <optional>

namespace zq_playback {

// The loading cover after a tick that reached the pane's picture: once the
// picture has a size and the stream stands at its start it goes, except in
// fisheye mode before the pane's first dewarped frame, when it stays up;
// nullopt leaves it as it is.
std::optional<bool> zqRecordLoadingCoverShown(int64_t width, int64_t height, bool progressSucceed,
                                              bool fishEyeMode, bool hasFrameData);

struct ZQRecordPinchInput {
  int32_t gradution = 30;    // the selected pane's minutes per half-hour width
  double scale = 1;          // the gesture's, since it began or was last reset
  int gestureState = 0;      // 1 began, 2 changed, 3 ended
  double halfHourWidth = 0;  // the time line's, in points
  float pinchStart = 0;      // the half-hour width the pinch measures from
  double screenWidth = 0;    // the main screen's, in points
  // The segment playing screen's turns: 5 coarser comes back at an eighth
  // of the screen (not a twelfth), and the turn to 5 looks the window up
  // as the turn to 60 does.
  bool segmentTurns = false;
};

struct ZQRecordPinchStep {
  // At an end of the scale (60 pinched out, 5 pinched in) the width only
  // goes back to a screen's eighth; nothing else of the step applies.
  bool atEnd = false;
  double halfHourWidth = 0;
  float pinchStart = 0;
  int32_t gradution = 30;
  bool gradutionChanged = false;
  // 30 became 60 (with `segmentTurns` also 10 became 5): the window's
  // records are looked up again.
  bool queryAtChange = false;
  // The gesture ended pinched out: the visible window is looked up again.
  bool queryAtEnd = false;
  double scale = 1;                  // the gesture's scale afterwards
  double halfScreenWidthOfTime = 0;  // seconds in half the screen; 0 for no width
};

ZQRecordPinchStep zqRecordPinchStep(const ZQRecordPinchInput &in);

}  // namespace zq_playback
