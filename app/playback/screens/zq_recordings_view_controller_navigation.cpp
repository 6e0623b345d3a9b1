// The stream and one-screen buttons, and the jumps to live view and to
// segment playback with the return from it.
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

void ZQRecordingsViewController::onStreamButtonClick() {}

void ZQRecordingsViewController::actionStreamButtonWithStreamType(int32_t) {}

void ZQRecordingsViewController::onScreenButtonClick() {}

void ZQRecordingsViewController::onLiveButtonClick() {}

void ZQRecordingsViewController::onSectionRecordButtonClick() {}

void ZQRecordingsViewController::backRecordFromSectionRecord() {}
