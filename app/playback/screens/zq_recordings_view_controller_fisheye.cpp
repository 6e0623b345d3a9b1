// Fisheye mode: the fisheye buttons on every tick, entering and leaving,
// the bars in the mode, the panel with its touch-catching mark view, and the
// panel's questions to the screen.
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

void ZQRecordingsViewController::updateFishEyeButtonStatusWithRecordCell(
    const Pane &, ZQLiveCollectionViewCell *) {}
void ZQRecordingsViewController::onEnterFishEyeModelButtonClick(QPushButton *) {}
void ZQRecordingsViewController::onExitFishEyeModeButtonClick(QPushButton *) {}
void ZQRecordingsViewController::setFishEyeModelWithIsFishEyeModel(bool) {}
void ZQRecordingsViewController::setFishEyeMiddleBottomFrameWithIsPortrait(bool) {}
zq_live::ZQFishEyeView *ZQRecordingsViewController::fishEyeView() { return fishEyeView_; }
QWidget *ZQRecordingsViewController::fisheyeMarkView() { return fisheyeMarkView_; }
QPushButton *ZQRecordingsViewController::fishEyeButton() { return fishEyeButton_; }
void ZQRecordingsViewController::showFishEyeView() {}
void ZQRecordingsViewController::hideFishEyeView() {}
void ZQRecordingsViewController::hidePortraitFishEyeView() {}
void ZQRecordingsViewController::hideFishEyeViewWithTouch(QPointF) {}
bool ZQRecordingsViewController::selectBtnOnClicked(QPushButton *) { return false; }
void ZQRecordingsViewController::startPanGestureMove(QPointF) {}
void ZQRecordingsViewController::didPanGestureMoveOffset(QPointF) {}
void ZQRecordingsViewController::endPanGestureMove(QPointF) {}
