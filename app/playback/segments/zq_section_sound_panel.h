#pragma once
// The segment playing screen's sound as a panel of its own: the sound
// button's tap with the question before it ends a running two-way audio,
// the pane's sound on and off (one pane heard, at 1X only), phone calls
// taking the speaker and giving it back, and the pane's speaker mark. The
// screen owns it, hands it its sound button and answers
// ZQSectionSoundHost. Main thread only, but for the phone-call handlers,
// which queue their work to the main queue.

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_sound_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
#include "app/playback/segments/zq_section_zoom_calls.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQCustomAlertView;
class ZQLiveCollectionViewCell;
namespace zq_live {
class ZQVoiceIntercomManager;
}
namespace zq_playback {
class ZQRecordPlayer;
}

// What the sound reads of the segment playing screen and asks of it.
class ZQSectionSoundHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;

  virtual ~ZQSectionSoundHost() = default;
  // The screen's pane and the playback model it shares.
  virtual Pane sectionPane() const = 0;
  virtual Model sectionModel() const = 0;
  virtual std::shared_ptr<zq_playback::ZQRecordPlayer> controlsPlayer_() const = 0;
  // The pane's stream error (0 while healthy).
  virtual int32_t controlsStreamError_() const = 0;
  // The pane is ready for a control (else a toast says it loads).
  virtual bool checkRecordSelectCell() = 0;
  // `command` on the global queue, then `then` on the main queue while the
  // screen lives.
  virtual void controlsCommand_(std::function<void()> command, std::function<void()> then = {}) = 0;
};

class ZQSectionSoundPanel : public QObject, public ZQSectionSoundCalls {
  Q_OBJECT

 public:
  using Pane = ZQSectionSoundHost::Pane;

  ZQSectionSoundPanel(QObject *parent, ZQSectionSoundHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionControlsCalls *controls = nullptr;
    ZQSectionViewsCalls *views = nullptr;
    ZQSectionZoomCalls *zoom = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // The screen's sound button, whose selection is the sound's.
  void setButton(QPushButton *button) { soundButton_ = button; }

  void onSoundButtonClick(QPushButton *sender);
  void openSound();
  void closeSound() override;
  // Away from 1X the engine goes quiet; the pane keeps its wish.
  void stopAudio() override;
  void playAllAudioBean(const Pane &pane);
  void closeVoiceIntercomState();
  // The phone call's start and end (any thread).
  void closeSoundApplicationCallPhone();
  void openSoundApplicationCallPhone();
  void updateVoiceIntercomIconWithCellBean() override;

  // The talk manager two-way audio is asked of; the sound-or-talk question.
  zq_live::ZQVoiceIntercomManager *liveController = nullptr;
  QPointer<ZQCustomAlertView> voiceIntercomAlertView;
  bool isCallPhone = false;  // a phone call closed the sound

  // ZQSectionSoundCalls, as its peers ask.
  ZQCustomAlertView *intercomQuestion() const override;

 private:
  // `work` on the main queue later, only while the panel lives.
  void onMainQueue_(std::function<void()> work);

  ZQSectionSoundHost &host_;
  Peers peers_;
  QPushButton *soundButton_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
