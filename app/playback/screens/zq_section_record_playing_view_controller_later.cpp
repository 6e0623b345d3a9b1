// The segment playing screen's render tick with the pane's fisheye buttons,
// and the tap that puts the speed panel away.
#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>

#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/live/screens/zq_live_panel_tap.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_record_pane_render.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_recordings_screen_fisheye.h"

// The pane's newest picture through the shared routine: never waiting for
// the pane's lock, never drawing a size the buffer cannot hold.
void ZQSectionRecordPlayingViewController::updateRecordPlayer() {
  // Without a pane or a grid view the tick does nothing. The grid holds one pane, so the cell
  // asked for is at index 0.
  if (!recordCellBean || !views_->collectionView) return;
  ZQLiveCollectionViewCell *view = views_->collectionView->cellForItem(0);
  zq_playback_screens::RecordPaneTick tick;
  tick.panesPerPage = 1;
  tick.landscape = gIsLandScreen.load();
  tick.fullScreen = gIsFullScreen.load();
  tick.fishEyeMode = gIsFishEyeModel.load();
  tick.headFullScreenButton = fullScreen_->fullScreenButtonIfMade();
  // An empty buffer goes out as a null pointer with a size of 0, so the two fields agree about
  // there being no room to draw in.
  tick.displayData = displayData.empty() ? nullptr : displayData.data();
  tick.displayBytes = displayData.size();
  tick.errorLabel = [this](ZQLiveCollectionViewCell *cell, const Pane &pane) {
    errorLabel(cell, pane);
  };
  tick.updateFishEyeButton = [this](const Pane &pane, ZQLiveCollectionViewCell *cell) {
    fishEye_->updateFishEyeButtonStatusWithRecordCell(pane, cell);
  };
  tick.pictureReached = [] {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kImageNotification);
  };
  zq_playback_screens::renderRecordPane(recordCellBean, view, tick);
  updatePlayerViewWithRecord(recordCellBean, view);
}

void ZQSectionRecordPlayingViewController::updatePlayerViewWithRecord(
    const Pane &pane, ZQLiveCollectionViewCell *cellView) {
  // The cell is not checked here, just the pane. The shared routine gets it as it came from
  // cellForItem.
  if (!pane) return;
  zq_playback_screens::updatePlayerViewWithRecord(pane, cellView, gIsFullScreen.load());
  // The lock is tried once. If another thread holds it, isCorridorModel keeps its last value until
  // a later tick gets through, and the main thread is not held up. Sizes of 0 are skipped as well.
  // A picture 1080 wide and 1920 high sets the flag, 1920 by 1080 clears it, and so does a square
  // one.
  std::unique_lock<std::mutex> lock(pane->lock, std::try_to_lock);
  if (lock.owns_lock() && pane->picWith > 0 && pane->picHeight > 0)
    isCorridorModel = pane->picWith < pane->picHeight;
}

// ------------------------------------------------------ the picker's hooks

void ZQSectionRecordPlayingViewController::addChannelInfoList(const Channels &) {}
void ZQSectionRecordPlayingViewController::addFavoritesBean(
    const std::shared_ptr<ZQFavoritesBean> &) {}
void ZQSectionRecordPlayingViewController::bindChannelInfo(const Channel &, int64_t) {}

void ZQSectionRecordPlayingViewController::mousePressEvent(QMouseEvent *event) {
  // The fisheye panel gets the point first, in this widget's own coordinates, and the base class
  // then handles the same press whatever the panel did with it.
  fishEye_->hideFishEyeViewWithTouch(event->position());
  ZQBaseHomeViewController::mousePressEvent(event);
}
