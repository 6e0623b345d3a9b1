#pragma once
// The recordings screen's geometry without widgets: the insets a screen
// shape gives (notched phones, home-indicator tablets, the rest) and the
// frame of every view in the screen's three layouts: portrait, landscape
// and full screen (a portrait layout in which one tall picture fills the
// screen under floating bars). Points throughout, from the main screen's
// bounds at the moment of the layout; the screen (app/playback/recordings)
// puts them on its views, and the bars place their own contents.

#include <optional>

#include "app/panes/zq_live_screen_layout.h"

namespace zq_playback {

using ZQRecordingsRect = zq_live::ZQLiveRect;
// The main screen's bounds and its display mode's pixels (0 x 0: the
// screen answers no mode, so it is neither notched nor a tablet).
using ZQRecordingsScreen = zq_live::ZQLiveScreenProfile;

enum class ZQRecordingsLayout { Portrait, Landscape, FullScreen };

// e: the side inset of landscape and the top inset of full screen (44
// notched); b: the bottom inset of portrait and full screen (34 notched, 20
// on a home-indicator tablet); t: the bottom inset of landscape (21, 20);
// g: the portrait head bar's height (88 notched, else 64).
struct ZQRecordingsInsets {
  double e = 0, b = 0, t = 0, g = 64;
};
ZQRecordingsInsets zqRecordingsInsets(const ZQRecordingsScreen &s);

// The date chooser of landscape and full screen, inside the time bar:
// buttons 57 x 50 side by side (landscape: search, the alarm-event button
// when the device searches by record type, speed, pause; full screen:
// search and that alarm-event button), right-aligned: in landscape its
// right edge at the screen's width less 88 on a notched screen (in the
// bar's coordinates: flush with the landscape bar, which is 88 narrower
// than the screen), in full screen at the screen's right edge.
constexpr double kZQRecordingsChooserButtonWidth = 57;
constexpr double kZQRecordingsChooserHeight = 50;
int zqRecordingsChooserButtonCount(ZQRecordingsLayout layout, bool supportsRecordType);
ZQRecordingsRect zqRecordingsChooserFrame(const ZQRecordingsScreen &s, int buttons,
                                          bool fullScreen);

// The frames one layout sets. An unset frame is one the layout leaves as
// it was (the portrait bars in landscape, the side bars in full screen);
// `landChooser` is in the time bar's coordinates, every other frame in the
// screen's.
struct ZQRecordingsFrames {
  ZQRecordingsRect view;                                      // the screen's own view, W x H
  ZQRecordingsRect head;                                      // the head bar
  ZQRecordingsRect grid;                                      // the pane grid and its grey backdrop
  ZQRecordingsRect timeBar;                                   // the time bar with the time line
  ZQRecordingsRect slider;                                    // the time line's zoom button
  ZQRecordingsRect speed;                                     // the speed selector
  ZQRecordingsRect toast;                                     // the saved-file toast
  std::optional<ZQRecordingsRect> middle, bottom, choseDate;  // portrait
  std::optional<ZQRecordingsRect> left, right;                // landscape
  std::optional<ZQRecordingsRect> landChooser;                // landscape, full screen
  std::optional<ZQRecordingsRect> fullScreenBar;              // full screen
  std::optional<ZQRecordingsRect> fishEye;                    // portrait, landscape
  std::optional<ZQRecordingsRect> deleteArea;                 // portrait, landscape
};
ZQRecordingsFrames zqRecordingsFrames(const ZQRecordingsScreen &s, ZQRecordingsLayout layout,
                                      bool supportsRecordType);

// The head bar's own frame in each layout: portrait (0, 0, W, 88 notched,
// else 64); landscape 44 in from each side on a notched screen, 44 high;
// full screen as wide as the screen, 88 high notched, else 44.
ZQRecordingsRect zqHeadBarFrame(const ZQRecordingsScreen &s, ZQRecordingsLayout layout);

}  // namespace zq_playback
