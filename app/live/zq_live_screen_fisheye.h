#pragma once
// The live screen's fisheye mode without widgets: where its tools go in the
// middle bar, the bottom bar and the landscape tool columns, the panel's
// frame, the bowl flag of a display mode, and the pane count it leaves to.
// Frames are in the container's own coordinates, in points.

#include <cstdint>

#include "app/panes/zq_fish_eye_choice.h"

namespace zq_live {

constexpr double kFishEyeToolSide = 44;
constexpr double kFishEyePanelHeight = 168;
constexpr double kFishEyePanelLandWidth = 160;

// The panel's button in the portrait middle bar, in the pane-count
// button's place (the third fifth of the width).
ZQFishEyeRect zqFishEyeMiddleButtonFrame(double screenWidth, double middleBarHeight);
// Tool `i` (0 alarm output, 1 talk) of the portrait bottom bar: the two
// halves of the short side; narrower on a 480-point-high screen.
ZQFishEyeRect zqFishEyeBottomToolFrame(int i, double shortSide, double screenHeight);

// Landscape: seven tools (alarm output, panel, playback, snapshot, record,
// stream, talk), the first three on the left column's right edge, the rest
// on the right column's left edge, 54 points apart.
constexpr int kFishEyeColumnTools = 7;
struct ZQFishEyeColumnPlace {
  bool leftColumn = true;
  ZQFishEyeRect frame;
};
ZQFishEyeColumnPlace zqFishEyeColumnPlace(int i, double leftColumnWidth);

// The panel under the middle bar in portrait, off the left edge in
// landscape; `middleBarBottom` in the screen's coordinates.
ZQFishEyeRect zqFishEyePanelFrame(bool landscape, double screenWidth, double screenHeight,
                                  double middleBarBottom);

// The live model's bowl flag: the app draws the round picture itself only
// in the original display mode.
const char *zqFishEyeBowlFlag(int64_t playModel);

// Leaving fisheye mode keeps one pane when it was entered from one, or
// when one is what it would go back to.
bool zqFishEyeExitKeepsOnePane(uint64_t oldNumberState, bool isOneScreen);

}  // namespace zq_live
