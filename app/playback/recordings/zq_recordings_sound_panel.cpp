#include "app/playback/recordings/zq_recordings_sound_panel.h"

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_record_talk_to_sound.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_controls.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;

namespace {

std::string soundText(const char *key) { return platform::Localizer::localizedString(key); }

void soundSelect(QPushButton *button, bool selected) {
  if (button) button->setChecked(selected);
}

}  // namespace

ZQRecordingsSoundPanel::ZQRecordingsSoundPanel(std::unique_ptr<ZQRecordingsSoundHost> host)
    : host_(std::move(host)) {}

ZQRecordingsSoundPanel::~ZQRecordingsSoundPanel() = default;

QWidget *ZQRecordingsSoundPanel::madeVoiceIntercomAlertView() { return voiceIntercomAlertView; }

void ZQRecordingsSoundPanel::wire(ZQRecordingsPlayingGate &play) { play_ = &play; }

void ZQRecordingsSoundPanel::wire(ZQRecordingsMadeGrid &grid) { madeGrid_ = &grid; }

// ------------------------------------------------------------------ sound

void ZQRecordingsSoundPanel::onSoundButtonClick() {
  QPushButton *sound = soundButton_();
  // Turning the sound off needs no playing pane.
  if (!(sound && sound->isChecked()) && !(play_ && play_->selectRecordCellIsPlaying(false))) return;
  zq_record_talk::soundOverTalk(
      zqLiveTalkManager().hasOpenVoiceIntercome(), voiceIntercomAlertView,
      std::weak_ptr<int>(life_), [this] { closeVoiceIntercomState(); },
      [this] { openOrCloseSound(); });
}

void ZQRecordingsSoundPanel::openOrCloseSound() {
  const Pane pane = host_->selectedPane();
  if (!pane || !zq_playback::zqPlaybackSpeedKeepsSound(pane->currentSpeed.load())) return;
  const Model model = host_->model();
  const auto player = model ? model->player() : nullptr;
  if (pane->isPlayAudio.load()) {
    pane->isPlayAudio = false;
    soundSelect(soundButton_(), false);
    if (player) player->stopAudio();
    QMTKToast::showWithText(soundText("停止扬声器"));
  } else {
    playAllAudioBean();
    pane->isPlayAudio = true;
    soundSelect(soundButton_(), true);
    if (player) player->openAudio(pane);
    QMTKToast::showWithText(soundText("开始扬声器"));
  }
  updateVoiceIntercomIconWithCellBean(pane);
}

// At most one pane is heard: every pane goes quiet.
void ZQRecordingsSoundPanel::playAllAudioBean() {
  const Model model = host_->model();
  if (!model) return;
  const auto player = model->player();
  for (const Pane &pane : model->getRecordCellList()) {
    if (!pane || !pane->isPlayAudio.load()) continue;
    pane->isPlayAudio = false;
    if (player) player->stopAudio();
    updateVoiceIntercomIconWithCellBean(pane);
  }
}

// The talk goes on the global queue: closing it waits for the device.
void ZQRecordingsSoundPanel::closeVoiceIntercomState() {
  if (play_) play_->deviceCommand([] { zqLiveTalkManager().closeCurrentVoiceIntercomState(); }, {});
}

void ZQRecordingsSoundPanel::closeSoundApplication() { playAllAudioBean(); }

// A call takes the speaker: the heard pane goes quiet and is remembered.
void ZQRecordingsSoundPanel::closeSoundApplicationCallPhone() {
  host_->later([this] {
    const Model model = host_->model();
    if (!model) return;
    for (const Pane &pane : model->getRecordCellList()) {
      if (!pane || !pane->isPlayAudio.load()) continue;
      soundRecordCell = pane;
      pane->isPlayAudio = false;
      soundSelect(soundButton_(), false);
      if (const auto player = model->player()) player->stopAudio();
      updateVoiceIntercomIconWithCellBean(pane);
      return;
    }
  });
}

// After the call the remembered pane is heard again, whatever its speed.
void ZQRecordingsSoundPanel::openSoundApplicationCallPhone() {
  host_->later([this] {
    const Pane pane = soundRecordCell;
    const Model model = host_->model();
    if (!pane || !model) return;
    playAllAudioBean();
    pane->isPlayAudio = true;
    soundSelect(soundButton_(), true);
    if (const auto player = model->player()) player->openAudio(pane);
    updateVoiceIntercomIconWithCellBean(pane);
    soundRecordCell = nullptr;
  });
}

// ---------------------------------------------------------- speaker mark

void ZQRecordingsSoundPanel::updateVoiceIntercomIconWithCellBean(const Pane &pane) {
  if (platform::mainQueue()->isMainThread()) {
    updateVoiceIntercomIcon(pane);
    return;
  }
  host_->later([this, pane] { updateVoiceIntercomIcon(pane); });
}

void ZQRecordingsSoundPanel::updateVoiceIntercomIcon(const Pane &pane) {
  if (!pane) return;
  const bool shown = isNeedShowIntercomButtonWithRecordCell(pane);
  host_->later([this, pane, shown] {
    const Model model = host_->model();
    if (!model) return;
    const std::vector<Pane> panes = model->getRecordCellList();
    int64_t item = -1;
    for (size_t i = 0; i < panes.size(); ++i)
      if (panes[i] == pane) item = static_cast<int64_t>(i);
    ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr;
    ZQLiveCollectionViewCell *cell = item < 0 || !grid ? nullptr : grid->cellForItem(item);
    if (!cell) return;
    if (shown) {
      zqRecordSetButtonImage(cell->intercomButton, ZQControlState::Normal, "speaker_ing");
      cell->intercomButton->show();
    } else {
      cell->intercomButton->hide();
    }
  });
}

bool ZQRecordingsSoundPanel::isNeedShowIntercomButtonWithRecordCell(const Pane &pane) {
  return pane && zq_playback::zqRecordingsSpeakerMarkShown(
                     pane->isPlayAudio.load(), pane->currentSpeed.load(), pane->isPlaying());
}

QPushButton *ZQRecordingsSoundPanel::soundButton_() {
  return host_->tools() ? host_->tools()->soundButton() : nullptr;
}
