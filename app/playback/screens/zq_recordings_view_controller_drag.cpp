// Lifting a pane view, exchanging it with another pane and dropping it on
// the delete area.
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <cmath>

#include "app/live/screens/zq_pane_drag_look.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_screen_grid.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"

namespace {

// Moves a pane view with the finger and, on the drop, deletes its pane, exchanges two panes or
// puts the view back. The lift records the view's centre, size and start point, each move adds to
// that centre, and the drop is queued so that it runs after the gesture. dragCell_ marks the drag
// in progress: lift steps and drops for a different view are ignored. Both ways to end a drag give
// the screen its mouse input back first.
constexpr int kRecordLiftMs = 200;
constexpr float kRecordLiftScale = 1.05f;
constexpr double kRecordLiftAlpha = 0.8;

// The 12 skips "background: " and the 7 covers a colour written like "#353739", so both the old
// and the new colour must have that form. Without such an entry the style stays as it is and only
// the property changes.
void recordDragBackground(ZQLiveCollectionViewCell *cell, const char *hex) {
  QString style = cell->containView->styleSheet();
  const int at = style.indexOf("background: ");
  if (at >= 0) style.replace(at + 12, 7, hex);
  cell->containView->setStyleSheet(style);
  cell->containView->setProperty("backgroundColor", QString(hex));
}

}  // namespace

// The lifted view is passed over, because it lies under the finger and would always match itself.
// Answers the first item that contains the point, or -1 for a gap or when there is no grid.
int64_t ZQRecordingsViewController::indexOfPoint(QPointF point,
                                                 ZQLiveCollectionViewCell *cell) const {
  if (!collectionView_) return -1;
  const int64_t count = numberOfItemsInSection();
  for (int64_t item = 0; item < count; ++item) {
    const ZQLiveCollectionViewCell *shown = collectionView_->cellForItem(item);
    if (!shown || shown == cell) continue;
    if (QRectF(shown->geometry()).contains(point)) return item;
  }
  return -1;
}

void ZQRecordingsViewController::liftLook_(ZQLiveCollectionViewCell *cell, double progress) {
  // An animation step may arrive when its view is no longer the one being dragged; without this
  // test it would enlarge a view already put down.
  if (!cell || cell != dragCell_) return;
  // At progress 0.5 the scale is 1 + 0.05 × 0.5 = 1.025 and the alpha 1 - 0.2 × 0.5 = 0.9; at 1
  // they reach 1.05 and 0.8.
  dragScale_ = 1 + (static_cast<double>(kRecordLiftScale) - 1) * progress;
  zq_pane_drag::place(cell, dragCentre_, dragBaseSize_, dragScale_);
  zq_pane_drag::fade(cell, 1 - (1 - kRecordLiftAlpha) * progress);
}

void ZQRecordingsViewController::putLiftedCellBack_(ZQLiveCollectionViewCell *cell) {
  if (!cell) return;
  // The animation stops first, or its next step would undo the alpha and place set below.
  // originPoint is the centre the view had when it was lifted.
  zq_pane_drag::stopLift(cell, "recordLift");
  zq_pane_drag::fade(cell, 1);
  zq_pane_drag::place(cell, originPoint, dragBaseSize_, 1);
  if (collectionView_) collectionView_->setCellFloating(cell, false);
}

void ZQRecordingsViewController::willDragCellWithGestureRecognizer(QPointF position) {
  if (gIsFullScreen || !playbackModel || !collectionView_) return;
  ZQLiveCollectionViewCell *cell = touchedCell_;
  // The touched view may have left the grid since the press; it then has no item and cannot be
  // dragged.
  if (!cell || collectionView_->itemForCell(cell) < 0) return;
  // Nothing else of the screen takes the mouse until the drop.
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  if (gIsLandScreen && headView_ && !headView_->isHidden()) hideLandView();
  deleteView()->show();
  deleteView()->raise();
  // The selection moves to the lifted pane before it is read, so the status test below concerns
  // this pane. With status 0 the delete area, shown just above, is hidden again.
  didSelectedCellWithIndexPath(cell->indexPath());
  playbackModel->selectRecordCellWithIndex(cell->index());
  const Pane selected = playbackModel->getSelectRecordCell();
  if (selected && selected->cellStatus.load() == 0) deleteView()->hide();

  collectionView_->bringCellToFront(cell);
  collectionView_->setCellFloating(cell, true);
  // In the view's own coordinates, unlike originPoint, which is in those of the view's parent. The
  // moves subtract it to find how far the view lags behind the finger.
  startPoint = position;
  originPoint = QRectF(cell->geometry()).center();
  // -1 stands for no pane under the drag, the same value indexOfPoint() gives.
  oldLocalCellIndex = -1;
  dragCell_ = cell;
  dragCentre_ = originPoint;
  dragBaseSize_ = cell->size();
  dragScale_ = 1;
  zq_pane_drag::startLift(cell, "recordLift", kRecordLiftMs, this,
                          [this, cell](double progress) { liftLook_(cell, progress); });
  playbackModel->setOldRecordIndexPath(cell->indexPath().row);
}

void ZQRecordingsViewController::startDragCellWithGestureRecognizer(QPointF position) {
  if (gIsFullScreen || !dragCell_ || !collectionView_) return;
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  ZQLiveCollectionViewCell *cell = dragCell_;
  // The finger's point in the view's own, unscaled coordinates: the view
  // follows it.
  const QPointF half(cell->width() / 2.0, cell->height() / 2.0);
  const QPointF baseHalf(dragBaseSize_.width() / 2.0, dragBaseSize_.height() / 2.0);
  // Example: a 400 wide view shown 420 wide at scale 1.05, with the finger at x = 231, gives (231
  // - 210) / 1.05 + 200 = 220. If it was picked up at 200, the centre moves 20 to the right. The
  // position is relative to the view, which moves too, so each step adds only what is still
  // missing.
  const QPointF local = (position - half) / dragScale_ + baseHalf;
  dragCentre_ += local - startPoint;
  zq_pane_drag::place(cell, dragCentre_, dragBaseSize_, dragScale_);

  const int64_t target = indexOfPoint(dragCentre_, cell);
  const QRect frame = cell->geometry();
  // The zone is judged by the view's top edge and height, not by the finger. Inside it a pane
  // below loses its selected look, as the drop will delete and not exchange.
  if (zq_live::zqInRemovalZone(frame.top(), frame.height())) {
    deleteView()->dushbinOpenView();
    if (ZQLiveCollectionViewCell *under =
            target >= 0 ? collectionView_->cellForItem(target) : nullptr) {
      under->isSelected = false;
      under->setSelected(false);
    }
  } else {
    deleteView()->dushbinCloseView();
  }
  // While the view stays over the same pane there is no look to restore, so the work below runs
  // only when the target changes.
  if (target == oldLocalCellIndex) return;
  if (oldLocalCellIndex >= 0)
    if (ZQLiveCollectionViewCell *previous = collectionView_->cellForItem(oldLocalCellIndex)) {
      previous->isSelected = false;
      previous->setSelected(false);
      recordDragBackground(previous, "#353739");
    }
  oldLocalCellIndex = target;
}

void ZQRecordingsViewController::didDragCellWithGestureRecognizer(QPointF) {
  // Comes before any return, as in the cancel; otherwise the screen would stay deaf to the mouse.
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  if (gIsFullScreen || !playbackModel) return;
  if (headView_ && !headView_->fullScreenButton()->isHidden())
    headView_->fullScreenButton()->hide();
  // The drop runs once the gesture has ended.
  QPointer<ZQRecordingsViewController> self(this);
  // Guarded pointers, since the screen or the view may be deleted before the queued drop runs. The
  // drop also compares this view with dragCell_, so a new drag begun meanwhile is left alone.
  QPointer<ZQLiveCollectionViewCell> cell(dragCell_);
  platform::mainQueue()->async([self, cell] {
    if (self) self->dropDraggedCell_(cell);
  });
}

void ZQRecordingsViewController::dropDraggedCell_(ZQLiveCollectionViewCell *cell) {
  deleteView()->hide();
  deleteView()->dushbinCloseView();
  if (!cell || cell != dragCell_ || !playbackModel || !collectionView_) return;
  // Cleared at once, so a late lift step finds no drag. Frame and index are read before the view
  // or the model changes, since they decide where the drop landed.
  dragCell_ = nullptr;
  const QRect frame = cell->geometry();
  const int64_t index = cell->index();
  zq_pane_drag::stopLift(cell, "recordLift");
  zq_pane_drag::fade(cell, 1);

  if (zq_live::zqInRemovalZone(frame.top(), frame.height())) {
    // The index is selected again after the deletion, so the time line, buttons and date below
    // show the emptied place and not the recording that was there.
    playbackModel->deleteVideoCellWithIndex(index);
    playbackModel->selectRecordCellWithIndex(index);
    updateTimeLineViewWithIsNeedClearOldList(true);
    collectionView_->reloadItems({index});
    updateButtons();
    if (gRecordButton) gRecordButton->setEnableForButtonWithEnable(nullptr);
    setChoseDateView();
    return;
  }
  const int64_t target = indexOfPoint(QRectF(frame).center(), cell);
  ZQLiveCollectionViewCell *targetCell =
      target >= 0 ? collectionView_->cellForItem(target) : nullptr;
  // A gap between panes, or the lifted view's own place, is no target; the model stays unchanged
  // and the view returns to its start.
  if (!targetCell) {
    putLiftedCellBack_(cell);
    return;
  }
  // Only the places change: each pane keeps its stream and its state.
  const int64_t other = targetCell->index();
  playbackModel->exchangeLiveCellAtIndex(index, other);
  // Both places are redrawn after the model's exchange. With panes 0 and 2, item 0 then shows what
  // was in 2 and the other way round.
  collectionView_->reloadItems({index, other});
  playbackModel->setOldRecordIndexPath(targetCell->indexPath().row);
}

void ZQRecordingsViewController::cancelledDragCellWithGestureRecognizer(QPointF) {
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  deleteView()->hide();
  deleteView()->dushbinCloseView();
  // A cancelled drag puts the view back where it was, at its size and
  // alpha, as a drop on no pane does.
  if (dragCell_) putLiftedCellBack_(dragCell_);
  dragCell_ = nullptr;
}
