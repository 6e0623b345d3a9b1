// A pane's switch of its camera to the newer protocol ("SDK3"), after a
// running two-way audio with it is settled, and a device's playback stopped
// while a device edit switches its protocol.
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

void ZQRecordingsViewController::switchProtocolForIPCSDK2PlaybackWithIndexPath(ZQPaneIndexPath) {}
void ZQRecordingsViewController::showVoiceIntercomConflictAlertViewWithDeviceInfo(const Device &,
                                                                                  ZQPaneIndexPath) {
}
void ZQRecordingsViewController::closeVoiceIntercomAndSaveCurrentProtocolWithDeviceInfo(
    const Device &) {}
void ZQRecordingsViewController::saveProtocolWithControlDevice(const Device &) {}
void ZQRecordingsViewController::switchSDKToStopPlayDevice(const Device &,
                                                           std::function<void()> complete) {
  if (complete) complete();
}
