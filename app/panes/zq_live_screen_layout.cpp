/*
 * Works out the live screen's frames from a screen profile and the edges of the views above. The
 * profile's device tests choose the insets; the caller then passes each result's bottom edge on as
 * the next function's `headBottom`, `paneBottom` or `middleBottom`, so a change to one height
 * shifts what is laid out below it. The functions are pure sums that keep no state, so they can be
 * called again with a fresh profile after a turn.
 */
#include "app/panes/zq_live_screen_layout.h"

#include <ostream>

#include "app/foundation/zq_notched_screen.h"

namespace zq_live {

std::ostream &operator<<(std::ostream &os, const ZQLiveRect &r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

// Tests the display mode's pixels, not the bounds in points, so turning the phone, which swaps
// only width and height, does not change the answer.
bool ZQLiveScreenProfile::isNotched() const {
  return zqIsNotchedScreenPixelSize(modeWidth, modeHeight);
}

// The pixel pairs are matched in portrait order, shorter side first.
bool ZQLiveScreenProfile::isLargeTablet() const {
  if (isNotched()) return false;
  return (modeWidth == 1668 && modeHeight == 2388) || (modeWidth == 2048 && modeHeight == 2732);
}

// A substring match, so "iPhone 5S" counts too.
bool ZQLiveScreenProfile::isIPhone5() const {
  return deviceName.find("iPhone 5") != std::string::npos;
}

// Reads the height as it stands, so a 320 x 480 screen turned to landscape no longer matches.
bool ZQLiveScreenProfile::isSmallScreen() const { return height == 480; }

// The check on the short side avoids dividing by zero for an empty profile. The comparison is
// strict: 680 / 400 is not long.
bool ZQLiveScreenProfile::isLongScreen() const {
  return shortSide() > 0 && longSide() / shortSide() > 1.7;
}

// The notch is tested first, so its inset wins over the tablet's; safeBottomInset keeps the same
// order.
double ZQLiveScreenProfile::bottomInset() const {
  if (isNotched()) return 34;
  return isLargeTablet() ? 20 : 0;
}

double ZQLiveScreenProfile::safeBottomInset(bool portrait) const {
  if (isNotched()) return portrait ? 34 : 21;
  return isLargeTablet() ? 20 : 0;
}

ZQLiveHeadLayout zqLiveHeadLayout(const ZQLiveScreenProfile &p, ZQLiveLayoutMode mode) {
  constexpr double side = kZQLiveBarButtonSide;
  ZQLiveHeadLayout l;
  const bool notched = p.isNotched();
  switch (mode) {
    case ZQLiveLayoutMode::Portrait: l.head = {0, 0, p.shortSide(), p.portraitHeadHeight()}; break;
    case ZQLiveLayoutMode::Landscape:
      l.head = {notched ? 44.0 : 0.0, 0, p.longSide() - (notched ? 88 : 0), 44};
      break;
    case ZQLiveLayoutMode::FullScreen: l.head = {0, 0, p.width, notched ? 88.0 : 44.0}; break;
  }
  // Title and buttons share the bottom 44 points of the head, below any status bar: an 88-point
  // head puts them at y 44, a 64-point one at 20.
  const double w = l.head.width, rowY = l.head.height - 44;
  l.title = {(w - kZQLiveTitleWidth) / 2, rowY, kZQLiveTitleWidth, 44};
  l.leftBar = {0, rowY, side, side};
  l.rightBar = {w - side, rowY, side, side};
  // The delete bar is placed in the screen's view, so portrait skips the status bar, and landscape
  // has to add the head's own x.
  if (mode == ZQLiveLayoutMode::Portrait) {
    const double status = p.statusBarOffset();
    l.deleteViewMoved = true;
    l.deleteView = {0, status, w, l.head.height - status};
  } else if (mode == ZQLiveLayoutMode::Landscape) {
    // Buttons are chained leftwards from the right bar button. For a head 724 wide they start at
    // 680, 636, 592 and 548, and the full-screen button takes the fifth place at 724 - 220 = 504.
    l.soundInHead = l.settingsInHead = true;
    l.sound = {l.rightBar.x - side, rowY, side, side};
    l.imageSetting = {l.sound.x - side, rowY, side, side};
    l.remoteConfig = {l.imageSetting.x - side, rowY, side, side};
    l.fullScreenButtonMoved = true;
    l.fullScreenButton = {w - 5 * side, rowY, side, side};
    l.deleteViewMoved = true;
    l.deleteView = {l.head.x, 0, w, l.head.height};
  } else {
    // Cancel takes the place of the hidden left bar button, and sound moves to the right edge less
    // 5 points. The bar frames are still filled in, so callers must go by the flag.
    l.barButtonsShown = false;
    l.soundInHead = true;
    l.sound = {w - 5 - side, rowY, side, side};
    l.cancelShown = true;
    l.cancel = {0, rowY, side, side};
  }
  return l;
}

ZQLiveRect zqLivePaneBackgroundFrame(const ZQLiveScreenProfile &p, double headBottom,
                                     bool beforeOS7) {
  double h = p.height - 79 - 79 - 57 - headBottom - 27;
  if (beforeOS7) h -= 20;
  return {0, headBottom, p.width, h};
}

// Starts one point below the head. A width of 375 gives a height of 375 / 1.218 + 28, about 335.9.
ZQLiveRect zqLivePaneAreaFrame(const ZQLiveScreenProfile &p, double headBottom) {
  return {0, headBottom + 1, p.width, p.width / 1.218 + 28};
}

ZQLiveRect zqLiveMiddleBarBuiltFrame(const ZQLiveScreenProfile &p, double paneBottom) {
  return {0, paneBottom, p.width, 49};
}

ZQLiveRect zqLiveMiddleBarFrame(const ZQLiveScreenProfile &p, double paneBottom) {
  return {0, paneBottom, p.width, 44};
}

// `slot` counts from 0. On a 375-point bar each slot is 75 wide, so a 44-point button in slot 2
// starts at 150 + 15.5 = 165.5.
ZQLiveRect zqLiveMiddleSlot(double barWidth, double barHeight, int slot, double side) {
  const double fifth = barWidth / 5;
  return {fifth * slot + (fifth - side) / 2, (barHeight - side) / 2, side, side};
}

ZQLiveRect zqLiveMiddleSlotBuilt(double screenWidth, int slot) {
  const double fifth = screenWidth / 5;
  return {fifth * slot + (fifth - 49) / 2, 0, 49, 49};
}

ZQLiveRect zqLiveBottomViewFrame(const ZQLiveScreenProfile &p, double paneBottom,
                                 double tabBarHeight) {
  const double e = p.isIPhone5() ? 20 : 0;
  ZQLiveRect r{0, paneBottom + 44 + 76 + e, p.width, 69};
  // On a 667-point screen with panes ending at 400 and a 57-point tab bar, the view would end at
  // 589 and leave 78, less than the 101 needed, so y becomes 667 - 57 - 79 = 531. Room of exactly
  // the tab bar's height + 44 does not move it.
  if (p.height - r.bottom() < tabBarHeight + 44) r.y = p.height - tabBarHeight - 44 - 35 + e;
  return r;
}

double zqLiveCheckRecordingWidth(const ZQLiveScreenProfile &p) { return p.isIPhone5() ? 180 : 200; }

ZQLiveBottomViewLayout zqLiveBottomViewLayout(const ZQLiveScreenProfile &p, double viewWidth,
                                              double viewHeight) {
  ZQLiveBottomViewLayout l;
  const double cw = zqLiveCheckRecordingWidth(p);
  l.checkRecording = {(viewWidth - cw) / 2, 0, cw, 44};
  l.imageSetting = {l.checkRecording.x - 10 - 44, l.checkRecording.y, 44, 44};
  l.remoteConfig = {l.checkRecording.right() + 10, l.checkRecording.y, 44, 44};
  // The narrower model puts the labels straight under the buttons; elsewhere they sit on the
  // view's bottom edge. Each is centred on its button and is wider than it, so it may reach past
  // the view's side.
  const bool five = p.isIPhone5();
  const double lw = five ? 80 : 88;
  const double ly = five ? l.checkRecording.bottom() : viewHeight - 15;
  const auto under = [&](const ZQLiveRect &b) {
    return ZQLiveRect{b.x + b.width / 2 - lw / 2, ly, lw, 15};
  };
  l.imageSetLabel = under(l.imageSetting);
  l.remoteCfgLabel = under(l.remoteConfig);
  return l;
}

ZQLiveRect zqLivePageLabelFrame(double screenWidth, double middleBottom) {
  return {0, middleBottom + 10, screenWidth, 14};
}

// Portrait covers the last 50 points of the panes; landscape uses the screen's bottom and ignores
// `paneBottom`.
ZQLiveRect zqLiveToastFrame(const ZQLiveScreenProfile &p, bool portrait, double paneBottom) {
  if (portrait) return {0, paneBottom - 50, p.width, 50};
  const bool notched = p.isNotched();
  return {notched ? 44.0 : 0.0, p.height - 50, notched ? p.width - 88 : p.width, 50};
}

// Either size leaves its own height free beneath it: 98 is twice 49 and 140 twice 70.
ZQLiveRect zqLiveBrightnessPanelFrame(const ZQLiveScreenProfile &p) {
  if (p.isSmallScreen()) return {0, p.longSide() - 98, p.shortSide(), 49};
  return {0, p.longSide() - 140, p.shortSide(), 70};
}

ZQLiveRect zqLiveImageSettingPanelFrame(const ZQLiveScreenProfile &p) {
  return {p.width - 292, 0, 292, p.height};
}

ZQLiveToolColumns zqLiveToolColumns(const ZQLiveScreenProfile &p, const ZQLiveRect &paneArea,
                                    bool landscape, bool fullScreen, bool fishEye) {
  const double inset = landscape ? p.landscapeSideInset() : 0;
  // Without fisheye both columns are centred 20 points below the pane area's middle.
  const double leftCentre = paneArea.centerY() + (fishEye ? 0 : 20);
  const double leftHeight = fishEye ? 152 : 260;
  ZQLiveToolColumns c;
  c.left = {inset, leftCentre - leftHeight / 2, 60, leftHeight};
  double rightCentre = leftCentre, rightHeight = fishEye ? 206 : 260;
  // Full screen sets the right column's height whatever the fisheye state, and lowers its centre
  // by a share of the screen height: at 667 high, 461 / 6 - 20, about 56.8.
  if (fullScreen) {
    rightHeight = 206;
    rightCentre = leftCentre + ((p.height - 206) / 6 - 20);
  }
  c.right = {p.width - inset - 60, rightCentre - rightHeight / 2, 60, rightHeight};
  return c;
}

ZQLiveRect zqLiveFishEyeStripFrame(const ZQLiveScreenProfile &p, bool portrait,
                                   double middleBottom) {
  if (portrait) return {0, middleBottom - 8, p.width, 168};
  // The x of -160 puts the strip's right edge on the screen's left edge, fully hidden until
  // something moves it.
  return {-160, 0, 160, p.height};
}

}  // namespace zq_live
