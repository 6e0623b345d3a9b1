/*
 * Computes the geometry of the live grid and its controls from sizes and flags, keeping no state
 * between calls. The grid's shape feeds the cell size, while the page width feeds the paging
 * functions that choose where a scroll comes to rest. The chooser functions share one list of pane
 * counts, so its buttons follow the same long-screen choice.
 */
#include "app/panes/zq_live_screen_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/panes/zq_pane_letterbox.h"

namespace zq_live {

ZQGridShape zqGridShape(uint64_t count, bool landscape) {
  switch (count) {
    case 4: return {2, 2};
    case 6: return landscape ? ZQGridShape{3, 2} : ZQGridShape{2, 3};
    case 9: return {3, 3};
    case 12: return landscape ? ZQGridShape{4, 3} : ZQGridShape{3, 4};
    case 16: return {4, 4};
    default: return {1, 1};
  }
}

double zqScreenRatio(double width, double height) {
  const double shorter = std::min(width, height);
  return shorter > 0 ? std::max(width, height) / shorter : 0;
}

bool zqIsLongScreen(double width, double height) { return zqScreenRatio(width, height) > 1.7; }

ZQGridCellSize zqGridCellSize(double boundsWidth, double boundsHeight, ZQGridShape shape) {
  // At least one column and row are assumed, so an empty shape cannot divide by zero. The floor
  // keeps the cells within the bounds: 375 over 2 columns gives 187.
  const float columns = static_cast<float>(std::max(1, shape.columns));
  const float rows = static_cast<float>(std::max(1, shape.rows));
  return {static_cast<int>(std::floor(static_cast<float>(boundsWidth) / columns)),
          static_cast<int>(std::floor(static_cast<float>(boundsHeight) / rows))};
}

ZQGridRect zqPaneAreaFrame(const ZQPaneAreaInput &in) {
  const double shorter = std::min(in.screenWidth, in.screenHeight);
  const double longer = std::max(in.screenWidth, in.screenHeight);
  if (!in.portrait) {
    const double side = in.notched ? 44 : 0;
    return {side, 0, longer - 2 * side, shorter};
  }
  // Example: 375 by 812 has a ratio of about 2.17, so 4 panes get 337.5 in height and 12 panes
  // 450. A ratio of exactly 1.9 matches neither branch and keeps 0.9 of the short side.
  const double ratio = zqScreenRatio(in.screenWidth, in.screenHeight);
  const bool tallGrid = in.count == 6 || in.count == 12;
  double height = 0.9 * shorter;
  if (in.fishEye && in.count == 1)
    height = 0.9 * shorter;
  else if (ratio > 1.7 && ratio < 1.9)
    height = tallGrid ? shorter : 0.75 * shorter;
  else if (ratio > 1.9)
    height = tallGrid ? 1.2 * shorter : 0.9 * shorter;
  // A window short for its width (a desktop's, not a phone's shape) keeps
  // the rows beneath the panes whole rather than drawn over each other.
  const double top = in.notched ? 88.0 : 64.0;
  const double room = in.screenHeight - top - kZQPortraitRowsBelowPanes - (in.notched ? 34 : 0);
  return {0, top, shorter, std::max(0.0, std::min(height, room))};
}

double zqGridPageWidth(double viewWidth, bool landscape, bool notched) {
  return std::trunc(viewWidth - (landscape && notched ? 88 : 0));
}

int64_t zqGridPageAtRest(double offsetX, double pageWidth) {
  if (!(pageWidth > 0)) return 0;
  // The page changes once three quarters of it have gone by: at width 400, offset 299 gives page 0
  // and 300 gives page 1. There is no upper limit here, as the page count is not known.
  return static_cast<int64_t>((offsetX + 0.25 * pageWidth) / pageWidth);
}

int64_t zqGridPageAfterPan(double startOffset, double offset, double velocity, double pageWidth,
                           int64_t pages) {
  if (!(pageWidth > 0) || pages <= 0) return 0;
  // The start page bounds the move to one page either way. With width 400, start 400 and a slow
  // release at 1300, the nearest page is 3 but the target becomes 2.
  const int64_t start = std::llround(startOffset / pageWidth);
  int64_t target;
  if (velocity >= kPagingFlickSpeed)
    target = start + 1;
  else if (velocity <= -kPagingFlickSpeed)
    target = start - 1;
  else
    target = std::clamp<int64_t>(std::llround(offset / pageWidth), start - 1, start + 1);
  // Keeps a flick at the first or last page from leaving the range.
  return std::clamp<int64_t>(target, 0, pages - 1);
}

ZQStillInsets zqStillPictureInsets(double w, double h, double cw, double ch, bool hybridRecorder,
                                   bool fullScreen) {
  if (!(w > 0) || !(h > 0)) return {};
  // The still stands in for the pane's picture until it plays, and keeps
  // its shape as the picture does (zqPaneLetterbox): a wide one is never
  // stretched to the pane, nor a recorder's half-width one.
  const ZQSampleAspect sar =
      zqPaneSampleAspect(static_cast<int64_t>(w), static_cast<int64_t>(h), hybridRecorder);
  const double shown = w * static_cast<double>(sar.num) / static_cast<double>(sar.den);
  // A negative side means the picture is wider than the pane once its height fits, so the bars go
  // above and below instead. With square samples, 1920 by 1080 in a 320 by 240 pane gives 30 at
  // top and bottom.
  const double side = (cw - shown * ch / h) * 0.5;
  if (side >= 0) return {side, side, 0, 0};
  const double tb = (ch - h * cw / shown) * 0.5;
  const double edge = fullScreen && shown >= h ? 0.5 : 0;
  return {edge, edge, tb, tb};
}

std::vector<uint64_t> zqPaneCountChoices(bool longScreen) {
  if (longScreen) return {1, 4, 6, 9, 12, 16};
  return {1, 4, 9, 16};
}

std::vector<ZQChoiceFrame> zqChooserPortraitFrames(bool longScreen, double screenWidth) {
  std::vector<ZQChoiceFrame> out;
  if (longScreen) {
    // Six icons 30 wide take 180, and the rest is split into 12 half gaps. A width of 372 gives a
    // step of 16, with icons at 26, 88 and so on up to 336.
    const float step = (static_cast<float>(screenWidth) - 180.f) / 12.f;
    const auto counts = zqPaneCountChoices(true);
    for (size_t k = 0; k < counts.size(); ++k) {
      const double x = static_cast<double>((2 * k + 1) * step) + 30.0 * k + 10;
      out.push_back({counts[k], {x, 7, 30, 30}});
    }
    return out;
  }
  for (uint64_t count : zqPaneCountChoices(false)) {
    // The cells are stacked from the bottom up: 1 is lowest at 99 and 16 is at the top, although
    // the list starts with 1.
    const double y = count == 16 ? 0 : count == 9 ? 33 : count == 4 ? 66 : 99;
    out.push_back({count, {0, y, 48, 33}});
  }
  return out;
}

std::vector<ZQChoiceFrame> zqChooserLandscapeFrames(bool longScreen, double shortSide) {
  const auto counts = zqPaneCountChoices(longScreen);
  // 266 is five steps of 46 plus one 36 high icon, and 174 is three steps plus one, so the column
  // is centred. A short side of 375 puts six icons at 54.5.
  const double top = (shortSide - (longScreen ? 266 : 174)) / 2;
  std::vector<ZQChoiceFrame> out;
  for (size_t k = 0; k < counts.size(); ++k)
    out.push_back({counts[k], {42, top + 46.0 * k, 36, 36}});
  return out;
}

ZQGridRect zqChooserPopoverSize(bool longScreen, double screenWidth) {
  return longScreen ? ZQGridRect{0, 0, screenWidth + 40, 45} : ZQGridRect{0, 0, 48, 135};
}

ZQGridRect zqScreenButtonFrame(double screenWidth) {
  // Centres the button in the third of five equal columns: at 375 wide, 150 + 13 gives 163.
  return {2 * screenWidth / 5 + (screenWidth / 5 - 49) / 2, 0, 49, 49};
}

std::string zqScreenButtonImage(uint64_t count, bool landscape) {
  switch (count) {
    case 1:
    case 4:
    case 6:
    case 9:
    case 12:
    case 16: break;
    default: return {};
  }
  char name[40];
  std::snprintf(name, sizeof name,
                landscape ? "picture%llu_portrait_normal" : "portrait_picture%llu_normal",
                static_cast<unsigned long long>(count));
  return name;
}

double zqSidePanelWidth(ZQSidePanel panel) { return panel == ZQSidePanel::FishEye ? 160 : 120; }

double zqSidePanelX(ZQSidePanel panel, bool shown, double screenWidth, bool notched) {
  const double inset = notched ? 44 : 0;
  // The stream panel enters from the right edge, the others from the left, where hiding shifts
  // them by their own width.
  if (panel == ZQSidePanel::Stream) return shown ? screenWidth - 120 - inset : screenWidth + 120;
  return shown ? inset : -zqSidePanelWidth(panel);
}

uint64_t zqDoubleTapCount(uint64_t current, uint64_t cellCount) {
  return current == 1 ? cellCount : 1;
}

bool zqInRemovalZone(double frameTop, double frameHeight) {
  return frameTop <= -0.25 * frameHeight;
}

std::string zqPageLabelText(int64_t page, int64_t pages) {
  // Two 64-bit numbers with signs, the slash and the terminator need at most 42 bytes.
  char text[48];
  std::snprintf(text, sizeof text, "%lli/%lli", static_cast<long long>(page + 1),
                static_cast<long long>(pages));
  return text;
}

}  // namespace zq_live
