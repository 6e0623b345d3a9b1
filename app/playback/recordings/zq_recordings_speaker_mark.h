#pragma once
// A pane view's speaker mark: whether it shows (the pane is heard), and the
// mark and the sound button brought up to date once the pane's sound went
// on or off. The grid and the status ask it; the sound panel answers, wired
// by the screen once.
#include <memory>

#include "app/playback/zq_recording_view_data_bean.h"

class ZQRecordingsSpeakerMark {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual bool isNeedShowIntercomButtonWithRecordCell(const Pane &pane) = 0;
  virtual void updateVoiceIntercomIconWithCellBean(const Pane &pane) = 0;  // any thread

 protected:
  ~ZQRecordingsSpeakerMark() = default;
};
