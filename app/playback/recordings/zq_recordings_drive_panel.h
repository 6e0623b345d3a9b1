#pragma once
// The recordings screen's drive of playback along the time line, what its
// timers do: the line following the playing panes with the next recording
// played on when one ends, the play time corrected from the devices, the
// play from where a drag of the line ended, and whether a pane plays. The
// device calls run on the global queue; what comes back reaches the other
// panels on the main queue while this panel lives.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/foundation/zq_device_info_bean.h"
#include "app/playback/recordings/zq_recordings_grid_asks.h"
#include "app/playback/recordings/zq_recordings_pane_pause.h"
#include "app/playback/recordings/zq_recordings_pane_search.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/recordings/zq_recordings_timer_ticks.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQLivePaneGrid;
class ZQRecordingsTimeLinePanel;

// What the drive reads and calls on its screen.
class ZQRecordingsDriveHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsDriveHost() = default;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  virtual Pane selectedPane() = 0;
  // A stream change or pane restart runs (one at a time).
  virtual bool streamChanging() = 0;
  virtual void setStreamChanging(bool changing) = 0;

  virtual ZQRecordingsTimeLinePanel &timeLine() = 0;
};

class ZQRecordingsDrivePanel : public ZQRecordingsDriveTicks {
 public:
  using Pane = ZQRecordingsDriveHost::Pane;
  using Panes = std::vector<Pane>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Date = double;  // seconds since 1970
  explicit ZQRecordingsDrivePanel(std::unique_ptr<ZQRecordingsDriveHost> host);
  ~ZQRecordingsDrivePanel();
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  // The grid if made: a pane's view tells whether it plays (none wired:
  // none is).
  void wire(ZQRecordingsMadeGrid &grid);
  // A restarted pane's speed sent to its device again (none wired: it is
  // not).
  void wire(ZQRecordingsSpeedSelector &speed);
  void wire(ZQRecordingsPanePause &pause, ZQRecordingsPaneSearch &search,
            ZQRecordingsTimerSwitches &timers);
  ZQRecordingsDrivePanel(const ZQRecordingsDrivePanel &) = delete;
  ZQRecordingsDrivePanel &operator=(const ZQRecordingsDrivePanel &) = delete;

  void timeLineTimerHander() override;
  void proofreadRecordPlayer() override;
  void dragPlay() override;
  // Asked by the panes from the model's queues too.
  bool getRecordIsPlaying(const ZQRecordingViewDataBean *pane);

  // A pane's device and platform access protocol.
  static Device deviceOf(const Pane &pane);
  static int32_t vmsAccessProtocol(const Pane &pane, const Device &device);

 private:
  std::unique_ptr<ZQRecordingsDriveHost> host_;
  ZQRecordingsPanePause *pause_ = nullptr;
  ZQRecordingsPaneSearch *search_ = nullptr;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsMadeGrid *madeGrid_ = nullptr;
  ZQRecordingsSpeedSelector *speed_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
