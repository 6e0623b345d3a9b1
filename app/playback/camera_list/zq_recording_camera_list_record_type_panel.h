#pragma once
// The recording channel picker's record-type panel above the device tree:
// its row button opens and closes the list of the five check buttons (all,
// motion, smart, alarm, normal), the all-types button follows the four
// type buttons, a list opened with nothing ticked opens with everything
// ticked, and the ticked kinds are what a picked channel's later record
// searches look for. Built in the tree's container; an open list covers
// the tree's top, so opening and closing tell the screen, which moves the
// tree. Main thread only.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/foundation/zq_find_data.h"

class ZQRecordingCameraListRecordTypePanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The list was opened or closed (`open`): the tree moves.
    virtual void recordTypePanelToggled(bool open) = 0;
  };

  // In `container`: the list closed, every button ticked.
  ZQRecordingCameraListRecordTypePanel(QWidget *container, std::unique_ptr<Host> host);
  ZQRecordingCameraListRecordTypePanel(const ZQRecordingCameraListRecordTypePanel &) = delete;
  ZQRecordingCameraListRecordTypePanel &operator=(const ZQRecordingCameraListRecordTypePanel &) =
      delete;

  void allAlarmEventClick();  // the row button
  void allTpyeButtonClick();
  void alarmMotionTypeButtonClick();
  void smartTypeButtonClick();
  void alarmTypeButtonClick();
  void normalTypeButtonClick();
  // The all-types button ticked exactly when the four are.
  void updateAllTypeButtonStatus();

  bool isOpen() const { return recordTypeButton->isChecked(); }
  // The four type buttons' ticks, and their code (1 for none or all).
  ZQRecordKinds kinds() const;
  int32_t recordType() const;
  // Motion, smart, alarm, normal (not the all-types button).
  const std::vector<QPushButton *> &typeButtonArrary();

  // The row across the container's `width` and the list of five rows under
  // it; `inset` is the head bar's button inset, which the rows keep too.
  void layout(int width, int inset);

  QPushButton *recordTypeButton = nullptr;  // checked: the list is open
  QLabel *alarmEventImageView = nullptr;    // the arrow beside it
  QWidget *alarmEventView = nullptr;        // the list
  QPushButton *allTpyeButton = nullptr, *motionTypeButton = nullptr, *smartTypeButton = nullptr,
              *alarmTypeButton = nullptr, *normalTypeButton = nullptr;

 private:
  void toggleTypeButton_(QPushButton *button);

  std::unique_ptr<Host> host_;
  std::vector<QPushButton *> typeButtons_;
};
