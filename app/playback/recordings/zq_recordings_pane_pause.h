#pragma once
// A pane paused where it plays: its stream stopped at its time, the pause
// button and the line brought along. The grid (a pane left untouched too
// long), the fisheye mode (leaving with a paused pane), the tool bar's
// pause button, the search and the drive ask it; the play panel answers,
// wired by the screen once.
#include <memory>

#include "app/playback/zq_recording_view_data_bean.h"

class ZQRecordingsPanePause {
 public:
  virtual void pausePlayingRecordCell(const std::shared_ptr<ZQRecordingViewDataBean> &pane) = 0;

 protected:
  ~ZQRecordingsPanePause() = default;
};
