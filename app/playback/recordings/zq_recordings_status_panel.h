#pragma once
// The recordings screen's pane status on every render tick: each pane
// view's covers, texts, percentage, offline mark, stream label and
// protocol-switch button (zq_record_pane_status.h shows them), the
// selected pane's controls taken away while it is in error and given back
// when it plays, and which tool-bar buttons work for a pane.
#include <memory>

#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_local_recording_save.h"
#include "app/playback/recordings/zq_recordings_notices_asks.h"
#include "app/playback/recordings/zq_recordings_speaker_mark.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQrecordButton;

// What the status reads and calls on its screen.
class ZQRecordingsStatusHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsStatusHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
};

class ZQRecordingsStatusPanel : public ZQRecordingsPaneStatus {
 public:
  using Pane = ZQRecordingsStatusHost::Pane;
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsStatusPanel(std::unique_ptr<ZQRecordingsStatusHost> host,
                          zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsStatusPanel();
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsLocalRecordingSave &save, ZQRecordingsSpeakerMark &speakerMark);
  ZQRecordingsStatusPanel(const ZQRecordingsStatusPanel &) = delete;
  ZQRecordingsStatusPanel &operator=(const ZQRecordingsStatusPanel &) = delete;

  void errorlabel(ZQLiveCollectionViewCell *cell,
                  const Pane &pane) override;  // errorlabel:recordCell:
  static bool isNedShowSwitchProtocalButton(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                            int32_t lastErrorCode);
  void updateEnableForBurttons(const Pane &pane) override;

 private:
  std::unique_ptr<ZQRecordingsStatusHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsLocalRecordingSave *save_ = nullptr;
  ZQRecordingsSpeakerMark *speakerMark_ = nullptr;
};
