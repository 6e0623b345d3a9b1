#pragma once
// The live screen's stream choice without widgets: where the four options
// sit in each mode (a pop-over in portrait, a side view in landscape, a box
// in full screen), the colours and pictures they wear, the stream button's
// first face, and when a chosen option is already the running one.

#include <array>
#include <cstdint>
#include <string>

#include "app/panes/zq_live_screen_layout.h"

namespace zq_live {

enum class ZQLiveStreamOptionsMode { PortraitLong, PortraitOther, Landscape, FullScreen };
// `portrait` is the layout pass's flag; full screen lays out with NO.
ZQLiveStreamOptionsMode zqLiveStreamOptionsMode(bool portrait, bool fullScreen, bool longScreen);

// The container's frame (in portrait the pop-over's preferred size at the
// origin; the landscape side view parked off the right edge) and the four
// options in it.
struct ZQLiveStreamOptionsLayout {
  ZQLiveRect container;
  std::array<ZQLiveRect, 4> options;
  double containerAlpha = 1;  // of its black background; portrait: none
};
ZQLiveStreamOptionsLayout zqLiveStreamOptionsLayout(ZQLiveStreamOptionsMode mode,
                                                    double screenWidth, double screenHeight);
// Where the landscape side view ends when slid in.
double zqLiveStreamSideViewShownX(const ZQLiveScreenProfile &p);

// Title colours (the palette's; the selected one is the theme's bar colour)
// and the user-defined option's pictures (the selected one from the theme).
struct ZQLiveStreamOptionsLook {
  std::uint32_t titleNormal, titleDisabled;
  std::string customNormal, customSelected, customDisabled;
};
// Full screen takes the portrait look of the same screen shape.
ZQLiveStreamOptionsLook zqLiveStreamOptionsLook(bool portrait, bool longScreen);

// The stream button as built: 49 square in the middle bar's fourth slot.
ZQLiveRect zqLiveStreamButtonBuiltFrame(double screenWidth);
// Its first picture where the language shows pictures (English and
// Simplified Chinese); other languages show the title "流畅" instead.
std::string zqLiveStreamButtonFirstImage(bool landscapeOrFullScreen);

// Stream type `chosen` is already the pane's running type `running`; on
// channel 4 of the demo device the option one above the running type is.
// Never while the pane's stream is not `settled` (playing, no start or stop
// of it running): the start running may open another type, so the choice
// restarts the pane.
bool zqLiveStreamOptionIsCurrent(int chosen, int running, bool demoChannel4, bool settled);

}  // namespace zq_live
