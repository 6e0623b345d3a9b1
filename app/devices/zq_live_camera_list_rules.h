#pragma once
// The channel picker of live view and playback without widgets: the start
// button's count, title and state, the checks of the live hand-off, and
// the frames of the picker's views per screen class in portrait and
// landscape (the tree, the bottom bar, and in playback the time button and
// the date-time panel). Points, from the main screen's bounds at the
// moment of the layout.
//
// The record-type code of the event-type buttons is app/foundation's
// `zqRecordTypeCode`, and the record-list type a picked channel takes at
// the playback hand-off app/playback's `zqCameraListRecordType`: the
// recordings' own picker uses the same two.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/panes/zq_live_screen_layout.h"

namespace zqdevices {

// What the picker reads of a checked tree node.
struct ZQPickedNode {
  std::string deviceId;     // a favourite channel: its group's name
  std::string favChlDevId;  // a favourite channel: its device's id
  int32_t chlId = 0;
  uint64_t cellType = 0;  // 3 a device's channel, 5 a favourite group's
};

// The channels checked: both lists less each pair of a favourite channel
// and the same channel checked on its own, which count once.
int64_t zqLivePickerCheckedCount(const std::vector<ZQPickedNode> &checkBoxArray,
                                 const std::vector<ZQPickedNode> &checkFavoritesArray);

// The start button for `count` channels: `word` alone and no touches below
// 1, else "word（count）" (full-width parentheses).
struct ZQLivePickerStartButton {
  std::string title;
  bool enabled = false;
};
ZQLivePickerStartButton zqLivePickerStartButton(const std::string &word, int64_t count);

// The live hand-off's checks before the network's: a toast and stop, or
// the favourite group to hand over (none when no favourite is checked).
struct ZQLiveHandOffCheck {
  std::string refusal;  // the toast; empty: go on
  std::optional<std::string> favoriteGroup;
};
ZQLiveHandOffCheck zqLiveHandOffCheck(const std::vector<ZQPickedNode> &checkBoxArray,
                                      const std::vector<ZQPickedNode> &checkFavoritesArray);

// ----------------------------------------------------------------- layout

enum class ZQLivePickerKind {
  kMultiple,   // live, several channels with check buttons
  kSingle,     // live, one channel for one pane
  kNewDevice,  // the channels of a device just added
  kPlayback,   // several channels, with the playback options
};

// The time button's band under the head bar and the event-type row below it.
constexpr double kZQLivePickerTimeBand = 46;
constexpr double kZQLivePickerEventRow = 56;
constexpr double kZQLivePickerEventListBottom = 276;  // the row and five rows of 44
constexpr double kZQLivePickerBottomBar = 54;

struct ZQLivePickerFrames {
  double headHeight = 64;
  double barMargin = 0;    // the head bar's buttons from its edges
  double bottomInset = 0;  // under the bottom bar
  double bottomBar = 0;    // the start button's bar, 0 without one
  // In the screen: the tree's container (under the head bar, in playback
  // under the time band) and the bottom bar.
  zq_live::ZQLiveRect container, bar;
  zq_live::ZQLiveRect tree;  // in the container
  // Playback only, in the screen: the time button and the panel; in the
  // panel: its title, calendar and time picker; in the picker: its line.
  zq_live::ZQLiveRect timeButton, panel, title, calendar, picker, pickerLine;
};
ZQLivePickerFrames zqLivePickerFrames(const zq_live::ZQLiveScreenProfile &screen, bool landscape,
                                      ZQLivePickerKind kind, double extraHeight,
                                      bool eventListOpen);

}  // namespace zqdevices
