#include "app/playback/screens/zq_recording_camera_list_search_panel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <algorithm>

#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_camera_list_pieces.h"
#include "app/playback/zq_recordings_screen_camlist.h"

namespace {

constexpr int kRecordingSearchHeight = 30;
constexpr int kRecordingSearchIcon = 18;

}  // namespace

ZQRecordingCameraListSearchPanel::ZQRecordingCameraListSearchPanel(QWidget *bar,
                                                                   std::unique_ptr<Host> host)
    : host_(std::move(host)) {
  const ZQCameraListSearchBar search = zqMakeCameraListSearchBar(bar, this);
  bgView = search.bgView;
  searchImage = search.searchImage;
  searchTextField = search.searchTextField;
  connect(searchTextField, &QLineEdit::textEdited, this,
          [this] { searchTextEditingChange(searchTextField); });
}

bool ZQRecordingCameraListSearchPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == searchTextField && event->type() == QEvent::FocusIn) textFieldDidBeginEditing();
  if (watched == searchTextField && event->type() == QEvent::FocusOut) textFieldDidEndEditing();
  if (watched == bgView && event->type() == QEvent::MouseButtonRelease) textFieldDidBeginEditing();
  return QObject::eventFilter(watched, event);
}

void ZQRecordingCameraListSearchPanel::searchTextEditingChange(QObject *sender) {
  if (sender != searchTextField) return;
  const std::string text = searchTextField->text().toStdString();
  if (text == tempKeyword) return;
  tempKeyword = text;
  host_->searchWithKeyword(text);
}

void ZQRecordingCameraListSearchPanel::textFieldDidBeginEditing() {
  isEditing = true;
  searchImageLeftConstrant = 11;
  placeSearchIcon();
  if (!searchTextField->hasFocus()) searchTextField->setFocus();
}

void ZQRecordingCameraListSearchPanel::textFieldDidEndEditing() {
  // Blanks alone count as no text.
  if (!searchTextField->text().trimmed().isEmpty()) return;
  isEditing = false;
  searchImageLeftConstrant = leftConstrant;
  placeSearchIcon();
}

void ZQRecordingCameraListSearchPanel::layout(int x, int rowTop, int width) {
  bgView->setGeometry(x, rowTop + (44 - kRecordingSearchHeight) / 2, std::max(0, width),
                      kRecordingSearchHeight);
  placeSearchIcon();
}

void ZQRecordingCameraListSearchPanel::placeSearchIcon() {
  const double placeholder = QFontMetricsF(systemFontOfSize(14, true))
                                 .horizontalAdvance(searchTextField->placeholderText());
  const zq_playback::ZQRecordingsScreen screen = zq_live_layout::profile();
  leftConstrant =
      zq_playback::zqCameraListCentredSearchIcon(screen, host_->isLandscape(), placeholder);
  if (const auto left =
          zq_playback::zqCameraListSearchIconLeft(screen, isEditing, placeholder, leftConstrant))
    searchImageLeftConstrant = *left;
  const int x = static_cast<int>(searchImageLeftConstrant);
  searchImage->setGeometry(x, (kRecordingSearchHeight - kRecordingSearchIcon) / 2,
                           kRecordingSearchIcon, kRecordingSearchIcon);
  const int fieldX = x + kRecordingSearchIcon + 5;
  searchTextField->setGeometry(fieldX, 0, std::max(0, bgView->width() - fieldX - 5),
                               kRecordingSearchHeight);
}
