/*
 * Works out the start-time wheels' geometry in two steps. A layout pass first turns the
 * orientation into margins, and the frames are then computed from those margins and the view's
 * size. The islandScreen flag set by the pass carries the orientation into the second step, where
 * it selects the row height and the floor of the wheel area, so the pass has to run first.
 */
#include "app/playback/zq_recordings_screen_picker.h"

#include <algorithm>
#include <cmath>

namespace zq_playback {

namespace {

constexpr double kStartTimeLandAreaWidth = 200;
constexpr double kStartTimePortraitAreaWidth = 290;
constexpr double kStartTimeLandButtonWidth = 200;
constexpr double kStartTimeLandButtonHeight = 40;
constexpr double kStartTimeLandButtonBottom = 15;

}  // namespace

double zqStartTimeColumnWidth(bool islandScreen) { return islandScreen ? 65 : 85; }

double zqStartTimeRowHeight(bool islandScreen) { return islandScreen ? 60 : 53; }

double zqStartTimeRowLabelWidth(int component) { return component == 0 ? 100 : 50; }

ZQStartTimeSpaces zqStartTimeLayoutPass(const ZQStartTimeSpaces &spaces, ZQStartTimeOrientation o,
                                        double viewWidth, const ZQRecordingsScreen &screen) {
  // Starting from a copy keeps what a branch does not set: landscape leaves both button insets as
  // they were, and Other returns the margins unchanged.
  ZQStartTimeSpaces s = spaces;
  switch (o) {
    case ZQStartTimeOrientation::Landscape:
      s.leftSpace = s.rightSpace = (viewWidth - kStartTimeLandAreaWidth) / 2;
      s.topSpace = 10;
      s.bottomSpace = 35;
      s.islandScreen = true;
      break;
    case ZQStartTimeOrientation::Portrait:
      // Portrait centres on the screen's width, not on viewWidth: 390 gives (390 - 290) / 2 = 50
      // on each side.
      s.leftSpace = s.rightSpace = (screen.width - kStartTimePortraitAreaWidth) / 2;
      s.topSpace = 10;
      s.bottomSpace = 10;
      s.islandScreen = false;
      s.trueBtnBottomSpace = s.trueLbelBottomSpace = screen.bottomInset();
      break;
    case ZQStartTimeOrientation::Other: break;
  }
  return s;
}

ZQStartTimeFrames zqStartTimeFrames(const ZQStartTimeSpaces &s, double width, double height) {
  ZQStartTimeFrames f;
  const double bar = kZQStartTimeBarHeight;
  f.trueButton = {0, height - s.trueBtnBottomSpace - bar, width, bar};
  f.trueLabel = {0, height - s.trueLbelBottomSpace - bar, width, bar};
  f.lineView = {0, f.trueButton.y, width, 1};
  const double floor = s.islandScreen ? height : f.trueButton.y;
  f.wheelArea = {s.leftSpace, s.topSpace, std::max(0.0, width - s.leftSpace - s.rightSpace),
                 std::max(0.0, floor - s.bottomSpace - s.topSpace)};
  const double row = zqStartTimeRowHeight(s.islandScreen);
  // Whole rows only, then down to an odd count. An area 230 high with rows of 53 fits 4, which
  // becomes 3. An area too low for one row gives 0, then -1, and the maximum below lifts that to
  // 1.
  int rows = static_cast<int>(std::floor(f.wheelArea.height / row));
  if (rows % 2 == 0) --rows;
  rows = std::max(1, rows);
  const double wheels = rows * row;
  // Three rows of 53 in 230 points leave 71, so the wheels start 35 below the area's top. If the
  // single row is taller than the area, the offset is negative and the wheels start above it.
  f.wheels = {f.wheelArea.x, f.wheelArea.y + std::floor((f.wheelArea.height - wheels) / 2),
              f.wheelArea.width, wheels};
  f.landButton = {(width - kStartTimeLandButtonWidth) / 2,
                  height - kStartTimeLandButtonBottom - kStartTimeLandButtonHeight,
                  kStartTimeLandButtonWidth, kStartTimeLandButtonHeight};
  return f;
}

}  // namespace zq_playback
