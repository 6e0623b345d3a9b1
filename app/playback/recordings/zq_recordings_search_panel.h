#pragma once
// The recordings screen's record search: the window of records around a
// pane's time looked up for the line, the search that plays on from it,
// a pane searched and played again from its selected time, the window
// formed from the line, instant or alarm-event playback of the channel the
// screen was opened with, and the play-time limit's blocks. The queries
// run on the global queue; what they bring back reaches the other panels
// on the main queue while this panel lives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_pane_pause.h"
#include "app/playback/recordings/zq_recordings_grid_asks.h"
#include "app/playback/recordings/zq_recordings_grid_items.h"
#include "app/playback/recordings/zq_recordings_local_recording_save.h"
#include "app/playback/recordings/zq_recordings_notices_asks.h"
#include "app/playback/recordings/zq_recordings_pane_search.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/recordings/zq_recordings_search_asks.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/recordings/zq_recordings_tools_refresh.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQrecordButton;

struct ZQPlayTimeAlert;
class ZQRecordingsTimeLinePanel;

// What the search reads and calls on its screen.
namespace zq_live {
class ZQVideoScreenState;
}

class ZQRecordingsSearchHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsSearchHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  // The channel the screen was opened with for instant playback.
  virtual std::shared_ptr<ZQChannelInfoBean> entryChannel() = 0;
  // A stream change or pane restart is over.
  virtual void streamChangeEnded() = 0;
  // The play-time alert shown over the screen, in place of any shown.
  virtual void presentAlert(const std::shared_ptr<ZQPlayTimeAlert> &alert) = 0;

  virtual ZQRecordingsTimeLinePanel &timeLine() = 0;
};

class ZQRecordingsSearchPanel : public ZQRecordingsPaneSearch,
                                public ZQRecordingsSegmentLookUp,
                                public ZQRecordingsPlayWindow {
 public:
  using Pane = ZQRecordingsSearchHost::Pane;
  using Panes = std::vector<Pane>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Date = double;  // seconds since 1970
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsSearchPanel(std::unique_ptr<ZQRecordingsSearchHost> host,
                          zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsSearchPanel();
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  // The grid if made, its panes set up again when the play-time limit
  // pauses them (none wired: none is).
  void wire(ZQRecordingsMadeGrid &grid);
  // The grid's page shown, the saved recording, the speed sent again and
  // the record types' alert dismissed.
  void wire(ZQRecordingsGridItems &items, ZQRecordingsLocalRecordingSave &save,
            ZQRecordingsSpeedSelector &speed, ZQRecordingsRecordTypesAlert &recordTypes);
  void wire(ZQRecordingsPanePause &pause, ZQRecordingsToolsRefresh &refresh,
            ZQRecordingsTimerSwitches &timers);
  ZQRecordingsSearchPanel(const ZQRecordingsSearchPanel &) = delete;
  ZQRecordingsSearchPanel &operator=(const ZQRecordingsSearchPanel &) = delete;

  bool inRecordList(const Pane &pane, Date selectDate);  // inRecordList:selectDate:
  void queryRecordFile(const Pane &pane, bool isNeedSetPragress) override;
  // Called on a background queue too.
  void checkFindlistWith(const Pane &pane) override;
  void restartSelectRecordCell(const Pane &pane) override;
  Pane updateStartAndEndTimeWithCell(const Pane &pane) override;
  void seePlaybackOrAlarmEventPlaybackWithTime(const std::string &time);
  void initPlayTimeCount() override;

 private:
  std::unique_ptr<ZQRecordingsSearchHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsPanePause *pause_ = nullptr;
  ZQRecordingsToolsRefresh *refresh_ = nullptr;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsMadeGrid *madeGrid_ = nullptr;
  ZQRecordingsGridItems *items_ = nullptr;
  ZQRecordingsLocalRecordingSave *save_ = nullptr;
  ZQRecordingsSpeedSelector *speed_ = nullptr;
  ZQRecordingsRecordTypesAlert *recordTypes_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
