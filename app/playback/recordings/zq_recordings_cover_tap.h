#pragma once
// The one-tap recogniser put on a pop-up's cover (a tap on it closes the
// pop-up). The calendar, the record-type filter and the speed selector ask
// it; the views panel answers, wired by the screen once. The tap itself
// closes whichever pop-up is open: the views panel asks it, the render
// panel answers.
class QWidget;

class ZQRecordingsCoverTap {
 public:
  virtual void tapGestureRecognizer(QWidget *cover) = 0;

 protected:
  ~ZQRecordingsCoverTap() = default;
};

class ZQRecordingsCoverTapped {
 public:
  virtual void tapAction() = 0;

 protected:
  ~ZQRecordingsCoverTapped() = default;
};
