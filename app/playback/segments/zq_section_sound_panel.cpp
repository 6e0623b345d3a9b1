// The segment playing screen's sound panel: the sound button, the pane's
// sound, phone calls and the speaker mark. What a tap does is decided
// without widgets (zq_section_playing_controls.h); closing a two-way audio
// waits for the device, on the global queue.
#include "app/playback/segments/zq_section_sound_panel.h"

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_talk_to_sound.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_controls.h"
#include "app/playback/zq_section_playing_controls.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

using Sound = ZQSectionSoundPanel;

void soundToast(const zq_playback::ZQSectionDecision &decision) {
  if (!decision.toast) return;
  const std::string text = platform::Localizer::localizedString(decision.toast);
  if (decision.warn)
    QMTKToast::showWarnWithText(text);
  else
    QMTKToast::showWithText(text);
}

}  // namespace

Sound::ZQSectionSoundPanel(QObject *parent, ZQSectionSoundHost &host)
    : QObject(parent), host_(host) {}

void Sound::onMainQueue_(std::function<void()> work) {
  platform::mainQueue()->async([life = std::weak_ptr<int>(life_), work = std::move(work)] {
    if (life.lock()) work();
  });
}

// ---------------------------------------------------------------- sound

void Sound::onSoundButtonClick(QPushButton *) {
  if (peers_.zoom->sliderCloses()) return;
  // Turning the sound off needs no ready pane.
  if (!(soundButton_ && soundButton_->isChecked()) && !host_.checkRecordSelectCell()) return;
  zq_live::ZQVoiceIntercomManager *talk = liveController;
  zq_record_talk::soundOverTalk(
      talk && talk->hasOpenVoiceIntercome(), voiceIntercomAlertView, life_,
      [this] { closeVoiceIntercomState(); }, [this] { openSound(); });
}

void Sound::openSound() {
  const Pane pane = host_.sectionPane();
  if (const ZQSectionSoundHost::Model model = host_.sectionModel())
    for (const Pane &other : model->getRecordCellList())
      if (other && other != pane && other->isPlayAudio.load()) playAllAudioBean(other);
  if (!pane) return;
  const auto decision = zq_playback::zqSectionSoundDecision(
      host_.controlsStreamError_(), pane->currentSpeed.load(), pane->isPlayAudio.load());
  soundToast(decision);
  if (decision.step == zq_playback::ZQSectionStep::Refuse) return;
  const auto player = host_.controlsPlayer_();
  if (decision.step == zq_playback::ZQSectionStep::Stop) {
    pane->isPlayAudio = false;
    if (player) player->stopAudio();
  } else if (decision.step == zq_playback::ZQSectionStep::Start) {
    pane->isPlayAudio = true;
    if (player) player->openAudio(pane);
  }
  peers_.controls->updateBarStatus();
}

ZQCustomAlertView *Sound::intercomQuestion() const { return voiceIntercomAlertView; }

void Sound::closeSound() {
  if (const Pane pane = host_.sectionPane()) pane->isPlayAudio = false;
  if (const auto player = host_.controlsPlayer_()) player->stopAudio();
  peers_.controls->updateBarStatus();
}

// Away from 1X the engine goes quiet; the pane keeps its wish.
void Sound::stopAudio() {
  const Pane pane = host_.sectionPane();
  if (!pane || !pane->isPlayAudio.load()) return;
  if (const auto player = host_.controlsPlayer_()) player->stopAudio();
}

void Sound::playAllAudioBean(const Pane &pane) {
  if (!pane) return;
  pane->isPlayAudio = false;
  if (const auto player = host_.controlsPlayer_()) player->stopAudio();
}

// Closing the talk waits for the device.
void Sound::closeVoiceIntercomState() {
  zq_live::ZQVoiceIntercomManager *talk = liveController;
  if (!talk) return;
  host_.controlsCommand_([talk] { talk->closeCurrentVoiceIntercomState(); });
}

// A call takes the speaker: this pane goes quiet and is marked, so that
// the call's end gives the sound back; a pane not heard is left alone.
void Sound::closeSoundApplicationCallPhone() {
  onMainQueue_([this] {
    const Pane pane = host_.sectionPane();
    if (!pane || !pane->isPlayAudio.load()) return;
    isCallPhone = true;
    closeSound();
  });
}

void Sound::openSoundApplicationCallPhone() {
  onMainQueue_([this] {
    const Pane pane = host_.sectionPane();
    if (!isCallPhone || !pane) return;
    pane->isPlayAudio = true;
    // The engine's sound runs only at 1X; elsewhere the wish waits for it.
    if (zq_playback::zqPlaybackSpeedKeepsSound(pane->currentSpeed.load()))
      if (const auto player = host_.controlsPlayer_()) player->openAudio(pane);
    peers_.controls->updateBarStatus();
    isCallPhone = false;
  });
}

// ---------------------------------------------------------- speaker mark

void Sound::updateVoiceIntercomIconWithCellBean() {
  const Pane pane = host_.sectionPane();
  if (!pane) return;
  const bool heard = zq_playback::zqRecordingsSpeakerMarkShown(
      pane->isPlayAudio.load(), pane->currentSpeed.load(), pane->isPlaying());
  const auto mark = [this, pane, heard] {
    ZQLiveCollectionViewCell *cell = peers_.views->paneCell();
    if (!cell || pane->isMicro.load()) return;  // a talk owns the mark
    if (heard) {
      zqRecordSetButtonImage(cell->intercomButton, ZQControlState::Normal, "speaker_ing");
      cell->intercomButton->show();
    } else {
      cell->intercomButton->hide();
    }
  };
  if (platform::mainQueue()->isMainThread())
    mark();
  else
    onMainQueue_(mark);
}
