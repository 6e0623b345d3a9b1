#pragma once
// The segment playing screen's one pane and its fisheye mode without
// widgets: the pane cell's look, the cell's size in the grid, and where the
// mode's buttons stand (the portrait tool bar of five, the landscape
// columns, the landscape sound button). Points, from the main screen's
// bounds; the screen (ZQSectionRecordPlayingViewController) applies them.
// The side inset is 44 on a notched screen, else 0.

#include <cstdint>
#include <string>

#include "app/kit/zq_kit_palette.h"
#include "app/panes/zq_live_screen_layout.h"

namespace zq_playback {

using ZQSectionRect = zq_live::ZQLiveRect;

// The pane cell for the pane's binding and its channel's state.
struct ZQSectionPaneCellInput {
  uint64_t cellStatus = 0;     // 1: the pane holds a channel
  bool hasChannel = false;     // ... and the pane names one
  bool channelKnown = false;   // the channel store holds it
  bool channelOnline = false;  // ... online
  bool channelIsDemo = false;  // the pane channel's detail says demo
  int64_t row = 0;
};
struct ZQSectionPaneCellLook {
  bool addButtonShown = false;
  bool errorBackgroundShown = false;  // the plain background is always hidden then
  bool offlineLabelShown = false;
  std::uint32_t containBackground = ZQKitPalette::kPaneFrame;  // before the cell is marked selected
};
ZQSectionPaneCellLook zqSectionPaneCellLook(const ZQSectionPaneCellInput &in);
// The selected cell's frame colour, set last.
constexpr std::uint32_t kZQSectionSelectedCellColour = ZQKitPalette::kPaneFrameChosen;

// One item fills the grid less a point each way, inset half a point.
ZQSectionRect zqSectionPaneItemFrame(double gridWidth, double gridHeight);

// Portrait, in the mode: tool `i` of camera, video, fisheye, stream, sound
// in the tool bar of `barHeight`.
ZQSectionRect zqSectionFishEyeMiddleSlot(int i, double screenWidth, double barHeight);
// Landscape, in the mode: the left column (fisheye, live) and the right
// column (camera, video, stream).
ZQSectionRect zqSectionFishEyeLeftColumn(bool notched, double screenHeight);
ZQSectionRect zqSectionFishEyeRightColumn(bool notched, double screenWidth, double screenHeight);
// Tool `i` of the left column (0, 1) and of the right one (2, 3, 4).
ZQSectionRect zqSectionFishEyeLeftSlot(int i);
ZQSectionRect zqSectionFishEyeRightSlot(int i);
// Landscape, in the mode: the sound button at the head bar's right end.
ZQSectionRect zqSectionFishEyeHeadSound(bool notched, double screenWidth, double headHeight);

}  // namespace zq_playback
