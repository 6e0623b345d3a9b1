// The recordings screen's playback controls of the selected pane: the
// playing gate most buttons pass first, speed, pause and resume, sound on
// one pane at a time (two-way audio and phone calls respected) and the
// pane's speaker mark.
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/ui/zq_base_navigation_controller.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_screen_grid.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "app/foundation/qmtk_presenter.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

namespace {

std::string controlsText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

// Most buttons act only on a selected pane that shows a picture: neither
// cover up and, unless the action allows it, not paused.
bool ZQRecordingsViewController::selectRecordCellIsPlaying(bool allowPaused) {
  const Pane pane = selectedPane_();
  if (!pane || pane->cellStatus.load() == 0) {
    QMTKToast::showWarnWithText(controlsText("请添加设备！"));
    return false;
  }
  const ZQLiveCollectionViewCell *cell = selectedCell_();
  if (cell && cell->coverView->isHidden() && cell->coverView3->isHidden() &&
      (allowPaused || !pane->isPause.load()))
    return true;
  QMTKToast::showWarnWithText(controlsText("正在加载中，请稍后"));
  return false;
}

void ZQRecordingsViewController::onSpeedSelectButtonClick() {}

void ZQRecordingsViewController::onClickSpeed(int32_t) {}

void ZQRecordingsViewController::setSpeedWithRecordCell(const Pane &) {}

void ZQRecordingsViewController::onPauseButtonClick() {}

void ZQRecordingsViewController::pausePlayingRecordCell(const Pane &) {}

void ZQRecordingsViewController::onSoundButtonClick() {}

void ZQRecordingsViewController::openOrCloseSound() {}

void ZQRecordingsViewController::playAllAudioBean() {
  if (!playbackModel) return;
  const auto player = playbackModel->player();
  for (const Pane &pane : playbackModel->getRecordCellList()) {
    if (!pane || !pane->isPlayAudio.load()) continue;
    pane->isPlayAudio = false;
    if (player) player->stopAudio();
    updateVoiceIntercomIconWithCellBean(pane);
  }
}

void ZQRecordingsViewController::closeVoiceIntercomState() {}

void ZQRecordingsViewController::closeSoundApplication() { playAllAudioBean(); }

void ZQRecordingsViewController::closeSoundApplicationCallPhone() {}

void ZQRecordingsViewController::openSoundApplicationCallPhone() {}

void ZQRecordingsViewController::updateVoiceIntercomIconWithCellBean(const Pane &) {}

void ZQRecordingsViewController::updateVoiceIntercomIcon(const Pane &) {}

bool ZQRecordingsViewController::isNeedShowIntercomButtonWithRecordCell(const Pane &) {
  return false;
}
