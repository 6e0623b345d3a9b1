/*
 * Plain arithmetic turns screen and bar sizes into rectangles for the fisheye tools and panel, and
 * two small tests answer the bowl flag and the pane count on leaving. Nothing is kept between
 * calls, so their order does not matter.
 */
#include "app/live/zq_live_screen_fisheye.h"

namespace zq_live {

ZQFishEyeRect zqFishEyeMiddleButtonFrame(double screenWidth, double middleBarHeight) {
  const double fifth = screenWidth / 5;
  // Half of the slack around the tool centres it in its fifth: 390 wide gives 156 + 17 = 173.
  return {2 * fifth + (fifth - kFishEyeToolSide) / 2, (middleBarHeight - kFishEyeToolSide) / 2,
          kFishEyeToolSide, kFishEyeToolSide};
}

ZQFishEyeRect zqFishEyeBottomToolFrame(int i, double shortSide, double screenHeight) {
  const double width = screenHeight == 480 ? 49 : 70;
  const double half = shortSide / 2;
  return {half * i + (half - width) / 2, 0, width, 57};
}

ZQFishEyeColumnPlace zqFishEyeColumnPlace(int i, double leftColumnWidth) {
  constexpr double kPitch = 54;
  if (i < 3)
    return {true,
            {leftColumnWidth - kFishEyeToolSide, kPitch * i, kFishEyeToolSide, kFishEyeToolSide}};
  return {false, {0, kPitch * (i - 3), kFishEyeToolSide, kFishEyeToolSide}};
}

ZQFishEyeRect zqFishEyePanelFrame(bool landscape, double screenWidth, double screenHeight,
                                  double middleBarBottom) {
  if (landscape) return {-kFishEyePanelLandWidth, 0, kFishEyePanelLandWidth, screenHeight};
  // The panel starts 8 points above the bar's bottom edge, so the two overlap: a bottom of 465
  // gives y = 457.
  return {0, middleBarBottom - 8, screenWidth, kFishEyePanelHeight};
}

const char *zqFishEyeBowlFlag(int64_t playModel) { return playModel == 0 ? "true" : "false"; }

bool zqFishEyeExitKeepsOnePane(uint64_t oldNumberState, bool isOneScreen) {
  return oldNumberState == 1 || isOneScreen;
}

}  // namespace zq_live
