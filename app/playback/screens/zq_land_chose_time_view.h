#pragma once
// The strip of square buttons that takes the date pill's place in
// landscape and full screen, inside the time bar at its right end: the
// tool set's search, alarm-event (when the device searches by record
// type), speed and pause buttons in landscape, search and alarm-event in
// full screen, with thin lines between them.

#include <QPointer>
#include <QWidget>
#include <vector>

class ZQrecordButton;

class ZQLandChoseTimeView : public QWidget {
  Q_OBJECT
 public:
  // `tools`: the screen's tool set, whose buttons and labels the view
  // places (none: it places none).
  ZQLandChoseTimeView(ZQrecordButton *tools, QWidget *parent = nullptr);
  // Each sets the strip's frame for the main screen (in its parent's
  // coordinates, the time bar's) and places the buttons.
  void updateLandChoseTimeViewWith(bool showAlarmEvent);
  void updateFullScreenChoseTimeViewWith(bool showAlarmEvent);
  // The lines between `count` buttons.
  void createSeprarteLine(int count);

 private:
  QPointer<ZQrecordButton> tools_;
  void placeButtons_(const std::vector<QWidget *> &buttons, bool fullScreen);
  std::vector<QWidget *> separators_;
};
