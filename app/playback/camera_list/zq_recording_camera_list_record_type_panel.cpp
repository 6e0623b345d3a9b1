/*
 * Runs a drop-down list of record types whose check buttons are themselves the stored state: no
 * separate copy of the choice is kept, and kinds() and recordType() read the ticks at each call. A
 * tap on a type flips its tick and then recomputes the all-types tick, while a tap on all-types
 * pushes its own tick down to the four. Opening and closing go through allAlarmEventClick, which
 * tells the host; changing ticks does not.
 */
#include "app/playback/camera_list/zq_recording_camera_list_record_type_panel.h"

#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/camera_list/zq_camera_list_pieces.h"
#include "app/playback/zq_recordings_screen_camlist.h"
#include "platform/foundation/localizer.h"

namespace {

constexpr int kRecordTypeRowInset = 15;

}  // namespace

ZQRecordingCameraListRecordTypePanel::ZQRecordingCameraListRecordTypePanel(
    QWidget *container, std::unique_ptr<Host> host)
    : host_(std::move(host)) {
  recordTypeButton = zqMakeCameraListRecordTypeButton(
      container, QString::fromStdString(platform::Localizer::localizedString("录像类型")),
      [this] { allAlarmEventClick(); });
  recordTypeButton->setObjectName("recordTypeButton");
  alarmEventImageView = new QLabel(container);
  alarmEventImageView->setObjectName("alarmEventImageView");
  // The arrow lies over the row button, so it lets the mouse through and a tap on it still toggles
  // the list.
  alarmEventImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
  zqSetCameraListArrow(alarmEventImageView, "箭头右");

  alarmEventView = new QWidget(container);
  alarmEventView->setObjectName("alarmEventView");
  zq_live_layout::setViewColor(alarmEventView, Qt::white);
  alarmEventView->setAutoFillBackground(true);
  // The order must match the buttons returned below: index 0 is all-types, then motion, smart,
  // alarm and normal. A mismatch would make a row flip another row's tick.
  void (ZQRecordingCameraListRecordTypePanel::*actions[5])() = {
      &ZQRecordingCameraListRecordTypePanel::allTpyeButtonClick,
      &ZQRecordingCameraListRecordTypePanel::alarmMotionTypeButtonClick,
      &ZQRecordingCameraListRecordTypePanel::smartTypeButtonClick,
      &ZQRecordingCameraListRecordTypePanel::alarmTypeButtonClick,
      &ZQRecordingCameraListRecordTypePanel::normalTypeButtonClick};
  const auto buttons = zqMakeCameraListTypeButtons(
      alarmEventView, [this, actions](int k) { (this->*actions[k])(); });
  allTpyeButton = buttons[0];
  motionTypeButton = buttons[1];
  smartTypeButton = buttons[2];
  alarmTypeButton = buttons[3];
  normalTypeButton = buttons[4];
  alarmEventView->hide();
}

// Filled on first use, so the constructor must have set the buttons before; later calls return the
// same list. Leaving out the all-types button lets the loops below treat it as a result of the
// other four.
const std::vector<QPushButton *> &ZQRecordingCameraListRecordTypePanel::typeButtonArrary() {
  if (typeButtons_.empty())
    typeButtons_ = {motionTypeButton, smartTypeButton, alarmTypeButton, normalTypeButton};
  return typeButtons_;
}

ZQRecordKinds ZQRecordingCameraListRecordTypePanel::kinds() const {
  return {motionTypeButton->isChecked(), smartTypeButton->isChecked(), alarmTypeButton->isChecked(),
          normalTypeButton->isChecked()};
}

// Everything ticked and nothing ticked both give 1, so the code alone cannot tell them apart.
// Smart alone gives 3, and all but smart gives 15.
int32_t ZQRecordingCameraListRecordTypePanel::recordType() const {
  return zqRecordTypeCode(kinds());
}

void ZQRecordingCameraListRecordTypePanel::allAlarmEventClick() {
  // The handler flips the tick itself, so a direct call works like a tap. The rest follows the new
  // state.
  recordTypeButton->setChecked(!recordTypeButton->isChecked());
  const bool open = recordTypeButton->isChecked();
  alarmEventView->setVisible(open);
  if (open) {
    bool any = allTpyeButton->isChecked();
    for (QPushButton *b : typeButtonArrary()) any = any || b->isChecked();
    // Only an entirely empty choice is refilled; with just smart unticked, the list reopens with
    // smart still unticked.
    if (!any) {
      allTpyeButton->setChecked(true);
      for (QPushButton *b : typeButtonArrary()) b->setChecked(true);
    }
    alarmEventView->raise();
  }
  zqSetCameraListArrow(alarmEventImageView, open ? "箭头下" : "箭头右");
  // Told last, when the list's visibility and ticks are already settled for the host to read.
  host_->recordTypePanelToggled(open);
}

// With three of the four ticked, all-types is unticked, so the first tap ticks everything and a
// second clears everything.
void ZQRecordingCameraListRecordTypePanel::allTpyeButtonClick() {
  allTpyeButton->setChecked(!allTpyeButton->isChecked());
  for (QPushButton *b : typeButtonArrary()) b->setChecked(allTpyeButton->isChecked());
}

void ZQRecordingCameraListRecordTypePanel::toggleTypeButton_(QPushButton *button) {
  button->setChecked(!button->isChecked());
  updateAllTypeButtonStatus();
}

void ZQRecordingCameraListRecordTypePanel::alarmMotionTypeButtonClick() {
  toggleTypeButton_(motionTypeButton);
}
void ZQRecordingCameraListRecordTypePanel::smartTypeButtonClick() {
  toggleTypeButton_(smartTypeButton);
}
void ZQRecordingCameraListRecordTypePanel::alarmTypeButtonClick() {
  toggleTypeButton_(alarmTypeButton);
}
void ZQRecordingCameraListRecordTypePanel::normalTypeButtonClick() {
  toggleTypeButton_(normalTypeButton);
}

// Sets the tick directly instead of going through allTpyeButtonClick, which would overwrite the
// four with it.
void ZQRecordingCameraListRecordTypePanel::updateAllTypeButtonStatus() {
  bool all = true;
  for (QPushButton *b : typeButtonArrary()) all = all && b->isChecked();
  allTpyeButton->setChecked(all);
}

void ZQRecordingCameraListRecordTypePanel::layout(int width, int inset) {
  const int row = static_cast<int>(zq_playback::kZQCameraListTypeRowHeight);
  recordTypeButton->setGeometry(0, 0, width, row - 1);
  // The left padding contains the inset, so the sheet is set again at each layout; with an inset
  // of 44 the text starts at 59.
  recordTypeButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border: none; background: $panel; color: $text;"
                        " text-align: left; padding-left: %1px; }")
          .arg(kRecordTypeRowInset + inset));
  // A 20-point square, centred in the row: for width 844 and inset 44 it lies at x 765, and a row
  // of 56 puts it at y 18.
  alarmEventImageView->setGeometry(width - inset - kRecordTypeRowInset - 20, (row - 20) / 2, 20,
                                   20);
  // The list's bottom is measured from the container's top, so the row's height comes off: 276 -
  // 56 = 220.
  const int panel =
      static_cast<int>(zq_playback::kZQCameraListTypePanelBottom) - row;  // five rows of 44
  alarmEventView->setGeometry(0, row, width, panel);
  QPushButton *buttons[5] = {allTpyeButton, motionTypeButton, smartTypeButton, alarmTypeButton,
                             normalTypeButton};
  // Multiplying before dividing keeps rounding from adding up down the rows. At 220 the tops are
  // 0, 44, 88, 132 and 176, relative to the list and not the container.
  for (int k = 0; k < 5; ++k)
    buttons[k]->setGeometry(kRecordTypeRowInset + inset, k * panel / 5,
                            width - 2 * (kRecordTypeRowInset + inset), panel / 5);
}
