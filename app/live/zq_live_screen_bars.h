#pragma once
// The live screen's bars without widgets: the portrait bottom tab bar and
// its five buttons, the buttons' places in the landscape and full-screen
// tool columns, the full-screen pane, the tool buttons' pictures per
// orientation and in full screen, the pane-count chooser's two picture sets,
// and when the bars hide by themselves.

#include <string>

#include "app/panes/zq_live_screen_layout.h"

namespace zq_live {

// Portrait: at the bottom edge, 57 + the bottom inset high.
ZQLiveRect zqLiveBottomTabBarFrame(const ZQLiveScreenProfile &p);
// Button `index` (0 … 4) in the bar: centred in its fifth, 49 wide on a
// 480-point screen, else 70.
ZQLiveRect zqLiveBottomTabBarButton(const ZQLiveScreenProfile &p, int index);
// A 44-point button in a 60-wide tool column, `row` rows of 54 down: at the
// column's right edge in the left column, at its left edge in the right one.
ZQLiveRect zqLiveToolColumnButton(bool leftColumn, int row);
// Full screen: the portrait screen less the notch strip and the bottom inset.
ZQLiveRect zqLiveFullScreenPaneFrame(const ZQLiveScreenProfile &p);

enum class ZQLiveToolButton { Video, Camera, Sound, AlarmOut, PTZ, Collection, VoiceIntercom };
ZQLiveButtonLook zqLiveToolButtonLook(ZQLiveToolButton button, bool portrait);
// Full screen's record, snapshot, sound and talk pictures; other buttons
// have none of their own (all "").
ZQLiveButtonLook zqLiveFullScreenButtonLook(ZQLiveToolButton button);

// The pane-count chooser: set A in landscape and on a long portrait screen,
// set B on other portrait screens; `count` is 1, 4, 6, 9, 12 or 16.
bool zqLiveChooserUsesSetA(bool portrait, bool longScreen);
ZQLiveButtonLook zqLiveChooserLook(int count, bool setA);

// The bars hide by themselves (and their timer may start) only in
// landscape and in full screen.
constexpr double kZQLiveHideBarsSeconds = 5;
inline bool zqLiveBarsAutoHide(bool landScreen, bool fullScreen) {
  return landScreen || fullScreen;
}

}  // namespace zq_live
