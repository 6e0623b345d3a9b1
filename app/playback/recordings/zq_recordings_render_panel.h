#pragma once
// The recordings screen's render tick and gestures: the 48 Hz tick drawing
// each pane with its status, the pinch on the time bar changing the line's
// scale, the tap that closes the pop-ups, the play-time allowance a touch
// restarts, and the rotation or reshaping of the window laying the screen
// out again.
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_cover_tap.h"
#include "app/playback/recordings/zq_recordings_grid_asks.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_pane_search.h"
#include "app/playback/recordings/zq_recordings_timer_ticks.h"
#include "app/playback/recordings/zq_recordings_tools_refresh.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "platform/ui/screen_metrics.h"

class ZQrecordButton;

class QWidget;
class ZQLivePaneGrid;
struct ZQPinchGestureRecognizer;

// What the tick and the gestures read and call on their screen.
namespace zq_live {
class ZQVideoScreenState;
}

class ZQRecordingsRenderHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsRenderHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  // The screen laid out, its window turned or reshaped.
  virtual QWidget *screenView() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
};

class ZQRecordingsRenderPanel : public ZQRecordingsRenderTick, public ZQRecordingsCoverTapped {
 public:
  using Pane = ZQRecordingsRenderHost::Pane;
  using Panes = std::vector<Pane>;
  using Date = double;  // seconds since 1970
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsRenderPanel(std::unique_ptr<ZQRecordingsRenderHost> host,
                          zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsRenderPanel();
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsPaneSearch &search);
  // What the tick, the pinch, the tap and the turn read and bring along:
  // the views and the layouts, the tools' refresh, the head bar, the line,
  // the panes' status, the fisheye button, the pop-ups the tap closes, the
  // zoom slider and the talk's alert; needed, wired before the view loads.
  void wire(ZQRecordingsScreenViews &views, ZQRecordingsToolsRefresh &refresh,
            ZQRecordingsBarViews &bars, ZQRecordingsLineScale &lineScale,
            ZQRecordingsPaneStatus &status, ZQRecordingsFishEyeViews &fisheye,
            ZQRecordingsRecordTypesView &recordTypes, ZQRecordingsSpeedSelector &speed,
            ZQRecordingsCalendarView &calendar, ZQRecordingsZoomSlider &zoom,
            ZQRecordingsTalkAlert &talkAlert);
  ZQRecordingsRenderPanel(const ZQRecordingsRenderPanel &) = delete;
  ZQRecordingsRenderPanel &operator=(const ZQRecordingsRenderPanel &) = delete;

  void updateRecordPlayer() override;  // the 48 Hz tick
  void handlePinchAction(ZQPinchGestureRecognizer &gesture);
  void tapAction() override;
  void willAnimateRotationToInterfaceOrientation(platform::ui::Orientation to, double duration);
  bool canPerformAction();
  // The screen's layout ran: a turn of the window is a rotation, a new
  // size the layout on show again.
  void viewDidLayoutSubviews();

  // The orientation and size the layout last ran for.
  platform::ui::Orientation laidOutOrientation_ = platform::ui::Orientation::Unknown;
  QSize laidOutSize_;
  // The settings store's shared picture buffer the tick draws through
  // (borrowed for the life of the app; null: none).
  uint8_t *displayData = nullptr;
  // What the last tick did with each pane of the list (one
  // zq_playback_screens::RecordPaneDraw each, as an int).
  std::vector<int> lastRenderResults_;

 private:
  std::unique_ptr<ZQRecordingsRenderHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsPaneSearch *search_ = nullptr;
  ZQRecordingsScreenViews *views_ = nullptr;
  ZQRecordingsToolsRefresh *refresh_ = nullptr;
  ZQRecordingsBarViews *bars_ = nullptr;
  ZQRecordingsLineScale *lineScale_ = nullptr;
  ZQRecordingsPaneStatus *status_ = nullptr;
  ZQRecordingsFishEyeViews *fisheye_ = nullptr;
  ZQRecordingsRecordTypesView *recordTypes_ = nullptr;
  ZQRecordingsSpeedSelector *speed_ = nullptr;
  ZQRecordingsCalendarView *calendar_ = nullptr;
  ZQRecordingsZoomSlider *zoom_ = nullptr;
  ZQRecordingsTalkAlert *talkAlert_ = nullptr;
};
