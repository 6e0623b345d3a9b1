// The sound switch, its question before the talk gives way, and the phone
// call's mute.
#include "app/live/screens/zq_live_sound_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <memory>

#include "app/codes/zq_code_manager.h"
#include "app/codes/zq_stream_fault_codes.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "platform/audio/pcm_device.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

std::string soundText(const char *key) { return platform::Localizer::localizedString(key); }

// Whether the computer has a sound output to play a pane into: one opened
// and closed again.
bool soundOutputPresent() {
  // No output object and one that fails to open both count as no sound output.
  const std::unique_ptr<platform::audio::PcmOutput> output = platform::audio::makePcmOutput();
  if (!output || !output->open(8000, 1)) return false;
  output->close();
  return true;
}

// The first pane with a channel whose sound is on.
ZQLiveSoundPanel::Cell soundHeardPane(const zq_live::ZQLiveModel &model) {
  // Searches all the model's live panes, not just the selected one, and gives null when none is
  // heard.
  for (const auto &cell : model.getLiveCellList())
    if (cell->cellStatus.load() == 1 && cell->isPlayAudio.load()) return cell;
  return nullptr;
}

}  // namespace

ZQLiveSoundPanel::ZQLiveSoundPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                                   const ZQLivePanelLinks &links)
    : host_(std::move(host)), state_(state), links_(links) {}

// The mark is the stream's handle, so it holds only while the preview still has that handle in one
// of its two places; after a new stream starts under another handle the old mark no longer counts.
// Null is ruled out first, or an unmarked pane would match an empty handle. The pointer is
// compared, never followed.
bool ZQLiveSoundPanel::soundUnplayable(const Cell &cell) {
  void *const stream = cell ? cell->soundUnplayableStream.load() : nullptr;
  if (stream == nullptr || !cell->channelInfo) return false;
  const auto preview = cell->channelInfo->previewInfoBean();
  return preview && (preview->streamHandle1() == stream || preview->streamHandle2() == stream);
}

std::string ZQLiveSoundPanel::soundUnplayableText() {
  return app::ZQCodeManager::errorStringByCode(app::kStreamSoundUnplayableCode, 1);
}

ZQLiveSoundPanel::~ZQLiveSoundPanel() = default;

// Work may capture the panel as a bare pointer, because it runs only if life_ still exists when
// the queue reaches it. The caller returns before the work is done.
void ZQLiveSoundPanel::onMainQueue_(std::function<void()> work) {
  platform::mainQueue()->async([life = std::weak_ptr<int>(life_), work = std::move(work)] {
    if (life.lock()) work();
  });
}

// The button passed in is not used; the switch is read from the views record. The steps go from
// the special cases to the plain one: sound heard elsewhere, no usable selection, a talk in
// progress, and only then the selected pane's own sound off or on.
void ZQLiveSoundPanel::onSoundButtonClickWithButton(QPushButton *) {
  APP_LOG_INFO("Live=> sound button");
  ZQUmengAnalysisTool::uploadEventWithAttribute(platform::Value(), "um_jqview_live_speaker");
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (!liveModel) return;
  const Cell selected = liveModel->getSelectLiveCell();
  // With an empty pane selected, a click on the lit switch means the sound heard from some other
  // pane. If pane 1 is heard and empty pane 3 is selected, pane 1 goes quiet and the click is used
  // up.
  if (links_.views->soundButton->isChecked() && (!selected || selected->cellStatus.load() == 0)) {
    if (const Cell heard = soundHeardPane(*liveModel)) {
      heard->isPlayAudio = false;
      liveModel->stopAudio();
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
      return;
    }
  }
  // A pane already heard skips the check, so its sound can be turned off regardless. The code
  // below follows selected without testing it, so it relies on checkLiveSelectCell() refusing when
  // nothing is selected.
  if (!(selected && selected->isPlayAudio.load()) && !links_.selection->checkLiveSelectCell())
    return;
  // While a talk is open the click does not touch the pane's sound: it either ends the conflict at
  // once, when the stored flag says not to ask, or puts the question.
  if (zq_live::ZQVoiceIntercomManager::sharedInstance().hasOpenVoiceIntercome()) {
    if (ZQPublicUtil::storage().readVoiceIntercomToSoundFlag())
      links_.talk->dismissConflict();
    else
      askEndTalkForSpeaker_();
    return;
  }
  if (selected->isPlayAudio.load()) {
    selected->isPlayAudio = false;
    liveModel->stopAudio();
    QMTKToast::showWithText(soundText("停止扬声器"));
  } else {
    // Without an output the switch stays off and says why.
    if (!soundOutputPresent()) {
      QMTKToast::showWithText(soundText("未检测到声音输出设备，无法播放声音"));
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
      return;
    }
    // One pane is heard at a time, so every other sounding pane is turned off before the selected
    // one is turned on. The selected pane's flag is off in this branch, so the loop passes over
    // it.
    for (const auto &cell : liveModel->getLiveCellList()) {
      if (cell->cellStatus.load() != 1 || !cell->isPlayAudio.load()) continue;
      cell->isPlayAudio = false;
      links_.grid->updateVoiceIntercomIconWithCellBean(cell);
      liveModel->stopAudio();
    }
    // startAudio() is not told which pane to play, so the flag is set before the call.
    selected->isPlayAudio = true;
    liveModel->startAudio();
    // A stream whose sound cannot be decoded stays mute: say so, not that
    // the speaker started.
    QMTKToast::showWithText(soundUnplayable(selected) ? soundUnplayableText()
                                                      : soundText("开始扬声器"));
  }
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
}

// Whichever answer is given, a ticked box stores the don't-ask flag.
void ZQLiveSoundPanel::askEndTalkForSpeaker_() {
  ZQCustomAlertView *question = ZQCustomAlertView::question();
  // The talk panel is handed the question before it is shown, so it already holds it when an
  // answer comes.
  links_.talk->setConflictQuestion(question);
  question->alertFlag = 1;
  question->showAlertViewWithContentStr(
      QString::fromStdString(soundText("开启扬声器将关闭语音对讲。是否关闭语音对讲？")),
      [this, life = std::weak_ptr<int>(life_)] {
        // The answer can come after the panel has gone, so life is checked before links_ is
        // touched.
        if (life.lock()) links_.talk->dismissConflict();
      });
  question->showQuestion();
}

// Unlike the phone call's mute, this keeps no note of the pane, so nothing here turns its sound
// back on. It works at once, not through the main queue.
void ZQLiveSoundPanel::closeSoundApplicationWillEnterForeground() {
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (!liveModel) return;
  const Cell heard = soundHeardPane(*liveModel);
  if (!heard) return;
  heard->isPlayAudio = false;
  links_.grid->updateVoiceIntercomIconWithCellBean(heard);
  liveModel->stopAudio();
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
}

// Mutes the heard pane and keeps it in soundLiveCell for openSoundApplicationCallPhone(). When
// nothing is heard, soundLiveCell is left as it was.
void ZQLiveSoundPanel::closeSoundApplicationCallPhone() {
  onMainQueue_([this] {
    const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
    if (!liveModel) return;
    const Cell heard = soundHeardPane(*liveModel);
    if (!heard) return;
    // Kept apart because once the flag is cleared soundHeardPane() can no longer find this pane.
    soundLiveCell = heard;
    heard->isPlayAudio = false;
    links_.grid->updateVoiceIntercomIconWithCellBean(heard);
    liveModel->stopAudio();
    state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
  });
}

void ZQLiveSoundPanel::openSoundApplicationCallPhone() {
  onMainQueue_([this] {
    const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
    // Without a remembered pane there is nothing to resume. Without a model the pane stays
    // remembered, so a later call can still resume it.
    if (!soundLiveCell || !liveModel) return;
    soundLiveCell->isPlayAudio = true;
    links_.grid->updateVoiceIntercomIconWithCellBean(soundLiveCell);
    liveModel->startAudioCallPhone();
    state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    // Forgotten once resumed, so a second call does not turn on a pane the user has since muted.
    soundLiveCell.reset();
  });
}
