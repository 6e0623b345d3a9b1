#pragma once
// The segment screen's geometry without widgets: the frame of every view
// in portrait and in landscape, in points, from the main screen's bounds
// and display mode at the moment of the layout. The screen
// (ZQSectionRecordingViewController, app/playback/segments) puts them on its
// views; the order of the fields is the order the screen places them in
// (the range row is placed from the grid's and the bar's frames, the count
// row from the range row's).

#include "app/panes/zq_live_screen_layout.h"

namespace zq_playback {

using ZQSectionOverviewRect = zq_live::ZQLiveRect;

// Each frame in the coordinates of the view that holds it: `head`, `grid`,
// `tabBar`, `timeBg`, `bottomBg`, `timeSelect`, `sectionView`, `mask` and
// `toast` in the screen; the bar buttons and the title in the head; the
// three segment buttons in the tab bar; the strip, its buttons and lines in
// `timeBg`; cancel and OK in `bottomBg`; the range button in `timeSelect`;
// the count buttons and the line in `sectionView`; `timeChange` and the
// tips in the mask.
struct ZQSectionOverviewFrames {
  ZQSectionOverviewRect head, back, close, title;
  ZQSectionOverviewRect grid;  // the pane grid and its background
  ZQSectionOverviewRect tabBar;
  double tabBarContentWidth = 0, tabBarContentHeight = 0;
  ZQSectionOverviewRect again, play, save;
  ZQSectionOverviewRect timeBg, recordFile, leftButton, leftLine, rightButton, rightLine;
  ZQSectionOverviewRect bottomBg, cancel, ok;
  ZQSectionOverviewRect timeSelect, timeSelectButton;
  bool timeSelectRoundEnds = false;
  ZQSectionOverviewRect sectionView, screen4, screen9, segmentLine;
  bool segmentLineShown = false;
  ZQSectionOverviewRect mask, timeChange, tipsOne, tipsTwo;
  ZQSectionOverviewRect toast;
};

ZQSectionOverviewFrames zqSectionOverviewFrames(const zq_live::ZQLiveScreenProfile &screen,
                                                bool portrait);

// The side of a pane in a grid of n segments: 2 across for 4, 3 for 9, 4
// for 16, else the whole grid.
int zqSectionOverviewGridDivisor(uint64_t n);

}  // namespace zq_playback
