#pragma once
// A pane's records searched again: restarted at its visible window (a new
// date, record type or refresh), or looked up around its time on the line.
// The grid, the play, calendar, record-type, drive and render panels ask
// it; the search panel answers, wired by the screen once.
#include <memory>

#include "app/playback/zq_recording_view_data_bean.h"

class ZQRecordingsPaneSearch {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual void restartSelectRecordCell(const Pane &pane) = 0;
  virtual void queryRecordFile(const Pane &pane, bool isNeedSetPragress) = 0;

 protected:
  ~ZQRecordingsPaneSearch() = default;
};
