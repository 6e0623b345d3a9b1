/*
 * Turns a pane's binding and channel state into the look of its cell, and screen sizes into button
 * frames for the fisheye mode. The functions hold no state, so they can be called in any order.
 * Column frames are placed on the screen and slot frames inside their column; both rely on the
 * same tool size and pitch, which must change together.
 */
#include "app/playback/zq_section_playing_panes.h"

namespace zq_playback {

namespace {

constexpr double kSectionTool = 44;
constexpr double kSectionPitch = 54;
constexpr double kSectionColumnWidth = 60;

double sectionSideInset(bool notched) { return notched ? 44 : 0; }

}  // namespace

ZQSectionPaneCellLook zqSectionPaneCellLook(const ZQSectionPaneCellInput &in) {
  ZQSectionPaneCellLook look;
  // Only status 1 counts as holding a channel; 0 and 2 both show the add button.
  const bool holds = in.cellStatus == 1;
  look.addButtonShown = !holds;
  look.errorBackgroundShown = holds;
  // A channel the store does not know counts as offline; a demo one never.
  if (in.hasChannel)
    look.offlineLabelShown = !(in.channelKnown && in.channelOnline) && !in.channelIsDemo;
  look.containBackground = in.row == 0 ? ZQKitPalette::kPaneFrameChosen : ZQKitPalette::kPaneFrame;
  return look;
}

ZQSectionRect zqSectionPaneItemFrame(double gridWidth, double gridHeight) {
  return {0.5, 0.5, gridWidth - 1, gridHeight - 1};
}

ZQSectionRect zqSectionFishEyeMiddleSlot(int i, double screenWidth, double barHeight) {
  // Each tool is centred in a fifth of the width: at 375 a slot is 75 wide, so tool 0 starts at
  // 15.5.
  const double slot = screenWidth / 5;
  return {slot * i + (slot - kSectionTool) / 2, (barHeight - kSectionTool) / 2, kSectionTool,
          kSectionTool};
}

ZQSectionRect zqSectionFishEyeLeftColumn(bool notched, double screenHeight) {
  // Two tools at a pitch of 54, less the last gap of 10.
  const double tall = 98;
  return {sectionSideInset(notched), (screenHeight - tall) / 2, kSectionColumnWidth, tall};
}

ZQSectionRect zqSectionFishEyeRightColumn(bool notched, double screenWidth, double screenHeight) {
  const double tall = (5 - 2) * kSectionPitch - 10;
  return {screenWidth - sectionSideInset(notched) - kSectionColumnWidth, (screenHeight - tall) / 2,
          kSectionColumnWidth, tall};
}

ZQSectionRect zqSectionFishEyeLeftSlot(int i) {
  return {16, kSectionPitch * i, kSectionTool, kSectionTool};
}

ZQSectionRect zqSectionFishEyeRightSlot(int i) {
  // Right column tools are numbered from 2, so 2 * 54 = 108 is taken off to put the first at 0.
  return {0, kSectionPitch * i - 108, kSectionTool, kSectionTool};
}

ZQSectionRect zqSectionFishEyeHeadSound(bool notched, double screenWidth, double headHeight) {
  return {screenWidth - sectionSideInset(notched) - kSectionTool, headHeight - kSectionTool,
          kSectionTool, kSectionTool};
}

}  // namespace zq_playback
