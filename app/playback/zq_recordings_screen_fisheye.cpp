/*
 * Decides what a render tick does with the fisheye buttons and computes the mode's tool frames,
 * all without keeping state. The tick returns a step for the caller to apply, in which an unset
 * head button means leave it alone.
 */
#include "app/playback/zq_recordings_screen_fisheye.h"

#include <algorithm>

namespace zq_playback {

namespace {

constexpr double kRecordFishEyeTool = 44;
// A 44-point tool plus a 10-point gap.
constexpr double kRecordFishEyePitch = 54;

}  // namespace

ZQRecordFishEyeTickStep zqRecordFishEyeTick(const ZQRecordFishEyeTickInput &in) {
  ZQRecordFishEyeTickStep step;
  if (!in.fullScreen && !in.fishEyeMode && in.supportsFishEye) {
    step.offerGuide = true;
    if (in.headFullScreenShown || in.cellFullScreenShown) {
      step.headButton = false;
    } else if (!in.landscape) {
      step.headButton = false;
      step.cellButton = true;
    } else if (in.selected) {
      // The head bar is shared, so an unselected pane leaves its button untouched.
      step.headButton = in.enabled;
    }
    return step;
  }
  step.followPane = in.fishEyeMode && in.selected;
  step.streamNotFishEye = in.notFishEyeStream && in.selected;
  if (in.selected) step.headButton = false;
  return step;
}

std::optional<std::string> zqRecordFishEyeBowlChange(int64_t playModel, const std::string &flag) {
  const bool bowl = playModel == 0;
  // Any text other than "true" counts as off, and an unchanged state yields nothing to write.
  if (bowl == (flag == "true")) return std::nullopt;
  return bowl ? "true" : "false";
}

double zqRecordFishEyeButtonSide(double screenHeight) { return screenHeight == 480 ? 69 : 76; }

ZQRecordingsRect zqRecordFishEyeBottomSlot(int i, double screenWidth, double screenHeight) {
  // At 375 × 667 a quarter is 93.75, so tool 1 starts at 93.75 + 11.875 = 105.625.
  const double quarter = std::min(screenWidth, screenHeight) / 4;
  const double width = screenHeight == 480 ? 49 : 70;
  return {quarter * i + (quarter - width) / 2, 0, width, 57};
}

ZQRecordingsRect zqRecordFishEyeLeftColumnFrame(bool notched, double screenHeight) {
  // Two pitches and a last tool without a gap make 152.
  const double tall = 2 * kRecordFishEyePitch + kRecordFishEyeTool;
  return {notched ? 44.0 : 0.0, (screenHeight - tall) / 2, 60, tall};
}

ZQRecordingsRect zqRecordFishEyeColumnSlot(int i, bool leftColumn) {
  return {leftColumn ? 16.0 : 0.0, kRecordFishEyePitch * i, kRecordFishEyeTool, kRecordFishEyeTool};
}

ZQRecordingsRect zqRecordFishEyeHeadSoundFrame(double headWidth, double headHeight) {
  return {headWidth - kRecordFishEyeTool, headHeight - kRecordFishEyeTool, kRecordFishEyeTool,
          kRecordFishEyeTool};
}

}  // namespace zq_playback
