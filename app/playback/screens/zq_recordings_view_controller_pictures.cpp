// Snapshot bursts and local recordings of the selected pane, the saved-file
// toast and the remember button (clear the panes, or bring the last visit's
// back).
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
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

void ZQRecordingsViewController::onCameraButtonClick() {}
void ZQRecordingsViewController::onVideoButtonClick() {}
// For now the recording is closed and kept as it is.
void ZQRecordingsViewController::saveRecordingChannelBean(const Pane &pane) {
  if (pane && pane->isRecording) pane->stopRecording();
}
void ZQRecordingsViewController::showToastViewWithIsPicture(bool) {}
void ZQRecordingsViewController::onRememberButtonClick() {}
