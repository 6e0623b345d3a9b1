/*
 * Passes the panels' questions and requests on to the screen and its other panels, so that no
 * panel has to know another. It keeps no state besides the reference to the screen: answers are
 * read at the time of the call and follow a turn or a change of file. Requests for the picture or
 * the controls are dropped while that panel is missing.
 */
#include "app/files/screens/zq_video_view_hosts.h"

#include "app/files/screens/zq_video_view_controller.h"
#include "app/files/screens/zq_video_controls_panel.h"
#include "app/files/screens/zq_video_file_actions_panel.h"
#include "app/files/screens/zq_video_header_panel.h"
#include "app/files/screens/zq_video_picture_panel.h"
#include "app/playback/zq_mp4_model.h"

// The screen keeps ownership; callers only borrow the pointer.
ZQMp4Model *ZQVideoViewHosts::mp4Model() { return s_.Mp4Model.get(); }

std::string ZQVideoViewHosts::fileName() { return s_.fileBean.fileName; }

QSize ZQVideoViewHosts::screenSize() { return s_.screenSize(); }

bool ZQVideoViewHosts::landscape() { return s_.isLandScreen; }

ZQFileBean ZQVideoViewHosts::file() { return s_.fileBean; }

platform::ui::ViewController *ZQVideoViewHosts::screen() { return &s_; }

bool ZQVideoViewHosts::largeTablet() {
  return s_.screenClass() == ZQPlayerScreenClass::LargeTablet;
}

QRect ZQVideoViewHosts::headerShareButtonFrame() { return s_.header->shareButtonFrame(); }

int ZQVideoViewHosts::screenHeight() { return s_.screenSize().height(); }

std::string ZQVideoViewHosts::videoUrl() { return s_.videoUrl; }

void ZQVideoViewHosts::drawPicture() {
  if (s_.picture) s_.picture->draw(false);
}

void ZQVideoViewHosts::showStartPicture() {
  if (s_.picture) s_.picture->restAtStart();
}

void ZQVideoViewHosts::armControlsHide() {
  if (s_.controls) s_.controls->scheduleHideTimer();
}

void ZQVideoViewHosts::cancelControlsHide() {
  if (s_.controls) s_.controls->cancelHideTimer();
}

void ZQVideoViewHosts::goBack() { s_.onLeftBarButtonClick(); }

// Unlike the picture and the controls, the file actions are not checked, so that panel must exist
// before a header button can be pressed.
void ZQVideoViewHosts::shareFile() { s_.fileActions->onShareButtonClick(); }

void ZQVideoViewHosts::exportFile() { s_.fileActions->onExportButtonClick(); }

void ZQVideoViewHosts::deleteFile() { s_.fileActions->onDeleteButtonClick(); }
