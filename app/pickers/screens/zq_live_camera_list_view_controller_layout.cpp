// The channel picker's two layouts and the search icon's place; the frames
// come from app/devices' zq_live_camera_list_rules.h.
#include <QFontMetricsF>
#include <QScrollArea>
#include <algorithm>

#include "app/pickers/screens/zq_live_camera_list_view_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/zq_recordings_screen_camlist.h"

namespace {

constexpr int kSearchHeight = 30;
constexpr int kSearchIcon = 18;
constexpr int kEventRowInset = 15;
constexpr int kEventRowHeight = 44;

}  // namespace

void ZQLiveCameraListViewController::viewDidLayoutSubviews() {
  ZQCameraListViewController::viewDidLayoutSubviews();
  if (!isViewLoaded() || !containView) return;
  // Every pass lays out for the orientation the window shows: a turn of
  // the window is a rotation.
  layoutFor_(platform::ui::ScreenMetrics::isLandscape(
      zq_live_orientation::interfaceOrientation(window())));
}

void ZQLiveCameraListViewController::layoutFor_(bool landscape) {
  calculateCurrentMonthRows();
  if (landscape)
    setLandFrame();
  else
    setFrame();
}

void ZQLiveCameraListViewController::setFrame() {
  isLandScreen = false;
  applyFrames_();
}

void ZQLiveCameraListViewController::setLandFrame() {
  isLandScreen = true;
  applyFrames_();
}

void ZQLiveCameraListViewController::applyFrames_() {
  const bool open = allAlarmEventButton && allAlarmEventButton->isChecked();
  const zqdevices::ZQLivePickerFrames f = zqdevices::zqLivePickerFrames(
      zq_live_layout::profile(), isLandScreen, kind(), extraHeight, open);
  const int W = width();
  // The head bar with the search field between the bar buttons' room.
  ZQBaseNavigationBar *bar = navigationBar();
  const int head = static_cast<int>(f.headHeight), margin = static_cast<int>(f.barMargin);
  bar->setMetrics(head, margin, margin);
  bar->setGeometry(0, 0, W, head);
  const int rowTop = head - 44;
  rightBarButton->setGeometry(W - margin - 60 + 8, rowTop, 44, 44);
  bgView->setGeometry(margin + 60, rowTop + (44 - kSearchHeight) / 2,
                      std::max(0, W - 2 * margin - 120), kSearchHeight);
  placeSearchIcon_();

  containView->setGeometry(zq_live_layout::toRect(f.container));
  treeView()->setGeometry(zq_live_layout::toRect(f.tree));
  // The bar's white runs on under the home indicator's inset.
  QRect barFrame = zq_live_layout::toRect(f.bar);
  barFrame.setHeight(barFrame.height() + static_cast<int>(f.bottomInset));
  bottomBar->setGeometry(barFrame);
  lineView->setGeometry(0, 0, bottomBar->width(), 1);
  startLiveButton->setGeometry(margin, 1, std::max(0, bottomBar->width() - 2 * margin),
                               std::max(0, static_cast<int>(f.bottomBar) - 1));
  bottomBar->raise();
  // The dimming view and the panel stay over everything while shown.
  if (blackView && !blackView->isHidden()) blackView->raise();
  if (dateTimeView && !dateTimeView->isHidden()) dateTimeView->raise();
  if (treeRowInset != margin) {
    treeRowInset = margin;
    reloadTreeViewWithAnimationDisabled();
  }
  if (!isPlayback()) return;

  timeButton->setGeometry(zq_live_layout::toRect(f.timeButton));
  const int cw = containView->width();
  const int row = static_cast<int>(zqdevices::kZQLivePickerEventRow);
  alarmView->setGeometry(0, 0, cw, row - 1);
  allAlarmEventButton->setGeometry(0, 0, cw, row - 1);
  allAlarmEventButton->setStyleSheet(
      ZQKitStyle::sheet(
          "QPushButton { border: none; background: white; color: $text; text-align: left; "
          "padding-left: %1px; }")
          .arg(kEventRowInset + margin));
  alarmImageView->setGeometry(cw - margin - kEventRowInset - 20, (row - 20) / 2, 20, 20);
  // Five rows of 44 under the row; in landscape the list is shorter than
  // its rows and scrolls.
  const int listHeight = static_cast<int>(zqdevices::kZQLivePickerEventListBottom) - row;
  const int shown = std::min(listHeight, std::max(0, containView->height() - row));
  alarmEventView->setGeometry(0, row, cw, shown);
  auto *list = static_cast<QScrollArea *>(alarmEventView);
  const int contentHeight = isLandScreen && shown < listHeight ? 264 : listHeight;
  list->widget()->resize(cw, contentHeight);
  QPushButton *buttons[5] = {allTpyeButton, motionTypeButton, smartTypeButton, alarmTypeButton,
                             normalTypeButton};
  for (int k = 0; k < 5; ++k)
    buttons[k]->setGeometry(kEventRowInset + margin, k * kEventRowHeight,
                            cw - 2 * (kEventRowInset + margin), kEventRowHeight);
  if (!alarmEventView->isHidden()) alarmEventView->raise();

  blackView->setGeometry(rect());
  dateTimeView->setGeometry(zq_live_layout::toRect(f.panel));
  calendarTitleView->setGeometry(zq_live_layout::toRect(f.title));
  calendarView->setGeometry(zq_live_layout::toRect(f.calendar));
  datePickerView->islandScreen = isLandScreen;
  datePickerView->setGeometry(zq_live_layout::toRect(f.picker));
  datePickerView->line->setGeometry(zq_live_layout::toRect(f.pickerLine));
  datePickerView->line->raise();
  // Framed while hidden, the wheels hear of their size only when shown.
  datePickerView->layoutSubviews();
}

void ZQLiveCameraListViewController::placeSearchIcon_() {
  const double placeholder = QFontMetricsF(systemFontOfSize(14, true))
                                 .horizontalAdvance(searchTextField->placeholderText());
  const zq_playback::ZQRecordingsScreen screen = zq_live_layout::profile();
  leftConstrant = zq_playback::zqCameraListCentredSearchIcon(screen, isLandScreen, placeholder);
  if (const auto left =
          zq_playback::zqCameraListSearchIconLeft(screen, isEditing, placeholder, leftConstrant))
    searchImageLeftConstrant = *left;
  const int x = static_cast<int>(searchImageLeftConstrant);
  searchImage->setGeometry(x, (kSearchHeight - kSearchIcon) / 2, kSearchIcon, kSearchIcon);
  const int fieldX = x + kSearchIcon + 5;
  searchTextField->setGeometry(fieldX, 0, std::max(0, bgView->width() - fieldX - 5), kSearchHeight);
}
