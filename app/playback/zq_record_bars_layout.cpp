/*
 * Computes frames from sizes alone, keeping no state, so equal inputs give equal frames. Most
 * functions fill a struct of rectangles step by step, and later ones are derived from earlier
 * ones, so the order of the assignments matters. Contents are measured from their container's own
 * corner: the calendar's parts from the panel, the icon and labels from their group.
 */
#include "app/playback/zq_record_bars_layout.h"

#include "app/kit/zq_kit_palette.h"

namespace zq_playback {

namespace {

constexpr double kRecordBarsRow = 44;

}  // namespace

// ---------------------------------------------------------------- head bar

ZQHeadBarPlaces zqHeadBarPlaces(double W, double H) {
  ZQHeadBarPlaces p;
  // A bar 88 high puts the row at 44, and one 44 high puts it at 0.
  const double row = H - kRecordBarsRow;
  p.left = {0, row, kRecordBarsRow, kRecordBarsRow};
  p.list = {W - kRecordBarsRow, row, kRecordBarsRow, kRecordBarsRow};
  p.title = {(W - 200) / 2, row, 200, kRecordBarsRow};
  p.exitFishEye = p.left;
  // Chained from the list button, which must be placed first: for W = 756 the list is at 712,
  // sound at 662 and full screen at 612. The step of 50 is a 44-point button and a 6-point gap.
  p.sound = {p.list.x - 6 - kRecordBarsRow, row, kRecordBarsRow, kRecordBarsRow};
  p.fullScreen = {p.sound.x - 50, row, kRecordBarsRow, kRecordBarsRow};
  p.fishEye = p.fullScreen;
  return p;
}

ZQRecordingsRect zqHeadBarFullScreenButtonAtCreation(const ZQRecordingsScreen &s,
                                                     const ZQRecordingsRect &bar) {
  return {bar.x + bar.width - 108, s.statusBarOffset(), kRecordBarsRow, kRecordBarsRow};
}

// --------------------------------------------------------------- tool bars

ZQRecordingsRect zqRecordToolBarSlot(ZQRecordToolBar bar, int i, double screenWidth,
                                     double screenHeight, double barHeight) {
  const double fifth = screenWidth / 5;
  switch (bar) {
    case ZQRecordToolBar::Middle:
      // On a 375-point screen a fifth is 75, so slot 2 starts at 150 + 15.5 = 165.5.
      return {fifth * i + (fifth - kRecordBarsRow) / 2, (barHeight - kRecordBarsRow) / 2,
              kRecordBarsRow, kRecordBarsRow};
    case ZQRecordToolBar::Bottom: {
      // An exact match on the height; `barHeight` plays no part here. On a 320 x 480 screen slot 1
      // starts at 64 + 7.5 = 71.5.
      const double w = screenHeight == 480 ? 49 : 70;
      return {fifth * i + (fifth - w) / 2, 0, w, 57};
    }
    // The 54.0 keeps the product a double; an int product would be a narrowing conversion inside
    // the braces and not compile.
    case ZQRecordToolBar::Left: return {16, 54.0 * i, kRecordBarsRow, kRecordBarsRow};
    case ZQRecordToolBar::Right:
    case ZQRecordToolBar::FullScreen: return {0, 54.0 * i, kRecordBarsRow, kRecordBarsRow};
  }
  // Reached only by a value that is none of the enumerators.
  return {};
}

// ------------------------------------------------------------ delete target

ZQRecordingsRect zqRecordDeleteImageFrame(double width, double height) {
  return {(width - kZQRecordDeleteImageSide) / 2, (height - kZQRecordDeleteImageSide) / 2,
          kZQRecordDeleteImageSide, kZQRecordDeleteImageSide};
}

ZQRecordDeleteLook zqRecordDeleteLook(bool open) {
  return open ? ZQRecordDeleteLook{ZQKitPalette::kDustbinOpen, "delete_camera_3"}
              : ZQRecordDeleteLook{ZQKitPalette::kDustbinShut, "delete_camera_1"};
}

// ---------------------------------------------------------------- date pill

ZQChoseDatePlaces zqChoseDatePlaces(double W, double H, double dateWidth, double timeWidth,
                                    bool alarm) {
  // Without the alarm button `alarm` and `line` stay as default-constructed, so callers should
  // look at `alarmShown` first.
  ZQChoseDatePlaces p;
  p.alarmShown = alarm;
  if (alarm) {
    p.alarm = {5, 0, 55, H};
    p.line = {55, 0, 1, H};
    p.search = {56, 0, W - 56, H};
  } else {
    p.search = {0, 0, W, H};
  }
  p.icon = {0, (H - 24) / 2, 24, 24};
  p.date = {28, 0, dateWidth, H};
  // 28 is the 24-point icon and a 4-point gap; a date 80 wide puts the time at 114.
  p.time = {28 + dateWidth + 6, 0, timeWidth, H};
  // As wide as what it holds (icon, gap, date, gap, time), so that no text
  // is cut at its right edge.
  const double groupWidth = p.time.right();
  // Uses the search width and the group width found above. With W = 250, texts of 80 and 60 and no
  // alarm, the group is 174 wide and starts at 38.
  p.group = {(alarm ? 55.0 : 0.0) + (p.search.width - groupWidth) / 2, 0, groupWidth, H};
  return p;
}

// ------------------------------------------------------------------- strips

ZQRecordingsRect zqStripButton(int i) {
  return {kZQStripButtonWidth * i, 0, kZQStripButtonWidth, kZQStripHeight};
}

std::vector<ZQRecordingsRect> zqStripSeparators(int n, double stripWidth, double stripHeight) {
  std::vector<ZQRecordingsRect> lines;
  if (n < 2) return lines;
  // Starts at 1, so n buttons give n - 1 lines: 4 buttons over 228 points have them at 57, 114 and
  // 171.
  for (int i = 1; i < n; ++i) lines.push_back({stripWidth / n * i, (stripHeight - 40) / 2, 1, 40});
  return lines;
}

// ------------------------------------------------------------ calendar panel

double zqCalendarPanelExtraHeight(int weekRows) { return weekRows == 6 ? 50 : 0; }

ZQCalendarPanelFrames zqCalendarPanelFrames(double screenWidth, double screenHeight, bool land,
                                            double bottomInset, double extra) {
  constexpr double kTitle = 44, kMonth = 272, kWheels = 223, kBox = 636, kBoxMonth = 406;
  ZQCalendarPanelFrames f;
  if (land) {
    const double h = kTitle + kMonth + extra;
    // Moving up by half of `extra` keeps the box centred as it grows: on a screen 390 high, y is
    // 37 without it and 37 - 25 = 12 with 50.
    f.panel = {(screenWidth - kBox) / 2, (screenHeight - (kTitle + kMonth)) / 2 - extra / 2, kBox,
               h};
    f.title = {0, 0, kBox, kTitle};
    f.calendar = {0, kTitle, kBoxMonth, kMonth + extra};
    f.picker = {kBoxMonth, kTitle, kBox - kBoxMonth, kMonth + extra};
    f.pickerLine = {0, 0, 1, f.picker.height};
    return f;
  }
  const double h = extra + kTitle + kMonth + kWheels + bottomInset;
  f.panel = {0, screenHeight - h, screenWidth, h};
  // Stacked from the bottom up, each part reading the one set before it. With `extra` 50 and an
  // inset of 34, h is 623, the wheels start at 366, the month at 44 and the title at 0.
  f.picker = {0, h - kWheels - bottomInset, screenWidth, kWheels + bottomInset};
  f.calendar = {0, f.picker.y - kMonth - extra, screenWidth, kMonth + extra};
  f.title = {0, f.calendar.y - kTitle, screenWidth, kTitle};
  f.pickerLine = {0, 0, screenWidth, 1};
  return f;
}

ZQRecordingsRect zqCalendarPanelCalendarAtCreation(double screenWidth, double screenHeight) {
  return {0, screenHeight - 350 + 44, screenWidth, 300};
}

// ---------------------------------------------------------- time-line frame

ZQTimeBgPlaces zqTimeBgPlaces(double W, double H) {
  // Filled by position, so the order must follow the struct's fields: line, middle line, date,
  // time.
  return {{0, 0, W, H}, {W / 2, 0, 1.2, H}, {W / 2 - 8 - 90, 5, 90, 14}, {W / 2 + 9, 5, 90, 14}};
}

// --------------------------------------------------------------- zoom button

ZQPinchButtonLook zqPinchButtonLook(bool land, double x, double y) {
  if (land)
    return {"playback_cross_timeline_zoom_normal",
            "playback_cross_timeline_zoom_selected",
            "playback_cross_timeline_zoom_axis",
            {x, y, 36, 36}};
  // Shares the creation function, so the upright frame can't differ from the one first made.
  return {"playback_timeline_zoom_normal", "playback_timeline_zoom_selected",
          "playback_timeline_zoom_axis3", zqPinchButtonBackgroundAtCreation(x, y)};
}

ZQRecordingsRect zqPinchButtonBackgroundAtCreation(double x, double y) {
  return {x + 3, y, 30, 30};
}

ZQRecordingsRect zqPinchSliderFrame(double backgroundWidth, double backgroundHeight) {
  // A 30 x 167 background gives the centre (16, 73.5) and so the corner (7, 23.5).
  const double cx = backgroundWidth / 2 + 1, cy = backgroundHeight / 2 - 10;
  return {cx - kZQPinchSliderThickness / 2, cy - kZQPinchSliderLength / 2, kZQPinchSliderThickness,
          kZQPinchSliderLength};
}

}  // namespace zq_playback
