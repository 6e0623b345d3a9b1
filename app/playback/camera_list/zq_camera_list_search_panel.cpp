/*
 * Runs the search field of a channel picker: it passes changed keywords to its host and slides the
 * magnifier between the middle and the left edge. Typing arrives through a signal, focus and taps
 * through the event filter, and both editing handlers end in placeSearchIcon, which also serves
 * layout. The host decides the variations, such as whether text set from code searches and whether
 * blanks count as empty.
 */
#include "app/playback/camera_list/zq_camera_list_search_panel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <algorithm>

#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/camera_list/zq_camera_list_pieces.h"
#include "app/playback/zq_recordings_screen_camlist.h"

namespace {

constexpr int kCameraListSearchHeight = 30;
constexpr int kCameraListSearchIcon = 18;

}  // namespace

ZQCameraListSearchPanel::ZQCameraListSearchPanel(QWidget *bar, std::unique_ptr<Host> host)
    : host_(std::move(host)) {
  const ZQCameraListSearchBar search = zqMakeCameraListSearchBar(bar, this);
  bgView = search.bgView;
  searchImage = search.searchImage;
  searchTextField = search.searchTextField;
  const auto changed = [this] { searchTextEditingChange(searchTextField); };
  // textChanged also fires for setText, textEdited only for the user's typing. The host is asked
  // once, here, so a later change of its answer has no effect.
  if (host_->searchesTextSetFromCode())
    connect(searchTextField, &QLineEdit::textChanged, this, changed);
  else
    connect(searchTextField, &QLineEdit::textEdited, this, changed);
}

bool ZQCameraListSearchPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == searchTextField && event->type() == QEvent::FocusIn) textFieldDidBeginEditing();
  if (watched == searchTextField && event->type() == QEvent::FocusOut) textFieldDidEndEditing();
  if (watched == bgView && event->type() == QEvent::MouseButtonRelease) textFieldDidBeginEditing();
  // The event is only observed: the base class returns false, so the field still handles its own
  // focus and clicks.
  return QObject::eventFilter(watched, event);
}

void ZQCameraListSearchPanel::searchTextEditingChange(QObject *sender) {
  if (sender != searchTextField) return;
  const std::string text = searchTextField->text().toStdString();
  if (text == tempKeyword) return;
  // Stored before the host is called, so a nested call with the same text stops at the comparison
  // above.
  tempKeyword = text;
  host_->searchWithKeyword(text);
}

void ZQCameraListSearchPanel::textFieldDidBeginEditing() {
  isEditing = true;
  searchImageLeftConstrant = 11;
  placeSearchIcon();
  // Taking focus sends FocusIn, which enters this method again; by then the field has focus, so it
  // goes no deeper.
  if (!searchTextField->hasFocus()) searchTextField->setFocus();
}

void ZQCameraListSearchPanel::textFieldDidEndEditing() {
  const QString text = searchTextField->text();
  // With text left in the field the icon stays at the left and `isEditing` stays true, even though
  // the focus is gone.
  if (!(host_->blanksAreEmpty() ? text.trimmed() : text).isEmpty()) return;
  isEditing = false;
  searchImageLeftConstrant = leftConstrant;
  placeSearchIcon();
}

void ZQCameraListSearchPanel::layout(int x, int rowTop, int width) {
  // Centres the bar in a row 44 high: (44 - 30) / 2 puts it 7 below rowTop.
  bgView->setGeometry(x, rowTop + (44 - kCameraListSearchHeight) / 2, std::max(0, width),
                      kCameraListSearchHeight);
  placeSearchIcon();
}

void ZQCameraListSearchPanel::placeSearchIcon() {
  const double placeholder = QFontMetricsF(systemFontOfSize(14, true))
                                 .horizontalAdvance(searchTextField->placeholderText());
  const zq_playback::ZQRecordingsScreen screen = zq_live_layout::profile();
  leftConstrant =
      zq_playback::zqCameraListCentredSearchIcon(screen, host_->isLandscape(), placeholder);
  // No value means the profile has no say, and the offset set by the editing handlers stands.
  if (const auto left =
          zq_playback::zqCameraListSearchIconLeft(screen, isEditing, placeholder, leftConstrant))
    searchImageLeftConstrant = *left;
  const int x = static_cast<int>(searchImageLeftConstrant);
  searchImage->setGeometry(x, (kCameraListSearchHeight - kCameraListSearchIcon) / 2,
                           kCameraListSearchIcon, kCameraListSearchIcon);
  // With the icon at 11 the field starts at 11 + 18 + 5 = 34; in a 300 wide bar it is 261 wide,
  // which leaves 5 at the right. A bar too narrow gives width 0, not a negative one.
  const int fieldX = x + kCameraListSearchIcon + 5;
  searchTextField->setGeometry(fieldX, 0, std::max(0, bgView->width() - fieldX - 5),
                               kCameraListSearchHeight);
}
