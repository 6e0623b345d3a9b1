#pragma once
// What the notices ask of the other panels besides the page's play, the
// saved recording and the tools' refresh: the play-time limit set again and
// a pane's play window looked up again (the search panel answers), the
// sound switched off and on for a phone call or closed (the sound panel),
// the tool buttons enabled for a pane (the status panel) and the line drawn
// again, its middle time shown or the line emptied (the time line panel); the grid's items are
// zq_recordings_grid_items.h, the zoom slider's zq_recordings_side_slide_room.h.
// The play and the pane drag ask some of them too. The screen wires them
// once.
#include <memory>
#include <optional>

#include "app/playback/zq_recording_view_data_bean.h"

class ZQRecordingsPlayWindow {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual void initPlayTimeCount() = 0;
  // The pane's play window for its device's time now.
  virtual Pane updateStartAndEndTimeWithCell(const Pane &pane) = 0;

 protected:
  ~ZQRecordingsPlayWindow() = default;
};

class ZQRecordingsSoundSwitch {
 public:
  virtual void closeSoundApplication() = 0;
  virtual void closeSoundApplicationCallPhone() = 0;
  virtual void openSoundApplicationCallPhone() = 0;

 protected:
  ~ZQRecordingsSoundSwitch() = default;
};

class ZQRecordingsToolsEnable {
 public:
  virtual void updateEnableForBurttons(const std::shared_ptr<ZQRecordingViewDataBean> &pane) = 0;

 protected:
  ~ZQRecordingsToolsEnable() = default;
};

class ZQRecordingsLineRedraw {
 public:
  virtual void updateTimeLineViewWithIsNeedClearOldList(bool clear) = 0;
  // Seconds since 1970; none: the line's own time.
  virtual void updateMiddleTimeOfTimeView(std::optional<double> date) = 0;
  // Null: the line emptied.
  virtual void timeToSpaceWithNewList(const std::shared_ptr<ZQRecordingViewDataBean> &pane) = 0;

 protected:
  ~ZQRecordingsLineRedraw() = default;
};
