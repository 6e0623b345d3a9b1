#pragma once
// The segment playing screen's geometry and looks without widgets: the
// insets a screen shape gives, the frame of every view in the screen's
// three layouts (portrait; landscape; full screen, a portrait interface in
// which the pane fills the screen and the tools float over it), the tool
// buttons' pictures per look, and the network change's log line. Points
// throughout, from the main screen's bounds at the moment of the layout;
// the screen (app/playback/segments) puts them on its views.

#include <optional>
#include <string>

#include "app/panes/zq_live_screen_layout.h"

namespace zq_playback {

using ZQSectionPlayingRect = zq_live::ZQLiveRect;
// The main screen's bounds and its display mode's pixels (0 x 0: no mode,
// so neither notched nor a tablet).
using ZQSectionPlayingScreen = zq_live::ZQLiveScreenProfile;

enum class ZQSectionPlayingLayout { Portrait, Landscape, FullScreen };

// L: the landscape side inset (44 notched); B: the portrait bottom inset
// (34 notched, 20 on a home-indicator tablet); landB: the landscape bottom
// inset (21 notched, 20 on such a tablet); T: the status bar's height (44
// notched, else 20).
struct ZQSectionPlayingInsets {
  double L = 0, B = 0, landB = 0, T = 20;
};
ZQSectionPlayingInsets zqSectionPlayingInsets(const ZQSectionPlayingScreen &s);

// The widths of "2044-04-04" and "04:44:44" in the portrait search bar's
// label font (the screen measures them).
struct ZQSectionPlayingTextWidths {
  double date = 0, time = 0;
};

// The frames one layout sets, each in the coordinates of the view that
// holds it in that layout (named with each); an unset frame is one the
// layout leaves as it was.
struct ZQSectionPlayingFrames {
  // Head bar (screen) and what it holds (head bar).
  ZQSectionPlayingRect head;
  std::optional<ZQSectionPlayingRect> back;  // hidden in full screen
  ZQSectionPlayingRect title;
  std::optional<ZQSectionPlayingRect> fullScreenButton;   // landscape
  std::optional<ZQSectionPlayingRect> fishEyeModeButton;  // landscape
  std::optional<ZQSectionPlayingRect> cancelFullScreen;   // full screen
  std::optional<ZQSectionPlayingRect> blackView;          // screen; kept in full screen
  ZQSectionPlayingRect pane;                              // grid and backing (screen)
  // Tool bars: portrait the middle view (screen), landscape the side tool
  // views (screen), full screen the right one.
  std::optional<ZQSectionPlayingRect> middle, leftTool, rightTool;
  // The buttons: portrait camera, video, stream and sound in the middle
  // view, live, pause and speed in the bottom bar; landscape live in the
  // left tool view, camera, video and stream in the right one, sound,
  // pause, speed and the two lines on the screen; full screen camera,
  // video, stream, speed and pause in the right tool view, sound in the
  // head bar (the live button stays where it was).
  ZQSectionPlayingRect camera, video, stream, sound, pause, speed;
  std::optional<ZQSectionPlayingRect> live;
  std::optional<ZQSectionPlayingRect> bottom;                    // portrait bottom bar (screen)
  std::optional<ZQSectionPlayingRect> bottomLine1, bottomLine2;  // landscape (screen)
  // Time bar (screen), its line and centre line (time bar), the zoom
  // button (screen).
  ZQSectionPlayingRect timeBar, timeLine, middleLine, slider;
  // Search bar (screen), its button (search bar); portrait: the middle view
  // (search bar) with the picture and the labels (middle view); else the
  // labels in the time bar.
  ZQSectionPlayingRect searchBar, searchButton;
  std::optional<ZQSectionPlayingRect> searchMiddle, searchImage;
  ZQSectionPlayingRect dateLabel, timeLabel;
  ZQSectionPlayingRect speedSelector;           // screen
  std::optional<ZQSectionPlayingRect> fishEye;  // portrait, landscape
  std::optional<ZQSectionPlayingRect> picker;   // portrait, landscape
  std::optional<ZQSectionPlayingRect> toast;    // portrait, landscape
};
ZQSectionPlayingFrames zqSectionPlayingFrames(const ZQSectionPlayingScreen &s,
                                              ZQSectionPlayingLayout layout,
                                              const ZQSectionPlayingTextWidths &texts);

// The bottom bar's three buttons: 70 wide, 49 on a screen 480 high.
double zqSectionPlayingBottomButtonWidth(const ZQSectionPlayingScreen &s);
// The fisheye button's side: 76, 69 on a screen 480 high.
double zqSectionPlayingFishEyeButtonSide(const ZQSectionPlayingScreen &s);

// A button's pictures per state, "" for none: normal and disabled by
// name, highlighted and selected from the theme unless `byName`.
struct ZQSectionPlayingLook {
  std::string normal, highlighted, selected, disabled;
  bool byName = false;
};
struct ZQSectionPlayingLooks {
  ZQSectionPlayingLook camera, video, sound, stream, live, slider, search;
};
// Portrait looks, or the landscape ones (landscape and full screen).
ZQSectionPlayingLooks zqSectionPlayingLooks(bool landscape);

// The network change: the log line for the reachability status (1 mobile
// data, 2 Wi-Fi, else none) and whether it leaves the pane unable to play.
struct ZQSectionPlayingNetworkLine {
  std::string message;
  bool disablesPane = false;
};
ZQSectionPlayingNetworkLine zqSectionPlayingNetworkLine(int status);

}  // namespace zq_playback
