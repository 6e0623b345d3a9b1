#pragma once
// The recordings screen's way to the segment overview and back: offered to
// recorders and protocol-2 platforms, the selected pane handed over at 1X
// with its time (the fisheye stream out of its dewarped modes), and on the
// way back the pane's time, its speed and its fisheye mode given back.
#include <functional>
#include <memory>

#include "app/foundation/vextal_time.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_grid_asks.h"
#include "app/playback/recordings/zq_recordings_play_asks.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/recordings/zq_recordings_tool_taps.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQRecordingsFishEyePanel;
namespace platform::ui {
class NavigationController;
}

// What the way to the segments reads and calls on its screen.
class ZQRecordingsSegmentHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsSegmentHost() = default;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  virtual Pane selectedPane() = 0;
  // Where the overview is pushed (null: it is not opened).
  virtual platform::ui::NavigationController *navigation() = 0;
  // `work` on the main queue later, only while the screen is there.
  virtual void later(std::function<void()> work) = 0;
  virtual ZQRecordingsFishEyePanel &fisheye() = 0;
};

class ZQRecordingsSegmentPanel : public ZQRecordingsSegmentsTap, public ZQRecordingsSegmentScreen {
 public:
  using Pane = ZQRecordingsSegmentHost::Pane;
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsSegmentPanel(std::unique_ptr<ZQRecordingsSegmentHost> host,
                           zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsSegmentPanel();
  // The playing gate goes to the play panel, which outlives this one (none
  // wired: the gate is shut). The screen wires it once.
  void wire(ZQRecordingsPlayingGate &play);
  // The pane's speed sent to its device again on the way back (none wired:
  // it is not).
  void wire(ZQRecordingsSpeedSelector &speed);
  ZQRecordingsSegmentPanel(const ZQRecordingsSegmentPanel &) = delete;
  ZQRecordingsSegmentPanel &operator=(const ZQRecordingsSegmentPanel &) = delete;

  // The segment button: the overview opened on the selected pane.
  void onSectionRecordButtonClick() override;
  void backRecordFromSectionRecord();

  bool isEnterSectionVC = false;  // the segment screen was opened from here
  bool segmentScreenOpen() override { return isEnterSectionVC; }
  tagVEXTALTime sectionTime{};  // handed to the segment screen

 private:
  std::unique_ptr<ZQRecordingsSegmentHost> host_;
  ZQRecordingsPlayingGate *play_ = nullptr;
  ZQRecordingsSpeedSelector *speed_ = nullptr;
  zq_live::ZQVideoScreenState &state_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
