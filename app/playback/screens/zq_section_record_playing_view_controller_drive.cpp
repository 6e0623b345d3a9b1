// The segment playing screen cleared of its cells, spans and timers, and
// the pane the zoom's slider follows (the drive is zq_section_drive_panel.h's,
// the line's delegate; the other panels reach it through their hosts'
// drive()).
#include "app/playback/screens/zq_section_record_playing_view_controller.h"

namespace {

using DriveScreen = ZQSectionRecordPlayingViewController;

}  // namespace

// ---------------------------------------------------------------- clearing

void DriveScreen::clearScreen() {
  if (recordModel) recordModel->clearCellList();
  records_->timeToSpaceWithNewList(std::nullopt);
  drive_->stopTimers();
  render_->stopPlay();
  fullScreen_->stopHideViewTimer();
}

// ------------------------------------------------------- the zoom's host

DriveScreen::Pane DriveScreen::zoomSelectedPane() const {
  return recordModel ? recordModel->getSelectRecordCell() : nullptr;
}
