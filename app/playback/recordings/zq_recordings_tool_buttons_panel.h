#pragma once
// The recordings screen's tool-bar buttons, the button set's delegate: what
// each of the twelve taps asks for; the date pill's search button is the
// same search tap, so the panel is the pill's delegate too. The stream button changes the selected
// pane's stream, one change at a time; the one-screen button enlarges the
// selected pane; the live button jumps to live view on the pane's channel;
// pause closes the speed selector first; remember empties the panes (the
// model keeps them as the remembered set) or brings the remembered ones
// back. The other taps go to the panels that own them.
#include <cstdint>
#include <memory>

#include "app/playback/recordings/zq_recordings_pane_pause.h"
#include "app/playback/recordings/zq_recordings_play_asks.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/recordings/zq_recordings_tool_taps.h"
#include "app/playback/screens/zq_chose_date_view.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/recordings/zq_recordings_one_pane_switch.h"
#include "app/playback/zq_playback_model.h"

namespace platform::ui {
class ViewController;
}  // namespace platform::ui

// What the tool-bar buttons read and call on their screen.
class ZQRecordingsToolButtonsHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsToolButtonsHost() = default;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  virtual Pane selectedPane() = 0;
  // The screen the live section is shown in place of.
  virtual platform::ui::ViewController &screen() = 0;

  // A stream change or pane restart runs; its end clears it.
  virtual bool streamChanging() = 0;
  virtual void setStreamChanging(bool changing) = 0;
  // After the panes were emptied: no timer runs, the head bar's pane
  // buttons and the line are reset and the empty page is shown.
  virtual void panesEmptied() = 0;
  // The grid, the buttons and the date shown again.
  virtual void refresh() = 0;
};

class ZQRecordingsToolButtonsPanel : public ZQRecordBtnDelegate, public ZQChoseDateViewDelegate {
 public:
  explicit ZQRecordingsToolButtonsPanel(std::unique_ptr<ZQRecordingsToolButtonsHost> host);
  ~ZQRecordingsToolButtonsPanel() override;
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsOnePaneSwitch &onePane, ZQRecordingsPanePause &pause);
  // The taps the other panels own, each to its panel.
  void wire(ZQRecordingsSpeedSelectorTap &speed, ZQRecordingsSoundTap &sound,
            ZQRecordingsSegmentsTap &segments, ZQRecordingsPictureTaps &pictures,
            ZQRecordingsCalendarTap &calendar, ZQRecordingsRecordTypesTap &recordTypes);
  // The playing gate, the page's start and the stream change (none wired:
  // the gate is shut and nothing starts).
  void wire(ZQRecordingsPlayingGate &gate, ZQRecordingsPagePlay &page);
  // The live jump takes the screen's notices with it (none wired: they
  // stay).
  void wire(ZQRecordingsNoticesStop &notices);
  ZQRecordingsToolButtonsPanel(const ZQRecordingsToolButtonsPanel &) = delete;
  ZQRecordingsToolButtonsPanel &operator=(const ZQRecordingsToolButtonsPanel &) = delete;

  void onStreamButtonClick() override;
  void onScreenButtonClick() override;
  void onSoundButtonClick() override;
  void onVideoButtonClick() override;
  void onCameraButtonClick() override;
  void onRememberButtonClick() override;
  void onSpeedSelectButtonClick() override;
  void onPauseButtonClick() override;
  void onSectionRecordButtonClick() override;
  void onLiveButtonClick() override;
  // The tool bar's and the date pill's.
  void onSearchButtonClick() override;
  void onAlarmEventButtonClick() override;

 private:
  std::unique_ptr<ZQRecordingsToolButtonsHost> host_;
  ZQRecordingsOnePaneSwitch *onePane_ = nullptr;
  ZQRecordingsPanePause *pause_ = nullptr;
  ZQRecordingsSpeedSelectorTap *speed_ = nullptr;
  ZQRecordingsSoundTap *sound_ = nullptr;
  ZQRecordingsSegmentsTap *segments_ = nullptr;
  ZQRecordingsPictureTaps *pictures_ = nullptr;
  ZQRecordingsCalendarTap *calendar_ = nullptr;
  ZQRecordingsRecordTypesTap *recordTypes_ = nullptr;
  ZQRecordingsPlayingGate *gate_ = nullptr;
  ZQRecordingsPagePlay *page_ = nullptr;
  ZQRecordingsNoticesStop *notices_ = nullptr;
};
