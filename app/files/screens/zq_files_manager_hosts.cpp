/*
 * Connects the panels to the screen through the single reference `s_`, keeping no state of its
 * own. Questions are answered from the screen's lists and panels at the moment of the call, and
 * notices become calls that reload or redraw the screen. Where both happen, the lists are loaded
 * before anything is drawn from them.
 */
#include "app/files/screens/zq_files_manager_hosts.h"

#include <QPushButton>

#include "app/files/screens/zq_files_manager_view_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/screen_metrics.h"

// ------------------------------------------------------------ the grid

const std::vector<ZQDateOrderDataBean> &ZQFilesManagerHosts::sections() {
  return s_.currentSections();
}

// Answers false while there is no edit panel yet, so the grid can ask before one exists.
bool ZQFilesManagerHosts::editing() { return s_.edit && s_.edit->isEdit; }

void ZQFilesManagerHosts::didSelectItemAtIndexPath(size_t section, size_t item) {
  s_.didSelectItemAtIndexPath(section, item);
}

int ZQFilesManagerHosts::screenWidth() { return s_.width(); }

bool ZQFilesManagerHosts::landscape() {
  const auto o = platform::ui::ScreenMetrics::statusBarOrientation(s_.window());
  return platform::ui::ScreenMetrics::isLandscape(o);
}

// ------------------------------------------------------------ the filter bar

void ZQFilesManagerHosts::filterChanged() {
  // Brings the grid above its sibling widgets before it is refreshed. The filter bar has stored
  // its new `fileStyle` by now.
  s_.grid->sequenceByTime->raise();
  s_.refreshView();
  s_.refreshLabel();
}

// ------------------------------------------------------------ edit mode

std::vector<ZQFileRef> &ZQFilesManagerHosts::selection() { return s_.fileSelectedArray; }

std::vector<ZQFileRef> ZQFilesManagerHosts::filterFiles() {
  if (s_.filterBar->fileStyle == 2) return s_.fileByVideoArray;
  if (s_.filterBar->fileStyle == 1) return s_.fileByPictureArray;
  // Style 0, all by time, ends up here. The result is a copy, so changing it leaves the screen's
  // lists alone.
  return allFiles();
}

size_t ZQFilesManagerHosts::filterCount() { return s_.currentFilterCount(); }

std::vector<ZQFileRef> ZQFilesManagerHosts::allFiles() {
  std::vector<ZQFileRef> list = s_.fileByVideoArray;
  // Videos come first, then pictures, not merged by time: 2 videos and 3 pictures put the first
  // picture at index 2.
  list.insert(list.end(), s_.fileByPictureArray.begin(), s_.fileByPictureArray.end());
  return list;
}

void ZQFilesManagerHosts::editModeChanged() {
  const bool editing = s_.edit->isEdit;
  // In edit mode the close button is the only way out.
  s_.fileManagerButton->setVisible(!editing && !s_.isJumpTo);
  // Outside edit mode `isJumpTo` decides which of the two buttons shows, never both.
  s_.leftBarButton->setVisible(!editing && s_.isJumpTo);
  s_.filterBar->bottomStyleView->setVisible(!editing);
  // Only leaving edit mode restores this title; during it the text is left to setTitle.
  if (!editing) s_.navigationTitleLabel->setText(localizedText("文件管理"));
  s_.refreshView();
}

void ZQFilesManagerHosts::setTitle(const QString &title) {
  s_.navigationTitleLabel->setText(title);
}

void ZQFilesManagerHosts::refreshView() { s_.refreshView(); }

// ------------------------------------------------------------ share, export, delete

std::shared_ptr<ZQFilesManagerModel> ZQFilesManagerHosts::model() { return s_.fileModel; }

platform::ui::ViewController *ZQFilesManagerHosts::screen() { return &s_; }

// Needs the edit panel to exist, unlike editing().
QWidget *ZQFilesManagerHosts::shareAnchor() { return s_.edit->bottomShareButton; }

void ZQFilesManagerHosts::filesRemoved(int64_t count) {
  // Lowers the total by what was removed, whereas filesReloaded counts it anew from the lists.
  s_.numberOfFiles -= count;
  s_.loadFile();
  s_.refreshLabel();
  s_.refreshView();
}

void ZQFilesManagerHosts::filesReloaded() {
  // Comes first because the total is taken from the lists. Nothing is drawn here; showFiles does
  // that.
  s_.loadFile();
  s_.numberOfFiles =
      static_cast<int64_t>(s_.fileByVideoArray.size() + s_.fileByPictureArray.size());
}

void ZQFilesManagerHosts::showFiles() {
  s_.refreshLabel();
  s_.refreshView();
}
