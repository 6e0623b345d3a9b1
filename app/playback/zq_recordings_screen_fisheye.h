#pragma once
// The recordings screen's fisheye mode without widgets: what each render
// tick does with a pane's fisheye buttons, how a display-mode choice moves
// the engine's bowl flag, and where the mode's tools stand in the portrait
// middle and bottom bars and the landscape tool columns. The screen
// (ZQRecordingsViewController, app/playback/recordings) applies them. Frames
// are in points, in the container's own coordinates; the panel's own frame
// and the middle bar's slot are the live screen's (zq_live_screen_fisheye.h).

#include <cstdint>
#include <optional>
#include <string>

#include "app/playback/zq_recordings_screen_layout.h"

namespace zq_playback {

// What the tick knows of one pane and the screen.
struct ZQRecordFishEyeTickInput {
  bool fullScreen = false;
  bool fishEyeMode = false;
  bool supportsFishEye = false;      // the pane's channel reported a fisheye stream
  bool notFishEyeStream = false;     // ... or reported that it is not one
  bool headFullScreenShown = false;  // the head bar's full-screen button
  bool cellFullScreenShown = false;  // the pane view's
  bool landscape = false;
  bool selected = false;  // the pane is the selected one
  bool enabled = false;   // the pane can be operated (`isEnable`)
};

struct ZQRecordFishEyeTickStep {
  // The head bar's fisheye button: shown, hidden, or left as it is.
  std::optional<bool> headButton;
  bool cellButton = false;  // the pane view's own fisheye button
  // The panel is playback's and its first-use guide may open.
  bool offerGuide = false;
  // In the mode, the panel follows the selected pane's stream and view.
  bool followPane = false;
  // The selected pane's stream said it is not fisheye: the mode ends by
  // itself (the flag is spent).
  bool streamNotFishEye = false;
};

// Outside full screen and the mode a fisheye channel offers the mode: on
// every pane in portrait (unless a full-screen button shows), on the head
// bar for the enabled selected pane in landscape. Otherwise no fisheye
// button shows for the pane.
ZQRecordFishEyeTickStep zqRecordFishEyeTick(const ZQRecordFishEyeTickInput &in);

// The engine's bowl flag after the panel stored display mode `playModel`
// ("true": the app draws the undewarped circle itself, mode 0); nullopt
// when `flag` is already right.
std::optional<std::string> zqRecordFishEyeBowlChange(int64_t playModel, const std::string &flag);

// The panel's button as made: 76 points square, 69 on a 480-point-high
// screen (the bars then give it the tools' 44).
double zqRecordFishEyeButtonSide(double screenHeight);

// Tool `i` of the portrait bottom bar in the mode (0 live, 1 segment, 2
// pause, 3 speed): four equal slots of the screen's short side.
ZQRecordingsRect zqRecordFishEyeBottomSlot(int i, double screenWidth, double screenHeight);

// The landscape left column in the mode, clear of the notch, centred on
// the screen's height; three tools tall.
ZQRecordingsRect zqRecordFishEyeLeftColumnFrame(bool notched, double screenHeight);
// Tool `i` of a landscape column in the mode (left: fisheye, live,
// segment; right: snapshot, record, stream).
ZQRecordingsRect zqRecordFishEyeColumnSlot(int i, bool leftColumn);

// Landscape: the sound button in the head bar's bottom-right corner.
ZQRecordingsRect zqRecordFishEyeHeadSoundFrame(double headWidth, double headHeight);

}  // namespace zq_playback
