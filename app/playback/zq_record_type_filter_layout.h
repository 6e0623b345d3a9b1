#pragma once
// The record-type filter's geometry without widgets. The filter covers the
// screen; in portrait its panel is a sheet across the bottom whose height
// and whose confirm bar's distance from the bottom follow the screen's shape
// (the home indicator's room), in landscape a card in the middle. Each
// panel has a row per choice (all kinds, then motion, smart, alarm and
// normal): its caption at the left, its tick box at the right. Points; the
// panels in the filter's coordinates, their parts in the panel's.

#include <array>

#include "app/playback/zq_recordings_screen_layout.h"

namespace zq_playback {

// The portrait panel's height: 342 on a notched screen, 328 on a
// home-indicator tablet, 308 on any other (one that reports no mode too).
double zqRecordFilterPanelHeight(const ZQRecordingsScreen &s);
// The portrait confirm bar's distance from the panel's bottom: 34, 20, 0.
double zqRecordFilterConfirmBottom(const ZQRecordingsScreen &s);

// The landscape card's corner radius.
constexpr double kZQRecordFilterCardRadius = 15;

struct ZQRecordFilterRow {
  ZQRecordingsRect caption, box;
};
struct ZQRecordFilterFrames {
  ZQRecordingsRect panel;
  ZQRecordingsRect title;  // portrait only; empty in landscape
  std::array<ZQRecordFilterRow, 5> rows;
  ZQRecordingsRect confirm;
};
// The portrait sheet of a filter `width` x `height`, `panelHeight` high,
// its confirm bar `confirmBottom` above its bottom edge.
ZQRecordFilterFrames zqRecordFilterPortraitFrames(double width, double height, double panelHeight,
                                                  double confirmBottom);
// The landscape card of a filter `width` x `height`, centred in it.
ZQRecordFilterFrames zqRecordFilterLandscapeFrames(double width, double height);

}  // namespace zq_playback
