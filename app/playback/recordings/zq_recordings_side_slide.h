#pragma once
// A view slid in at the landscape side or out again, and whether one is in
// (the speed selector or the zoom slider) with the flag's reset. The
// fisheye, the calendar, the speed and the grid ask it; the side panel
// answers, wired by the screen once.
class QWidget;

class ZQRecordingsSideSlide {
 public:
  virtual void showView(QWidget *view, bool show) = 0;
  virtual bool slideShown() = 0;
  virtual void setSlideShown(bool shown) = 0;

 protected:
  ~ZQRecordingsSideSlide() = default;
};
