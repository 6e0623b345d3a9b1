/*
 * Passes the panels' questions and button presses on to the viewer and keeps no state but a
 * reference to it. Since each answer is read at the time of the call, it follows paging and
 * rotation, and a bar's button reaches the file actions through here.
 */
#include "app/files/screens/zq_picture_view_hosts.h"

#include "app/files/screens/zq_picture_view_controller.h"

bool ZQPictureViewHosts::landscape() { return s_.isLandSreen; }

void ZQPictureViewHosts::goBack() { s_.onNavigationBackButtonClick(); }

void ZQPictureViewHosts::shareFile() { s_.fileActions->onShareButtonClick(); }

void ZQPictureViewHosts::exportFile() { s_.fileActions->onExportButtonClick(); }

void ZQPictureViewHosts::deleteFile() { s_.fileActions->onDeleteButtonClick(); }

ZQFileRef ZQPictureViewHosts::shownFile() { return s_.getFileBeanWithIndex(s_.currentIndex); }

platform::ui::ViewController *ZQPictureViewHosts::screen() { return &s_; }

// Null until the bars exist. The casts give both branches one pointer type, which the conditional
// needs.
QWidget *ZQPictureViewHosts::shareSource() {
  if (!s_.bars) return nullptr;
  return s_.isLandSreen ? static_cast<QWidget *>(s_.bars->navShareButton)
                        : static_cast<QWidget *>(s_.bars->shareButton);
}

void ZQPictureViewHosts::fileDeleted(const ZQFileRef &file) { s_.fileWasDeleted(file); }
