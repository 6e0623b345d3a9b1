#pragma once
// A view slid in at the landscape side or out again. The fisheye, the
// calendar and the speed ask it; the side panel answers, wired by the
// screen once.
class QWidget;

class ZQRecordingsSideSlide {
 public:
  virtual void showView(QWidget *view, bool show) = 0;

 protected:
  ~ZQRecordingsSideSlide() = default;
};
