/*
 * Builds a tappable row with a drop-down list of five check buttons and turns the ticks into a
 * record-type code. The buttons' checked states are the only state: the row button's says whether
 * the list is open, the four type buttons' give the kinds, and the fifth mirrors them. Clicks
 * change those states, and only opening or closing calls the host. Positions come from layout(),
 * which has to run before the list has its place.
 */
#include "app/pickers/screens/zq_live_camera_list_event_types_panel.h"

#include <QScrollArea>
#include <algorithm>

#include "app/devices/zq_live_camera_list_rules.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/camera_list/zq_camera_list_pieces.h"

namespace {

constexpr int kEventRowInset = 15;
constexpr int kEventRowHeight = 44;

}  // namespace

// The row and the list are children of the container, which deletes them; the panel keeps plain
// pointers. The button callbacks capture this, so no click may arrive once the panel is gone.
ZQLiveCameraListEventTypesPanel::ZQLiveCameraListEventTypesPanel(QWidget *container,
                                                                 std::unique_ptr<Host> host)
    : host_(std::move(host)) {
  alarmView = new QWidget(container);
  alarmView->setObjectName("alarmView");
  zq_live_layout::setViewColor(alarmView, Qt::white);
  alarmView->setAutoFillBackground(true);
  allAlarmEventButton = zqMakeCameraListRecordTypeButton(alarmView, localizedText("录像类型"),
                                                         [this] { allAlarmEventClick(); });
  allAlarmEventButton->setObjectName("allAlarmEventButton");
  alarmImageView = new QLabel(alarmView);
  alarmImageView->setObjectName("alarmImageView");
  // The arrow lies over the row button, so clicks on it must fall through to the button.
  alarmImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
  zqSetCameraListArrow(alarmImageView, "箭头右");

  auto *list = new QScrollArea(container);
  list->setObjectName("alarmEventView");
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  content->setObjectName("alarmEventContent");
  zq_live_layout::setViewColor(content, Qt::white);
  content->setAutoFillBackground(true);
  list->setWidget(content);
  alarmEventView = list;
  // Indexed by the button's position k, so this order has to match the assignments from buttons[]
  // below.
  void (ZQLiveCameraListEventTypesPanel::*actions[5])() = {
      &ZQLiveCameraListEventTypesPanel::allTpyeButtonClick,
      &ZQLiveCameraListEventTypesPanel::alarmMotionTypeButtonClick,
      &ZQLiveCameraListEventTypesPanel::smartTypeButtonClick,
      &ZQLiveCameraListEventTypesPanel::alarmTypeButtonClick,
      &ZQLiveCameraListEventTypesPanel::normalTypeButtonClick};
  const auto buttons =
      zqMakeCameraListTypeButtons(content, [this, actions](int k) { (this->*actions[k])(); });
  allTpyeButton = buttons[0];
  motionTypeButton = buttons[1];
  smartTypeButton = buttons[2];
  alarmTypeButton = buttons[3];
  normalTypeButton = buttons[4];
  typeButtons_ = {motionTypeButton, smartTypeButton, alarmTypeButton, normalTypeButton};
  alarmEventView->hide();
}

// Filled by position: motion, smart, alarm, normal, as in typeButtons_.
ZQRecordKinds ZQLiveCameraListEventTypesPanel::kinds() const {
  return {motionTypeButton->isChecked(), smartTypeButton->isChecked(), alarmTypeButton->isChecked(),
          normalTypeButton->isChecked()};
}

// Everything ticked and nothing ticked both give 1. From all ticked, unticking smart gives 15, and
// then normal as well gives 9.
int32_t ZQLiveCameraListEventTypesPanel::recordType() const { return zqRecordTypeCode(kinds()); }

void ZQLiveCameraListEventTypesPanel::allAlarmEventClick() {
  allAlarmEventButton->setChecked(!allAlarmEventButton->isChecked());
  const bool open = allAlarmEventButton->isChecked();
  if (open) {
    // A list left with nothing ticked opens with everything ticked.
    bool any = allTpyeButton->isChecked();
    for (QPushButton *b : typeButtons_) any = any || b->isChecked();
    if (!any) {
      allTpyeButton->setChecked(true);
      for (QPushButton *b : typeButtons_) b->setChecked(true);
    }
  }
  alarmEventView->setVisible(open);
  if (open) alarmEventView->raise();
  zqSetCameraListArrow(alarmImageView, open ? "箭头下" : "箭头右");
  // Called last, so a host that lays out from here already finds the new isOpen() and list
  // visibility.
  host_->eventListToggled();
}

void ZQLiveCameraListEventTypesPanel::allTpyeButtonClick() {
  allTpyeButton->setChecked(!allTpyeButton->isChecked());
  // Set directly, since toggleTypeButton_() would flip each one and recompute the all-types button
  // in between.
  for (QPushButton *b : typeButtons_) b->setChecked(allTpyeButton->isChecked());
}

void ZQLiveCameraListEventTypesPanel::toggleTypeButton_(QPushButton *button) {
  button->setChecked(!button->isChecked());
  updateAllTypeButtonStatus();
}

void ZQLiveCameraListEventTypesPanel::alarmMotionTypeButtonClick() {
  toggleTypeButton_(motionTypeButton);
}
void ZQLiveCameraListEventTypesPanel::smartTypeButtonClick() { toggleTypeButton_(smartTypeButton); }
void ZQLiveCameraListEventTypesPanel::alarmTypeButtonClick() { toggleTypeButton_(alarmTypeButton); }
void ZQLiveCameraListEventTypesPanel::normalTypeButtonClick() {
  toggleTypeButton_(normalTypeButton);
}

void ZQLiveCameraListEventTypesPanel::updateAllTypeButtonStatus() {
  bool all = true;
  for (QPushButton *b : typeButtons_) all = all && b->isChecked();
  allTpyeButton->setChecked(all);
}

void ZQLiveCameraListEventTypesPanel::layout(int width, int height, int margin, bool landscape) {
  const int row = static_cast<int>(zqdevices::kZQLivePickerEventRow);
  // One pixel less than the row: at 56, the view covers 0 to 54 and the list starts at 56, leaving
  // a line of the container showing.
  alarmView->setGeometry(0, 0, width, row - 1);
  allAlarmEventButton->setGeometry(0, 0, width, row - 1);
  allAlarmEventButton->setStyleSheet(
      ZQKitStyle::sheet(
          "QPushButton { border: none; background: $white; color: $text; text-align: left; "
          "padding-left: %1px; }")
          .arg(kEventRowInset + margin));
  alarmImageView->setGeometry(width - margin - kEventRowInset - 20, (row - 20) / 2, 20, 20);
  // Five rows of 44 under the row; in landscape the list is shorter than
  // its rows and scrolls.
  const int listHeight = static_cast<int>(zqdevices::kZQLivePickerEventListBottom) - row;
  // A container shorter than the row gives the list height 0, not a negative one.
  const int shown = std::min(listHeight, std::max(0, height - row));
  alarmEventView->setGeometry(0, row, width, shown);
  auto *list = static_cast<QScrollArea *>(alarmEventView);
  // With height 200 and a row of 56, 144 is shown over content of 264, which leaves 44 below the
  // five rows' 220.
  const int contentHeight = landscape && shown < listHeight ? 264 : listHeight;
  list->widget()->resize(width, contentHeight);
  QPushButton *buttons[5] = {allTpyeButton, motionTypeButton, smartTypeButton, alarmTypeButton,
                             normalTypeButton};
  // At width 844 and margin 44, each button starts at x 59 and is 726 wide; motion, at k = 1, sits
  // at y 44.
  for (int k = 0; k < 5; ++k)
    buttons[k]->setGeometry(kEventRowInset + margin, k * kEventRowHeight,
                            width - 2 * (kEventRowInset + margin), kEventRowHeight);
  // isHidden() reads the list's own flag, so an open list is raised even while its container is
  // not yet on screen.
  if (!alarmEventView->isHidden()) alarmEventView->raise();
}
