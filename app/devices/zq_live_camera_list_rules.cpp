/*
 * Works out what the live camera picker shows and hands on: the number of checked channels, the
 * start button's text, whether the selection can be played, and the frames of its parts. The
 * functions keep no state and depend on their arguments alone, so the screens can call them again
 * after any change of selection or rotation.
 */
#include "app/devices/zq_live_camera_list_rules.h"

#include <algorithm>

namespace zqdevices {

namespace {

// Nodes with another cellType are not matched against favorites when the checked count is made.
constexpr uint64_t kChannelNode = 3;

}  // namespace

// A channel checked both in the tree and in the favorites counts once: 3 boxes and 2 favorites
// with one channel in common give 5 - 1 = 4.
int64_t zqLivePickerCheckedCount(const std::vector<ZQPickedNode> &checkBoxArray,
                                 const std::vector<ZQPickedNode> &checkFavoritesArray) {
  int64_t twice = 0;
  for (const ZQPickedNode &f : checkFavoritesArray)
    for (const ZQPickedNode &c : checkBoxArray)
      if (c.cellType == kChannelNode && f.favChlDevId == c.deviceId && f.chlId == c.chlId) ++twice;
  const int64_t n = static_cast<int64_t>(checkBoxArray.size() + checkFavoritesArray.size()) - twice;
  // Each matching pair is subtracted, so repeated entries can outnumber the sum: 3 equal boxes and
  // 3 equal favorites give 6 - 9 = -3, returned as 0.
  return std::max<int64_t>(n, 0);
}

// A count of 3 puts "（3）" after the word and enables the button; below 1 the plain word is
// returned with the button disabled.
ZQLivePickerStartButton zqLivePickerStartButton(const std::string &word, int64_t count) {
  if (count < 1) return {word, false};
  return {word + "（" + std::to_string(count) + "）", true};
}

// Favorites must share one deviceId, which is returned with an empty message. Checked channels
// alone give a default result, with no message and no id.
ZQLiveHandOffCheck zqLiveHandOffCheck(const std::vector<ZQPickedNode> &checkBoxArray,
                                      const std::vector<ZQPickedNode> &checkFavoritesArray) {
  if (checkBoxArray.empty() && checkFavoritesArray.empty()) return {"请选择通道", std::nullopt};
  for (const ZQPickedNode &f : checkFavoritesArray)
    if (f.deviceId != checkFavoritesArray.front().deviceId)
      return {"只允许一次播放一个收藏", std::nullopt};
  if (checkFavoritesArray.empty()) return {};
  return {"", checkFavoritesArray.front().deviceId};
}

ZQLivePickerFrames zqLivePickerFrames(const zq_live::ZQLiveScreenProfile &screen, bool landscape,
                                      ZQLivePickerKind kind, double extraHeight,
                                      bool eventListOpen) {
  const double W = landscape ? screen.longSide() : screen.shortSide();
  const double H = landscape ? screen.shortSide() : screen.longSide();
  const bool notched = screen.isNotched();
  ZQLivePickerFrames f;
  f.headHeight = landscape ? 64 : screen.portraitHeadHeight();
  f.barMargin = landscape && notched ? 44 : 0;
  f.bottomInset = screen.safeBottomInset(!landscape);
  const bool hasBar = kind != ZQLivePickerKind::kSingle;
  f.bottomBar = hasBar ? kZQLivePickerBottomBar : 0;
  f.bar = {0, H - f.bottomInset - f.bottomBar, W, f.bottomBar};
  const double top =
      f.headHeight + (kind == ZQLivePickerKind::kPlayback ? kZQLivePickerTimeBand : 0);
  // The tree ends at the bottom bar's top, so that its last row is never
  // under the bar.
  const double below = hasBar ? f.bottomBar + f.bottomInset : 0;
  // Clamped at 0, so a short screen cannot give a negative height.
  f.container = {0, top, W, std::max(0.0, H - top - below)};
  if (kind != ZQLivePickerKind::kPlayback) {
    // The tree's position is relative to the container, so it starts at 0 and not at `top`.
    f.tree = {0, 0, W, f.container.height};
    return f;
  }
  const double treeTop = eventListOpen ? kZQLivePickerEventListBottom : kZQLivePickerEventRow;
  f.tree = {0, treeTop, W, std::max(0.0, f.container.height - treeTop)};

  const double calendarHeight = 272 + extraHeight;
  if (landscape) {
    f.timeButton = notched ? zq_live::ZQLiveRect{104, 72, W - 208, 30}
                           : zq_live::ZQLiveRect{60, 72, W - 120, 30};
    // The parts add up: 44 for the title plus 272 for the calendar is 316, and the picker gets 636
    // - 406 = 230 of the width.
    const double pw = 636, cw = 406, ph = 316 + extraHeight;
    f.panel = {(W - pw) / 2, (H - ph) / 2, pw, ph};
    f.title = {0, 0, pw, 44};
    f.calendar = {0, 44, cw, calendarHeight};
    f.picker = {cw, 44, pw - cw, calendarHeight};
    f.pickerLine = {0, 0, 1, calendarHeight};
    return f;
  }
  f.timeButton = {60, notched ? 96.0 : 72.0, W - 120, 30};
  // The picker reaches the screen's bottom edge on the large tablets; on
  // notched phones the home indicator's inset stays clear under it.
  const double picker = screen.isLargeTablet() ? 243 : 223;
  const double under = notched ? 34 : 0;
  // On a notched phone with no extra height: 44 + 272 + 223 + 34 = 573. The picker ends at 539,
  // leaving 34 clear below it.
  const double height = 44 + calendarHeight + picker + under;
  f.panel = {0, H - height, W, height};
  f.title = {0, 0, W, 44};
  f.calendar = {0, 44, W, calendarHeight};
  f.picker = {0, 44 + calendarHeight, W, picker};
  f.pickerLine = {0, 0, W, 1};
  return f;
}

}  // namespace zqdevices
