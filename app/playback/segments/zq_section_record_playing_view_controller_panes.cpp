// The segment playing screen's restart after a device was edited (the pane
// readiness and the stop before a device's SDK switch are the hosts', in
// zq_section_playing_hosts.h; the grid and its cell's events are
// zq_section_grid_panel.h's).
// The rules without widgets are zq_section_playing_panes.h's.
#include <QLabel>
#include <QVariant>
#include <mutex>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/files/zq_pane_picture.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/segments/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_fisheye.h"
#include "app/playback/zq_section_playing_panes.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

using zq_live_layout::bottomOf;

namespace {

using Screen = ZQSectionRecordPlayingViewController;

// `then` on the main queue while the screen lives.
void panesThenOnMain(const std::weak_ptr<int> &life, std::function<void()> then) {
  platform::mainQueue()->async([life, then = std::move(then)] {
    if (life.lock()) then();
  });
}

}  // namespace

// ------------------------------------------------------------ device edits

void ZQSectionRecordPlayingViewController::onDeviceStartPlaybackNotification(
    const platform::Notification &n) {
  const std::string deviceId = n.userInfo.value("DeviceId").asString();
  if (deviceId.empty()) {
    APP_LOG_INFO("SDK login notification callback=>Empty parameter");
    return;
  }
  if (!ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId)) {
    APP_LOG_INFO("SDK Logon Notification Callback=>Device Not Found");
    return;
  }
  const Pane pane = entries_.recordCellBean;
  const Model model = entries_.recordModel;
  // Another device's edit leaves this pane's stream alone.
  if (!pane || !model || !pane->channelInfo || pane->channelInfo->deviceId() != deviceId) return;
  records_->updateStartAndEndTimeWithCell(pane);
  // The start blocks while the device answers: never on the main thread.
  platform::DispatchQueue::global()->async([life = lifeWeak_, this, model, pane] {
    model->startPlayWithRecordCellBean(pane);
    panesThenOnMain(life, [this] {
      drive_->startTimeLineTimer();
      drive_->updateTimeLineView();
      controls_->updateBarStatus();
    });
  });
}
