#pragma once
// The recordings screen's sound: one pane heard at a time, switched by the
// sound button (a running two-way talk closed first, after a question),
// quiet through a phone call and heard again after it, and each pane's
// speaker mark. Only speeds that keep the sound let it on.
#include <QPointer>
#include <functional>
#include <memory>

#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_notices_asks.h"
#include "app/playback/recordings/zq_recordings_play_asks.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/recordings/zq_recordings_speaker_mark.h"
#include "app/playback/recordings/zq_recordings_tool_taps.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQrecordButton;

class ZQCustomAlertView;

// What the sound reads and calls on its screen.
class ZQRecordingsSoundHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsSoundHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  virtual Pane selectedPane() = 0;
  // `work` on the main queue later, only while the screen is there.
  virtual void later(std::function<void()> work) = 0;
};

class ZQRecordingsSoundPanel : public ZQRecordingsSpeakerMark,
                               public ZQRecordingsSoundTap,
                               public ZQRecordingsTalkAlert,
                               public ZQRecordingsSoundSwitch {
 public:
  using Pane = ZQRecordingsSoundHost::Pane;
  explicit ZQRecordingsSoundPanel(std::unique_ptr<ZQRecordingsSoundHost> host);
  ~ZQRecordingsSoundPanel();
  // The playing gate and the device commands go to the play panel, which
  // outlives this one (none wired: the gate is shut and a command is not
  // sent). The screen wires it once.
  void wire(ZQRecordingsPlayingGate &play);
  // The grid if made, whose pane views carry the speaker marks (none
  // wired: none is).
  void wire(ZQRecordingsMadeGrid &grid);
  ZQRecordingsSoundPanel(const ZQRecordingsSoundPanel &) = delete;
  ZQRecordingsSoundPanel &operator=(const ZQRecordingsSoundPanel &) = delete;

  void onSoundButtonClick() override;
  void openOrCloseSound();
  void playAllAudioBean();
  void closeVoiceIntercomState();
  void closeSoundApplication() override;
  // The phone call's notices.
  void closeSoundApplicationCallPhone() override;
  void openSoundApplicationCallPhone() override;
  void updateVoiceIntercomIconWithCellBean(const Pane &pane) override;  // any thread
  void updateVoiceIntercomIcon(const Pane &pane);
  bool isNeedShowIntercomButtonWithRecordCell(const Pane &pane) override;

  // The question before the sound ends a running talk.
  QPointer<ZQCustomAlertView> voiceIntercomAlertView;
  QWidget *madeVoiceIntercomAlertView() override;
  Pane soundRecordCell;  // whose sound a phone call switched off

 private:
  // The tool set's sound button, none before the screen's set-up.
  QPushButton *soundButton_();
  std::unique_ptr<ZQRecordingsSoundHost> host_;
  ZQRecordingsPlayingGate *play_ = nullptr;
  ZQRecordingsMadeGrid *madeGrid_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
