#pragma once
// What a landscape side slide asks of the panels giving way to it: whether
// the view is the fisheye panel (the fisheye panel answers), whether the
// zoom slider is open and the zoom button shown or hidden (the zoom slider
// panel, which the notices ask to close an open slider too), the time bar's height and the bar
// shown or hidden (the views panel); the bars are zq_recordings_landscape_bars.h. The side panel
// asks them; the screen wires them once.

class QWidget;

class ZQRecordingsFishEyePanelView {
 public:
  virtual bool isFishEyePanel(QWidget *view) = 0;

 protected:
  ~ZQRecordingsFishEyePanelView() = default;
};

class ZQRecordingsZoomButton {
 public:
  virtual bool zoomSliderOpen() = 0;
  virtual void showZoomButton(bool shown) = 0;
  // Opens a closed slider and closes an open one.
  virtual void pinchButtonOnClick() = 0;

 protected:
  ~ZQRecordingsZoomButton() = default;
};

class ZQRecordingsTimeBar {
 public:
  virtual int timeBarHeight() = 0;
  virtual void showTimeBar(bool shown) = 0;
  // The time line's half hour in points now (the grid asks it).
  virtual double lineHalfHourWidth() = 0;

 protected:
  ~ZQRecordingsTimeBar() = default;
};
