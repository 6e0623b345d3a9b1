/*
 * Works out, from plain values and without any state, what a picked channel searches for and where
 * the picker's parts stand. The caller passes the calendar's extra height into the frames, and the
 * centred icon offset into the function that decides whether to use it.
 */
#include "app/playback/zq_recordings_screen_camlist.h"

#include "app/codes/zq_device_kind.h"

namespace zq_playback {

int32_t zqCameraListRecordType(int32_t channelDvrType, const std::string &sdkType,
                               const ZQRecordKinds &ticked) {
  // Either condition overrides the ticked kinds, so they are not even looked at here.
  if (channelDvrType == 0 || zqDeviceKindOf(sdkType) == ZQDeviceKind::SDK2) return 1;
  return zqRecordTypeCode(ticked);
}

double zqCameraListExtraHeight(int64_t rows) { return rows >= 6 ? 50 : 0; }

ZQCameraListFrames zqCameraListFrames(const ZQRecordingsScreen &s, bool landscape,
                                      double extraHeight, bool typePanelOpen) {
  const double W = s.width, H = s.height;
  ZQCameraListFrames f;
  f.headHeight = landscape ? 64 : s.portraitHeadHeight();
  f.barInset = landscape && s.isNotched() ? 44 : 0;
  const double treeTop = typePanelOpen ? kZQCameraListTypePanelBottom : kZQCameraListTypeRowHeight;
  // The tree's origin is below the head bar, so the bar reduces only the height: 667 − 64 − 56 =
  // 547.
  f.tree = {0, treeTop, W, H - f.headHeight - treeTop};
  const double calendarHeight = 272 + extraHeight;
  if (landscape) {
    const double pw = kZQCameraListLandPanelWidth, cw = kZQCameraListLandCalendarWidth;
    // Half of the extra height goes above the centre: at H 375 and 50 extra, y is 29.5 − 25 = 4.5.
    f.panel = {(W - pw) / 2, (H - 316) / 2 - extraHeight / 2, pw, 316 + extraHeight};
    f.title = {0, 0, pw, 44};
    f.calendar = {0, 44, cw, calendarHeight};
    f.wheels = {cw, 44, pw - cw, calendarHeight};
    f.line = {0, 0, 1, f.wheels.height};
    return f;
  }
  const double b = zqRecordingsInsets(s).b;
  const double height = extraHeight + 316 + 223 + b;
  f.panel = {0, H - height, W, height};
  // Portrait stacks upwards from the wheels, which absorb the bottom inset; the heights add up so
  // that the title lands at 0.
  f.wheels = {0, height - 223 - b, W, 223 + b};
  f.calendar = {0, f.wheels.y - calendarHeight, W, calendarHeight};
  f.title = {0, f.calendar.y - 44, W, 44};
  f.line = {0, 0, W, 1};
  return f;
}

double zqCameraListCentredSearchIcon(const ZQRecordingsScreen &s, bool landscape,
                                     double placeholderWidth) {
  // The bar buttons' room, and the notch's insets in landscape.
  const double k = landscape && s.isNotched() ? 208 : 120;
  return (s.width - k - placeholderWidth - 18 - 5) / 2;
}

std::optional<double> zqCameraListSearchIconLeft(const ZQRecordingsScreen &s, bool editing,
                                                 double placeholderWidth, double centred) {
  if (editing) return std::nullopt;
  // On a 375-point screen, 207 is the widest placeholder that stays centred.
  return placeholderWidth <= s.width - 168 ? centred : 11;
}

}  // namespace zq_playback
