#include "app/playback/zq_recordings_screen_layout.h"

#include <algorithm>
#include <cmath>

namespace zq_playback {

namespace {

constexpr double kTimeBarHeight = 50;
constexpr double kHeadBarRow = 44;
constexpr double kSliderSide = 36;

// The zoom button: right of the time bar in portrait, 13 points left of the
// date chooser otherwise; centred on the bar's height.
ZQRecordingsRect recordingsSlider(const ZQRecordingsRect &bar, double right) {
  return {right - kSliderSide, bar.y + (bar.height - kSliderSide) / 2, kSliderSide, kSliderSide};
}

}  // namespace

ZQRecordingsInsets zqRecordingsInsets(const ZQRecordingsScreen &s) {
  ZQRecordingsInsets i;
  i.e = s.landscapeSideInset();
  i.b = s.bottomInset();
  i.t = s.safeBottomInset(false);
  i.g = s.portraitHeadHeight();
  return i;
}

int zqRecordingsChooserButtonCount(ZQRecordingsLayout layout, bool supportsRecordType) {
  const int alarm = supportsRecordType ? 1 : 0;
  switch (layout) {
    case ZQRecordingsLayout::Landscape: return 3 + alarm;
    case ZQRecordingsLayout::FullScreen: return 1 + alarm;
    case ZQRecordingsLayout::Portrait: break;
  }
  return 0;
}

ZQRecordingsRect zqRecordingsChooserFrame(const ZQRecordingsScreen &s, int buttons,
                                          bool fullScreen) {
  const double width = kZQRecordingsChooserButtonWidth * buttons;
  const double inset = !fullScreen && s.isNotched() ? 88 : 0;
  return {s.width - inset - width, 0, width, kZQRecordingsChooserHeight};
}

ZQRecordingsFrames zqRecordingsFrames(const ZQRecordingsScreen &s, ZQRecordingsLayout layout,
                                      bool supportsRecordType) {
  const ZQRecordingsInsets in = zqRecordingsInsets(s);
  const double W = s.width, H = s.height, S = s.shortSide(), L = s.longSide();
  ZQRecordingsFrames f;
  f.view = {0, 0, W, H};
  const auto chooser = [&](const ZQRecordingsRect &bar) {
    const ZQRecordingsRect c =
        zqRecordingsChooserFrame(s, zqRecordingsChooserButtonCount(layout, supportsRecordType),
                                 layout == ZQRecordingsLayout::FullScreen);
    f.landChooser = c;
    f.slider = recordingsSlider(bar, bar.x + c.x - 13);
  };
  switch (layout) {
    case ZQRecordingsLayout::Portrait: {
      f.head = {0, 0, W, in.g};
      // A window short for its width (a desktop's) gives the picture what
      // the rows beneath leave: the middle bar, the date chooser's row,
      // the time bar and the bottom bar.
      const double rowsBelow = 44 + 45 + kTimeBarHeight + 57 + in.b;
      f.grid = {0, f.head.bottom(), W, std::max(0.0, std::min(0.9 * W, H - in.g - rowsBelow))};
      f.middle = ZQRecordingsRect{0, f.grid.bottom(), W, 44};
      f.bottom = ZQRecordingsRect{0, H - 57 - in.b, W, 57 + in.b};
      f.timeBar = {0, H - kTimeBarHeight - f.bottom->height, W, kTimeBarHeight};
      // 45 points above the time bar.
      f.choseDate =
          ZQRecordingsRect{(S - 250) / 2, L - kTimeBarHeight - f.bottom->height - 10 - 35, 250, 35};
      f.slider = recordingsSlider(f.timeBar, f.timeBar.right() - 10);
      f.speed = f.timeBar;  // the five speeds lie over the time bar
      f.fishEye = ZQRecordingsRect{0, f.middle->bottom() - 8, W, 168};
      f.toast = {0, f.grid.bottom() - 50, W, 50};
      break;
    }
    case ZQRecordingsLayout::Landscape: {
      const double w = std::floor(W - 2 * in.e);
      f.head = zqHeadBarFrame(s, layout);
      f.grid = {in.e, 0, w, H};
      f.left = ZQRecordingsRect{in.e, (H - 206) / 2 - 10, 60, 206};
      f.right = ZQRecordingsRect{W - in.e - 60, (H - 152) / 2, 60, 152};
      f.timeBar = {in.e, H - kTimeBarHeight - in.t, w, kTimeBarHeight};
      chooser(f.timeBar);
      // Just beyond the right edge: the speed button slides it in.
      f.speed = {W + in.e, 0, 120, H - kTimeBarHeight - in.t};
      f.fishEye = ZQRecordingsRect{-160, 0, 160, H};
      f.toast = {in.e, H - 50 - in.t, W - 2 * in.e, 50};
      break;
    }
    case ZQRecordingsLayout::FullScreen: {
      // The row of buttons below the notch, over the top of the picture.
      f.head = {0, 0, W, in.e + 44};
      f.grid = {0, in.e, S, L - in.e - in.b};
      f.fullScreenBar = ZQRecordingsRect{W - 60, (H - 260) * 2 / 3, 60, 260};
      f.timeBar = {0, H - kTimeBarHeight - in.b, W, kTimeBarHeight};
      chooser(f.timeBar);
      f.speed = {W - 80, f.fullScreenBar->y, 80, f.fullScreenBar->height};
      f.toast = {0, f.grid.bottom() - 50, W, 50};
      break;
    }
  }
  if (layout != ZQRecordingsLayout::FullScreen)
    f.deleteArea = ZQRecordingsRect{0, f.head.height - 40, W, 40};
  return f;
}

ZQRecordingsRect zqHeadBarFrame(const ZQRecordingsScreen &s, ZQRecordingsLayout layout) {
  const double W = s.width;
  switch (layout) {
    case ZQRecordingsLayout::Portrait: return {0, 0, W, s.portraitHeadHeight()};
    case ZQRecordingsLayout::Landscape:
      return s.isNotched() ? ZQRecordingsRect{44, 0, W - 88, kHeadBarRow}
                           : ZQRecordingsRect{0, 0, W, kHeadBarRow};
    case ZQRecordingsLayout::FullScreen: return {0, 0, W, s.isNotched() ? 88.0 : kHeadBarRow};
  }
  return {};
}

}  // namespace zq_playback
