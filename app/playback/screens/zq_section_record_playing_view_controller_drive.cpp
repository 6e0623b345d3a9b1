// The segment playing screen's side of the time line drive: what the drive
// and the zoom ask of the screen (the drive is zq_section_drive_panel.h's,
// the line's delegate; the other panels reach it through their hosts'
// drive()), and the screen cleared of its cells, spans and timers.
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_recordings_screen_time_line.h"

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

// ------------------------------------------------------ the drive's host

void DriveScreen::driveShowLabels(const std::string &time, const std::string &date) {
  if (search_->timeLabel) search_->timeLabel->setText(QString::fromStdString(time));
  if (search_->dateLabel) search_->dateLabel->setText(QString::fromStdString(date));
}

// ------------------------------------------------------- the zoom's host

DriveScreen::Date DriveScreen::zoomRedLineDate() {
  const Pane pane = recordCellBean;
  int32_t dst = 0;
  if (pane && pane->channelInfo)
    if (const auto bean = pane->channelInfo->previewDstTimeBean()) dst = bean->deviceTimeDST;
  const std::optional<Date> shown = zq_playback::zqRecordingsMiddleDateFromLabels(
      drive_->dateLabelString, drive_->timeLabelString, pane && pane->isDstTimeIn, dst);
  return shown ? *shown : records_->absDateFromXoffset(views_->timeLineView->xOffset());
}

DriveScreen::Pane DriveScreen::zoomSelectedPane() const {
  return recordModel ? recordModel->getSelectRecordCell() : nullptr;
}

void DriveScreen::zoomSliderShown(bool open) {
  fullScreen_->landBgViewShowed = open;
  if (open && (gIsLandScreen.load() || render_->isCorridorModel))
    fullScreen_->updateHideViewTimer();
}

void DriveScreen::zoomSliderMoved() {
  if (gIsLandScreen.load() || gIsFullScreen.load())
    fullScreen_->updateHideViewTimer();
  else
    fullScreen_->stopHideViewTimer();
}
