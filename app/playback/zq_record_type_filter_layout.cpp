#include "app/playback/zq_record_type_filter_layout.h"

#include <algorithm>

namespace zq_playback {

namespace {

// The portrait sheet: a title row, the five choice rows, then the confirm
// bar across the sheet; on a plain phone the three fill its 308 points.
constexpr double kFilterTitleHeight = 48;
constexpr double kFilterRowHeight = 42;
constexpr double kFilterConfirmBarHeight = 50;
// The tick box's touch area (its picture is 22 points) and the margins.
constexpr double kFilterBoxSide = 42;
constexpr double kFilterCaptionLeft = 20;
constexpr double kFilterBoxRight = 12;
// The landscape card: the rows between margins, a round confirm button
// under them; low enough for a 320-point landscape screen.
constexpr double kFilterCardWidth = 320;
constexpr double kFilterCardMargin = 15;
constexpr double kFilterCardButtonGap = 12;
constexpr double kFilterCardButtonWidth = 200;
constexpr double kFilterCardButtonHeight = 40;

void filterRows(ZQRecordFilterFrames &f, double top) {
  const double w = f.panel.width;
  for (size_t i = 0; i < f.rows.size(); ++i) {
    const double y = top + kFilterRowHeight * static_cast<double>(i);
    const double boxX = w - kFilterBoxRight - kFilterBoxSide;
    f.rows[i].caption = {kFilterCaptionLeft, y, std::max(0.0, boxX - kFilterCaptionLeft),
                         kFilterRowHeight};
    f.rows[i].box = {boxX, y, kFilterBoxSide, kFilterRowHeight};
  }
}

}  // namespace

double zqRecordFilterPanelHeight(const ZQRecordingsScreen &s) {
  if (s.isNotched()) return 342;
  return s.isLargeTablet() ? 328 : 308;
}

double zqRecordFilterConfirmBottom(const ZQRecordingsScreen &s) {
  if (s.isNotched()) return 34;
  return s.isLargeTablet() ? 20 : 0;
}

ZQRecordFilterFrames zqRecordFilterPortraitFrames(double width, double height, double panelHeight,
                                                  double confirmBottom) {
  ZQRecordFilterFrames f;
  f.panel = {0, height - panelHeight, width, panelHeight};
  f.title = {0, 0, width, kFilterTitleHeight};
  filterRows(f, kFilterTitleHeight);
  f.confirm = {0, panelHeight - confirmBottom - kFilterConfirmBarHeight, width,
               kFilterConfirmBarHeight};
  return f;
}

ZQRecordFilterFrames zqRecordFilterLandscapeFrames(double width, double height) {
  ZQRecordFilterFrames f;
  const double rows = kFilterRowHeight * static_cast<double>(f.rows.size());
  const double w = std::min(kFilterCardWidth, width - 2 * kFilterCardMargin);
  const double h = 2 * kFilterCardMargin + rows + kFilterCardButtonGap + kFilterCardButtonHeight;
  f.panel = {(width - w) / 2, (height - h) / 2, w, h};
  filterRows(f, kFilterCardMargin);
  const double buttonWidth = std::min(kFilterCardButtonWidth, w - 2 * kFilterCardMargin);
  f.confirm = {(w - buttonWidth) / 2, kFilterCardMargin + rows + kFilterCardButtonGap, buttonWidth,
               kFilterCardButtonHeight};
  return f;
}

}  // namespace zq_playback
