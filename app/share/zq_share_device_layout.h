#pragma once
// The share screen's layout values for the main screen's mode size and the
// orientation: navigation bar, side insets, bottom bars, the centred
// pop-ups and the share button's width.

#include <string>

#include "app/share/zq_share_func_check_state.h"

namespace zqshare {

enum class ScreenShape { Plain, Notched, LargeTablet };

// From the mode's pixel size (either way round); 0 × 0: no mode, plain.
ScreenShape screenShapeForPixels(int width, int height);

struct ShareDeviceLayout {
  double navigationHeight = 64;
  double sideInset = 0;
  double barButtonLeft = 0, permissionLeft = 0, permissionRight = 0;
  double accountTitleLeft = 15, accountAddButtonRight = 5;
  double bottomBarHeight = 44;  // both bottom bars
  ZQShareRect pickerFrame;      // 290 × 320 centred
  double insideViewTop = 0, insideViewLeft = 0;
  double shareButtonWidth = 0;
  double containerCornerRadius = 10;
};

// `screenWidth`/`screenHeight` in points as the window is now; `barWidth`
// the share button bar's width; `changeMode` when a record is edited.
ShareDeviceLayout shareDeviceLayout(ScreenShape shape, bool landscape, double screenWidth,
                                    double screenHeight, double barWidth, bool changeMode);

}  // namespace zqshare
