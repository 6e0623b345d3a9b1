#pragma once
// The recordings screen's play of its current page: the page's panes
// searched and started through the model, each start it reports bringing
// the timers and the line along; the playing gate most buttons pass first;
// a pane's pause and resume, its stream type changed; the device commands on the global queue; and
// leaving, with the panes remembered and their streams stopped but the one
// the segment screen takes over.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/playback/recordings/zq_recordings_local_recording_save.h"
#include "app/playback/recordings/zq_recordings_notices_asks.h"
#include "app/playback/recordings/zq_recordings_pane_pause.h"
#include "app/playback/recordings/zq_recordings_play_asks.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/recordings/zq_recordings_pane_search.h"
#include "app/playback/recordings/zq_recordings_playing_gate.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/recordings/zq_recordings_tools_refresh.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQLiveCollectionViewCell;

// What the play reads and calls on its screen.
class ZQRecordingsPlayHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsPlayHost() = default;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  virtual Pane selectedPane() = 0;
  // The selected pane's view, if the grid is made.
  virtual ZQLiveCollectionViewCell *selectedCell() = 0;
  // What the panes ask whether they play.
  virtual std::shared_ptr<ZQRecordDataBeanDelegate> paneDelegate() = 0;
  // The screen is going off screen: a late start changes nothing.
  virtual bool disappearing() = 0;
  // A stream change or pane restart is over.
  virtual void streamChangeEnded() = 0;
};

class ZQRecordingsPlayPanel : public ZQRecordingsPanePause,
                              public ZQRecordingsPlayingGate,
                              public ZQRecordingsPagePlay {
 public:
  using Pane = ZQRecordingsPlayHost::Pane;
  using Panes = std::vector<Pane>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  explicit ZQRecordingsPlayPanel(std::unique_ptr<ZQRecordingsPlayHost> host);
  ~ZQRecordingsPlayPanel();
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsPaneSearch &search, ZQRecordingsTimerSwitches &timers);
  // The tools and the date chooser brought up to date, the grid reloaded
  // if made, the line, the saved recording, the sound closed, the tools
  // enabled, the mobile-data warning and the segment screen's hold on the
  // selected pane (none wired: it holds none).
  void wire(ZQRecordingsToolsRefresh &refresh, ZQRecordingsMadeGrid &grid,
            ZQRecordingsLineRedraw &line, ZQRecordingsLocalRecordingSave &save,
            ZQRecordingsSoundSwitch &sound, ZQRecordingsToolsEnable &tools,
            ZQRecordingsMobileDataToast &toast, ZQRecordingsSegmentScreen &segment);
  ZQRecordingsPlayPanel(const ZQRecordingsPlayPanel &) = delete;
  ZQRecordingsPlayPanel &operator=(const ZQRecordingsPlayPanel &) = delete;

  void recordCurrentPageCell() override;
  void startStreamFinish(const Pane &pane);
  // The selected pane shows a picture (and, unless `allowPaused`, is not
  // paused); else a toast says why not.
  bool selectRecordCellIsPlaying(bool allowPaused) override;
  void pausePlayingRecordCell(const Pane &pane) override;
  // `command` on the global queue, then `then` on the main queue while
  // this panel lives.
  void deviceCommand(std::function<void()> command, std::function<void()> then) override;
  void recordViewLeave() override;
  // The selected pane restarted on the stream type (the stream change
  // flag is the caller's, cleared when the restart ends).
  void actionStreamButtonWithStreamType(int32_t streamType) override;

 private:
  std::unique_ptr<ZQRecordingsPlayHost> host_;
  ZQRecordingsPaneSearch *search_ = nullptr;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsToolsRefresh *refresh_ = nullptr;
  ZQRecordingsMadeGrid *grid_ = nullptr;
  ZQRecordingsLineRedraw *line_ = nullptr;
  ZQRecordingsLocalRecordingSave *save_ = nullptr;
  ZQRecordingsSoundSwitch *sound_ = nullptr;
  ZQRecordingsToolsEnable *tools_ = nullptr;
  ZQRecordingsMobileDataToast *toast_ = nullptr;
  ZQRecordingsSegmentScreen *segment_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
