#pragma once
// A pane's running local recording ended and saved. The grid (the other
// panes when one is shown alone), the speed, the status and the protocol
// switch ask it; the pictures panel answers, wired by the screen once.
#include <memory>

#include "app/playback/zq_recording_view_data_bean.h"

class ZQRecordingsLocalRecordingSave {
 public:
  virtual void saveRecordingChannelBean(const std::shared_ptr<ZQRecordingViewDataBean> &pane) = 0;

 protected:
  ~ZQRecordingsLocalRecordingSave() = default;
};
