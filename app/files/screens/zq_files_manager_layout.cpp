/*
 * Maps a screen's pixel size to a kind, and the kind with the orientation to fixed bar heights and
 * insets. It also works out grid square sizes and fits pictures into a screen. Apart from
 * zqCurrentFilesScreenKind, which asks the platform for the mode, results here depend on the
 * arguments alone.
 */
#include "app/files/screens/zq_files_manager_layout.h"

#include "app/foundation/zq_notched_screen.h"
#include "platform/ui/screen_metrics.h"

ZQFilesScreenKind zqFilesScreenKind(std::optional<std::pair<int, int>> modePixels) {
  if (!modePixels) return ZQFilesScreenKind::Plain;
  const auto [w, h] = *modePixels;
  if (zqIsNotchedScreenPixelSize(w, h)) return ZQFilesScreenKind::Notched;
  // Compared as width, height: 1668 × 2388 matches, the same numbers swapped do not.
  if ((w == 1668 && h == 2388) || (w == 2048 && h == 2732)) return ZQFilesScreenKind::LargeTablet;
  return ZQFilesScreenKind::Plain;
}

ZQFilesScreenKind zqCurrentFilesScreenKind() {
  std::optional<std::pair<int, int>> mode;
  if (auto px = platform::ui::ScreenMetrics::modePixelSize())
    mode = std::make_pair(px->width(), px->height());
  return zqFilesScreenKind(mode);
}

ZQFilesManagerLayout zqFilesManagerLayout(ZQFilesScreenKind kind, bool landscape) {
  const bool notched = kind == ZQFilesScreenKind::Notched;
  const bool tablet = kind == ZQFilesScreenKind::LargeTablet;
  ZQFilesManagerLayout l;
  if (landscape) {
    l.topBarHeight = 64;
    l.bottomBarHeight = notched ? 70 : tablet ? 69 : 49;
    l.barButtonInset = notched ? 44 : 0;
    l.backX = notched ? 44 : 0;
    l.backY = 20;
  } else {
    l.topBarHeight = notched ? 88 : 64;
    l.bottomBarHeight = notched ? 83 : tablet ? 69 : 49;
    l.barButtonInset = 0;
    l.backX = 0;
    // The bar below the back button's top is 44 high in each case: 88 - 44 or 64 - 20.
    l.backY = notched ? 44 : 20;
  }
  return l;
}

double zqFilesItemSide(double width, bool landscape) {
  // Leaves 5 or 8 points for the gaps: 375 gives 92.5 and 812 about 114.86. The divisors must
  // agree with zqFilesItemsPerRow.
  return landscape ? (width - 8) / 7 : (width - 5) * 0.25;
}

int zqFilesItemsPerRow(bool landscape) { return landscape ? 7 : 4; }

ZQPictureViewerLayout zqPictureViewerLayout(ZQFilesScreenKind kind, bool landscape) {
  const bool notched = kind == ZQFilesScreenKind::Notched;
  ZQPictureViewerLayout l;
  // Taller on a notched screen in both orientations, whereas the files manager's bar is 64 in
  // landscape.
  l.topBarHeight = notched ? 88 : 64;
  l.toolBarHeight = notched ? 83 : kind == ZQFilesScreenKind::LargeTablet ? 69 : 49;
  if (landscape) {
    l.leftInset = l.rightInset = notched ? 44 : 0;
  } else {
    l.leftInset = 0;
    l.rightInset = 5;
  }
  return l;
}

std::pair<double, double> zqFitPicture(double w, double h, double sw, double sh, bool hnvr) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return {0, 0};
  // Done before the shape is tested, so 480 × 640 becomes 960 × 640 and is fitted as a wide
  // picture.
  if (h > w && hnvr) w *= 2;
  double width, height;
  if (w < h) {
    height = sh;
    width = w * sh / h;
    // Filling the height can overflow the width: 300 × 400 on 375 × 812 would be 609 wide, so it
    // becomes 375 × 500. The other branch mirrors this.
    if (width > sw) {
      width = sw;
      height = sw * h / w;
    }
  } else {
    width = sw;
    height = sw * h / w;
    if (height > sh) {
      height = sh;
      width = w * sh / h;
    }
  }
  return {width, height};
}
