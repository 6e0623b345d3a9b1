#pragma once
// The playback picker's event-type row and its list: the row opens and
// closes the list of the five check buttons (all, motion, smart, alarm,
// normal), the all-types button follows the four type buttons, and the
// ticked kinds become the record-type code the hand-off gives each
// channel. Built in the tree's container; an open list pushes the tree
// down, so opening and closing ask the screen to lay out again. Main
// thread only.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/foundation/zq_find_data.h"

class ZQLiveCameraListEventTypesPanel {
 public:
  // What the list needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The list was opened or closed: the tree moves.
    virtual void eventListToggled() = 0;
  };

  // In `container`, the list closed and every button selected.
  ZQLiveCameraListEventTypesPanel(QWidget *container, std::unique_ptr<Host> host);
  ZQLiveCameraListEventTypesPanel(const ZQLiveCameraListEventTypesPanel &) = delete;
  ZQLiveCameraListEventTypesPanel &operator=(const ZQLiveCameraListEventTypesPanel &) = delete;

  void allAlarmEventClick();  // the row
  void allTpyeButtonClick();
  void alarmMotionTypeButtonClick();
  void smartTypeButtonClick();
  void alarmTypeButtonClick();
  void normalTypeButtonClick();
  void updateAllTypeButtonStatus();

  bool isOpen() const { return allAlarmEventButton->isChecked(); }
  bool allTypesSelected() const { return allTpyeButton->isChecked(); }
  // The four type buttons' state, and its code (1 for none or all).
  ZQRecordKinds kinds() const;
  int32_t recordType() const;
  // Motion, smart, alarm, normal.
  const std::vector<QPushButton *> &typeButtonArrary() const { return typeButtons_; }

  // The row across the container's `width` and the list under it, in the
  // room the container's `height` leaves; `margin` is the head bar's.
  void layout(int width, int height, int margin, bool landscape);

  QWidget *alarmView = nullptr;                // the row
  QPushButton *allAlarmEventButton = nullptr;  // checked: the list is open
  QLabel *alarmImageView = nullptr;
  QWidget *alarmEventView = nullptr;  // the list
  QPushButton *allTpyeButton = nullptr, *motionTypeButton = nullptr, *smartTypeButton = nullptr,
              *alarmTypeButton = nullptr, *normalTypeButton = nullptr;

 private:
  void toggleTypeButton_(QPushButton *button);

  std::unique_ptr<Host> host_;
  std::vector<QPushButton *> typeButtons_;
};
