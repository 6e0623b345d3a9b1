#pragma once
// The recordings screen's pictures of the selected pane: snapshot bursts
// (the side menu's swipe held off while one runs) with the shutter sound,
// local recordings at 1X (one of 3 s or less is no recording and its file
// goes), and the saved-file toast.
#include <QWidget>
#include <cstdint>
#include <memory>

#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_local_recording_save.h"
#include "app/playback/recordings/zq_recordings_playing_gate.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/recordings/zq_recordings_tool_taps.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQrecordButton;

class ZQToastView;

// What the pictures read and call on their screen.
class ZQRecordingsPicturesHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsPicturesHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  // The screen (its side menu is found from it).
  virtual QWidget *screenView() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  virtual Pane selectedPane() = 0;
  virtual ZQLiveCollectionViewCell *selectedCell() = 0;
};

class ZQRecordingsPicturesPanel : public ZQRecordingsLocalRecordingSave,
                                  public ZQRecordingsPictureTaps {
 public:
  using Pane = ZQRecordingsPicturesHost::Pane;
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsPicturesPanel(std::unique_ptr<ZQRecordingsPicturesHost> host,
                            zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsPicturesPanel();
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsTimerSwitches &timers);
  // The grid, the dimmed cover, the toast and the time line (needed, wired
  // before the view loads), and the playing gate for the selected pane.
  void wire(ZQRecordingsScreenViews &views, ZQRecordingsPlayingGate &playing);
  ZQRecordingsPicturesPanel(const ZQRecordingsPicturesPanel &) = delete;
  ZQRecordingsPicturesPanel &operator=(const ZQRecordingsPicturesPanel &) = delete;

  // The camera and video buttons.
  void onCameraButtonClick() override;
  void onVideoButtonClick() override;
  // Ends `pane`'s running recording, if any.
  void saveRecordingChannelBean(const Pane &pane) override;
  void showToastViewWithIsPicture(bool isPicture);

  // Shutter sounds this screen started (tests).
  int shutterSoundsPlayed_ = 0;
  // The settings store's snapshot picture buffer, of its snapshot size
  // (borrowed for the life of the app).
  uint8_t *snapDisplayData = nullptr;

 private:
  std::unique_ptr<ZQRecordingsPicturesHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsScreenViews *views_ = nullptr;
  ZQRecordingsPlayingGate *playing_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
