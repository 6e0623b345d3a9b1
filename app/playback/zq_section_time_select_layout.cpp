#include "app/playback/zq_section_time_select_layout.h"

#include <algorithm>

namespace zq_playback {

namespace {
constexpr double kBar = 44;              // a button's side and the landscape head
constexpr double kPortraitPicker = 295;  // each picker's height upright
constexpr double kPickerGap = 10;
constexpr double kLandPicker = 320;
constexpr double kCaption = 40;
constexpr double kWheelWidth = 190, kWheelHeight = 125;
}  // namespace

ZQSectionTimeSelectFrames zqSectionTimeSelectFrames(const zq_live::ZQLiveScreenProfile &screen,
                                                    bool portrait) {
  const double shortSide = screen.shortSide(), longSide = screen.longSide();
  const double n = screen.isNotched() ? 1 : 0;
  ZQSectionTimeSelectFrames f;
  double pickerWidth = 0;
  if (portrait) {
    const double top = 20 + 24 * n;
    f.head = {0, 0, shortSide, 64 + 24 * n};
    f.back = {0, top, kBar, kBar};
    f.ok = {shortSide - kBar, top, kBar, kBar};
    f.title = {kBar, top, shortSide - 2 * kBar, kBar};
    f.scroll = {0, 64 + 24 * n, shortSide, longSide - 64 - 24 * n};
    f.contentWidth = shortSide;
    f.contentHeight = 2 * kPortraitPicker + kPickerGap;
    f.startPicker = {0, 0, shortSide, kPortraitPicker};
    f.endPicker = {0, kPortraitPicker + kPickerGap, shortSide, kPortraitPicker};
    pickerWidth = shortSide;
  } else {
    const double side = 44 * n;
    const double l = longSide - 2 * side;
    f.head = {0, 0, longSide, kBar};
    f.back = {side, 0, kBar, kBar};
    f.ok = {longSide - side - kBar, 0, kBar, kBar};
    f.title = {kBar + side, 0, longSide - 2 * kBar - 2 * side, kBar};
    f.scroll = {side, kBar, l, shortSide - kBar};
    f.contentWidth = l;
    f.contentHeight = kLandPicker;
    // Centred in the room under the head; on a screen too low for a whole
    // picker it starts at the top and the scroll view scrolls to the rest,
    // so no caption is cut off above.
    const double y = std::max(0.0, (shortSide - kBar - kLandPicker) / 2);
    f.startPicker = {0, y, l / 2 - 1, kLandPicker};
    f.endPicker = {l / 2, y, l / 2 - 1, kLandPicker};
    pickerWidth = l / 2;
  }
  f.caption = {0, 0, pickerWidth, kCaption};
  const double wheelX = (pickerWidth - kWheelWidth) / 2;
  f.dateWheel = {wheelX, kCaption, kWheelWidth, kWheelHeight};
  f.timeWheel = {wheelX, 170, kWheelWidth, kWheelHeight};
  return f;
}

}  // namespace zq_playback
