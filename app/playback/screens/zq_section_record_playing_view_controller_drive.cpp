// The pane the segment playing screen's zoom slider follows (the drive is
// zq_section_drive_panel.h's, the line's delegate; the other panels reach
// it through their hosts' drive()).
#include "app/playback/screens/zq_section_record_playing_view_controller.h"

namespace {

using DriveScreen = ZQSectionRecordPlayingViewController;

}  // namespace

// ------------------------------------------------------- the zoom's host

DriveScreen::Pane DriveScreen::zoomSelectedPane() const {
  return recordModel ? recordModel->getSelectRecordCell() : nullptr;
}
