// The sound switch: at most one pane is heard. The speaker and a running
// talk exclude each other, a phone call mutes the heard pane until it ends,
// and leaving for other screens turns the sound off.
#include <QPointer>
#include <memory>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_alert_view.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "platform/audio/pcm_device.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {

std::string soundText(const char *key) { return platform::Localizer::localizedString(key); }

// Whether the computer has a sound output to play a pane into: one opened
// and closed again.
bool soundOutputPresent() {
  const std::unique_ptr<platform::audio::PcmOutput> output = platform::audio::makePcmOutput();
  if (!output || !output->open(8000, 1)) return false;
  output->close();
  return true;
}

// The first pane with a channel whose sound is on.
ZQLiveViewController::Cell soundHeardPane(const zq_live::ZQLiveModel &model) {
  for (const auto &cell : model.getLiveCellList())
    if (cell->cellStatus.load() == 1 && cell->isPlayAudio.load()) return cell;
  return nullptr;
}

}  // namespace

void ZQLiveViewController::onSoundButtonClickWithButton(QPushButton *) {
  APP_LOG_INFO("Live=> sound button");
  ZQUmengAnalysisTool::uploadEventWithAttribute(platform::Value(), "um_jqview_live_speaker");
  if (!liveModel) return;
  const Cell selected = liveModel->getSelectLiveCell();
  if (soundButton->isChecked() && (!selected || selected->cellStatus.load() == 0)) {
    if (const Cell heard = soundHeardPane(*liveModel)) {
      heard->isPlayAudio = false;
      liveModel->stopAudio();
      updateBarStatus();
      return;
    }
  }
  if (!(selected && selected->isPlayAudio.load()) && !checkLiveSelectCell()) return;
  if (zq_live::ZQVoiceIntercomManager::sharedInstance().hasOpenVoiceIntercome()) {
    if (ZQPublicUtil::storage().readVoiceIntercomToSoundFlag())
      dismissConflict();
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
      updateBarStatus();
      return;
    }
    for (const auto &cell : liveModel->getLiveCellList()) {
      if (cell->cellStatus.load() != 1 || !cell->isPlayAudio.load()) continue;
      cell->isPlayAudio = false;
      updateVoiceIntercomIconWithCellBean(cell);
      liveModel->stopAudio();
    }
    selected->isPlayAudio = true;
    liveModel->startAudio();
    QMTKToast::showWithText(soundText("开始扬声器"));
  }
  updateBarStatus();
}

// Whichever answer is given, a ticked box stores the don't-ask flag.
void ZQLiveViewController::askEndTalkForSpeaker_() {
  ZQAlertView *question = ZQAlertView::initWithNib();
  voiceIntercomAlertView = question;
  question->alertFlag = 1;
  QPointer<ZQLiveViewController> self(this);
  question->showAlertViewWithContentStr(
      QString::fromStdString(soundText("开启扬声器将关闭语音对讲。是否关闭语音对讲？")), [self] {
        if (self) self->dismissConflict();
      });
  question->showAlertView();
}

void ZQLiveViewController::closeSoundApplicationWillEnterForeground() {
  if (!liveModel) return;
  const Cell heard = soundHeardPane(*liveModel);
  if (!heard) return;
  heard->isPlayAudio = false;
  updateVoiceIntercomIconWithCellBean(heard);
  liveModel->stopAudio();
  updateBarStatus();
}

void ZQLiveViewController::closeSoundApplicationCallPhone() {
  onMainQueue_([this] {
    if (!liveModel) return;
    const Cell heard = soundHeardPane(*liveModel);
    if (!heard) return;
    soundLiveCell = heard;
    heard->isPlayAudio = false;
    updateVoiceIntercomIconWithCellBean(heard);
    liveModel->stopAudio();
    updateBarStatus();
  });
}

void ZQLiveViewController::openSoundApplicationCallPhone() {
  onMainQueue_([this] {
    if (!soundLiveCell || !liveModel) return;
    soundLiveCell->isPlayAudio = true;
    updateVoiceIntercomIconWithCellBean(soundLiveCell);
    liveModel->startAudioCallPhone();
    updateBarStatus();
    soundLiveCell.reset();
  });
}
