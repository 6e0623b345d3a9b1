#pragma once
// The recordings screen's speed selector: the panel the speed button opens
// (under the line in portrait, slid in at the side in landscape), the speed
// chosen on it sent to the selected pane's device with the line's step
// following, the sound and the local recording kept to what the speed
// allows, and the speed button's picture.
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_cover_tap.h"
#include "app/playback/recordings/zq_recordings_grid_asks.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_landscape_bars.h"
#include "app/playback/recordings/zq_recordings_local_recording_save.h"
#include "app/playback/recordings/zq_recordings_play_asks.h"
#include "app/playback/recordings/zq_recordings_side_slide.h"
#include "app/playback/recordings/zq_recordings_side_slide_room.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/recordings/zq_recordings_tool_taps.h"
#include "app/playback/recordings/zq_recordings_tools_refresh.h"
#include "app/playback/screens/zq_pinch_button.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

// What the speed selector reads and calls on its screen.
class ZQRecordingsSpeedHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsSpeedHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  // The screen the selector is put in.
  virtual QWidget *screenView() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  virtual Pane selectedPane() = 0;
  // The calendar panel (the selector stands under it) and the zoom button.
  virtual QWidget *calendarPanel() = 0;
  virtual ZQPinchButton *sliderButton() = 0;
  // The time bar's and the full-screen tool bar's frames.
  virtual QRect timeBarFrame() = 0;
  virtual QRect fullScreenBarFrame() = 0;
};

class ZQRecordingsSpeedPanel : public ZQGraduationViewDelegate,
                               public ZQRecordingsSpeedSelectorTap,
                               public ZQRecordingsSpeedSelector,
                               public ZQRecordingsSpeedSelectorFrame {
 public:
  using Pane = ZQRecordingsSpeedHost::Pane;
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsSpeedPanel(std::unique_ptr<ZQRecordingsSpeedHost> host,
                         zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsSpeedPanel() override;
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsLocalRecordingSave &save, ZQRecordingsToolsRefresh &refresh,
            ZQRecordingsSideSlide &sideSlide, ZQRecordingsCoverTap &coverTap,
            ZQRecordingsTimerSwitches &timers);
  // The playing gate and the device commands (none wired: the gate is
  // shut and a speed is not sent).
  void wire(ZQRecordingsPlayingGate &play);
  // The landscape and full-screen bars turned over (none wired: they stay).
  void wire(ZQRecordingsLandscapeBars &bars);
  // An open zoom slider closed for the selector (none wired: it stays).
  void wire(ZQRecordingsZoomButton &zoom);
  ZQRecordingsSpeedPanel(const ZQRecordingsSpeedPanel &) = delete;
  ZQRecordingsSpeedPanel &operator=(const ZQRecordingsSpeedPanel &) = delete;

  // Made on first use, hidden, this panel its delegate.
  ZQGraduationView *graduationView();
  // The speed button: opens a closed selector and closes an open one.
  void onSpeedSelectButtonClick() override;
  void onClickSpeed(int32_t speed) override;
  void setSpeedWithRecordCell(const Pane &pane) override;
  QWidget *madeSpeedSelector() override;
  // Placed and closed for a layout.
  void setSpeedChangeViewFrameWithIsPortrait(bool portrait) override;
  void setImageForSpeedButton();
  // The pause button's: an open selector closed (slid out in landscape),
  // the speed button released.
  void closeSpeedSelector() override;

  ZQGraduationView *graduationView_ = nullptr;

 private:
  std::unique_ptr<ZQRecordingsSpeedHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsLocalRecordingSave *save_ = nullptr;
  ZQRecordingsToolsRefresh *refresh_ = nullptr;
  ZQRecordingsSideSlide *sideSlide_ = nullptr;
  ZQRecordingsCoverTap *coverTap_ = nullptr;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsPlayingGate *play_ = nullptr;
  ZQRecordingsLandscapeBars *bars_ = nullptr;
  ZQRecordingsZoomButton *zoom_ = nullptr;
};
