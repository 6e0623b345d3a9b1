#pragma once
// What the grid asks of the other panels besides the pane views' requests:
// a pane's segments looked up for the line (the search panel answers, on
// the global queue), the speed selector if made and a pane's speed sent to
// its device again (the speed panel, on the model's queue), and full screen
// left (the head panel); the bars' toggle is zq_recordings_landscape_bars.h.
// The screen wires them once.
#include <memory>

#include "app/playback/zq_recording_view_data_bean.h"

class QWidget;

class ZQRecordingsSegmentLookUp {
 public:
  virtual void checkFindlistWith(const std::shared_ptr<ZQRecordingViewDataBean> &pane) = 0;

 protected:
  ~ZQRecordingsSegmentLookUp() = default;
};

class ZQRecordingsSpeedSelector {
 public:
  // Null before it is made.
  virtual QWidget *madeSpeedSelector() = 0;
  virtual void setSpeedWithRecordCell(const std::shared_ptr<ZQRecordingViewDataBean> &pane) = 0;

 protected:
  ~ZQRecordingsSpeedSelector() = default;
};

class ZQRecordingsFullScreenLeave {
 public:
  virtual void cancelFullScreenButtonClicked() = 0;

 protected:
  ~ZQRecordingsFullScreenLeave() = default;
};
