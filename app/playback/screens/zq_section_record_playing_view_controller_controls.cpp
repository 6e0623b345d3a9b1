// The segment playing screen's controls' host: the device command queue,
// the open slider a tap closes, the pane's stream error, player and cell
// (return, pause, live and the bar states are the controls panel's, the
// graduation pick the zoom's; the speed, the sound and the date search are
// panels of their own).
//
// Device commands run on the global queue (they block until the device
// answers) and come back to the main queue for their view step. What each
// tap does for the pane's state is decided without widgets
// (zq_section_playing_controls.h).
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/files/zq_shutter_sound.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_view.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_live_jump.h"
#include "app/playback/screens/zq_record_talk_to_sound.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_controls.h"
#include "app/playback/zq_section_playing_controls.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

namespace {

using Screen = ZQSectionRecordPlayingViewController;

}  // namespace

// ---------------------------------------------------------------- shared

void Screen::controlsCommand_(std::function<void()> command, std::function<void()> then) {
  platform::DispatchQueue::global()->async(
      [life = lifeWeak_, command = std::move(command), then = std::move(then)] {
        command();
        if (!then) return;
        platform::mainQueue()->async([life, then] {
          if (life.lock()) then();
        });
      });
}

bool Screen::controlsSliderCloses_() {
  if (!zoom_->sliderButton()->isChecked()) return false;
  zoom_->onSliderButtonClick(nullptr);
  return true;
}

int32_t Screen::controlsStreamError_() const {
  const Channel channel = recordCellBean ? recordCellBean->channelInfo : nullptr;
  return channel ? channel->previewInfoBean()->lastRecordErrorCode() : 0;
}

std::shared_ptr<zq_playback::ZQRecordPlayer> Screen::controlsPlayer_() const {
  return recordModel ? recordModel->player() : nullptr;
}

ZQLiveCollectionViewCell *Screen::controlsCell_() const {
  return views_->collectionView ? views_->collectionView->cellForItem(0) : nullptr;
}

// ---------------------------------------------------------------- recording

void Screen::controlsEndRecording_() { pictures_->endRecording(); }
