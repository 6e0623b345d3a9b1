/*
 * Places the button's centre at startPoint plus a drag, clamped to the window less margins chosen
 * by the orientation flags and the screen's pixel mode. The constructor and each orientation
 * change place it with a zero translation, so the centre is set before any drag. Moving leaves
 * startPoint alone, so translations within one drag count from the same point.
 */
#include "app/live/zq_suspend_button_placement.h"

#include <algorithm>

#include "app/foundation/zq_notched_screen.h"

bool zqIsNotchScreenMode(int32_t width, int32_t height) {
  return zqIsNotchedScreenPixelSize(width, height);
}

bool zqIsLargeTabletMode(int32_t width, int32_t height) {
  return (width == 1668 && height == 2388) || (width == 2048 && height == 2732);
}

ZQSuspendButtonPlacement::ZQSuspendButtonPlacement(double width, double height,
                                                   ZQSuspendScreen screen, int orientation,
                                                   bool fixSpace)
    : needFixSpace(fixSpace), width_(width), height_(height), screen_(screen) {
  setOrientation(orientation);
  moveWithTranslation({0, 0});
}

void ZQSuspendButtonPlacement::setOrientation(int orientation) {
  if (orientation == 4) {
    isLandScreen = true;
    isLeftLandScreen = true;
  } else if (orientation == 3) {
    isLandScreen = true;
    isLeftLandScreen = false;
  } else {
    isLandScreen = false;
  }
}

void ZQSuspendButtonPlacement::orientationChanged(int orientation, ZQSuspendScreen screen) {
  screen_ = screen;
  setOrientation(orientation);
  moveWithTranslation({0, 0});
}

void ZQSuspendButtonPlacement::moveWithTranslation(ZQSuspendPoint t) {
  const bool notch = zqIsNotchScreenMode(screen_.modeWidth, screen_.modeHeight);
  const bool tablet = zqIsLargeTabletMode(screen_.modeWidth, screen_.modeHeight);
  double gap = needFixSpace ? 5 : 0;
  double top = 0, bottom = 0, left = 0, right = 0;
  if (isLandScreen) {
    bottom = notch ? 21 : tablet ? 20 : 0;
    // The conditional picks which variable gets the 44: right for orientation 4, left for 3.
    if (notch) (isLeftLandScreen ? right : left) = 44;
  } else {
    top = notch ? screen_.topSafeInset : 0;
    // This drops the gap on all four sides, not only the top.
    if (top > 0) gap = 0;
    bottom = notch ? 34 : tablet ? 20 : 0;
  }
  // The upper limit is applied last and wins if the two cross. A 55 wide button in a 375 wide
  // window without gap keeps x within 27.5 to 347.5.
  double x = std::max(startPoint.x + t.x, left + gap + width_ / 2);
  x = std::min(x, screen_.windowWidth - width_ / 2 - gap - right);
  double y = std::max(startPoint.y + t.y, top + gap + height_ / 2);
  y = std::min(y, screen_.windowHeight - height_ / 2 - gap - bottom);
  center_ = {x, y};
}
