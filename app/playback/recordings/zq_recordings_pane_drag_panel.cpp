/*
 * Lets the user drag a pane of the recordings grid onto another to swap the two, or into the
 * removal zone to take it out. A drag runs in order: the start lifts the touched cell and records
 * its centre and size, each move shifts that centre, and the end queues the drop, which removes,
 * swaps or puts back. A cancel puts the cell back at once. `dragCell_` ties the steps together:
 * while it is null, moves, late animation steps and drops do nothing. The start also makes the
 * screen ignore the mouse, so both the end and the cancel must undo that.
 */
#include "app/playback/recordings/zq_recordings_pane_drag_panel.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <cmath>

#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_pane_drag_look.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_live_screen_grid.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_button.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"

namespace {

// At full lift a cell 200 wide is drawn 210 wide and a fifth transparent.
constexpr int kRecordLiftMs = 200;
constexpr float kRecordLiftScale = 1.05f;
constexpr double kRecordLiftAlpha = 0.8;

// The colour is written twice, into the style sheet that paints it and into a property that can be
// read back; the two must stay the same.
void recordDragBackground(ZQLiveCollectionViewCell *cell, const QString &hex) {
  cell->containView->setStyleSheet(
      ZQKitStyle::withBackground(cell->containView->styleSheet(), hex));
  cell->containView->setProperty("backgroundColor", hex);
}

}  // namespace

ZQRecordingsPaneDragPanel::ZQRecordingsPaneDragPanel(std::unique_ptr<ZQRecordingsPaneDragHost> host,
                                                     zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

ZQRecordingsPaneDragPanel::~ZQRecordingsPaneDragPanel() = default;

void ZQRecordingsPaneDragPanel::wire(ZQRecordingsLineRedraw &line) { line_ = &line; }

void ZQRecordingsPaneDragPanel::wire(ZQRecordingsMadeGrid &grid) { madeGrid_ = &grid; }

void ZQRecordingsPaneDragPanel::wire(ZQRecordingsGridItems &items,
                                     ZQRecordingsLandscapeBars &bars) {
  items_ = &items;
  bars_ = &bars;
}

// Gives the item whose cell holds the point, or -1. The dragged cell is left out, since it lies
// under its own centre and would hide the real target. Edges count as inside, so a point on the
// border shared by items 0 and 1 gives 0.
int64_t ZQRecordingsPaneDragPanel::indexOfPoint(QPointF point,
                                                ZQLiveCollectionViewCell *cell) const {
  ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr;
  if (!grid) return -1;
  const int64_t count = items_ ? items_->numberOfItemsInSection() : 0;
  for (int64_t item = 0; item < count; ++item) {
    const ZQLiveCollectionViewCell *shown = grid->cellForItem(item);
    if (!shown || shown == cell) continue;
    if (QRectF(shown->geometry()).contains(point)) return item;
  }
  return -1;
}

// One step of the lift, with `progress` from 0 to 1: at 0.5 the scale is 1.025 and the alpha 0.9.
// It places the cell around `dragCentre_`, so the cell keeps following the pointer while it grows.
void ZQRecordingsPaneDragPanel::liftLook_(ZQLiveCollectionViewCell *cell, double progress) {
  if (!cell || cell != dragCell_) return;
  dragScale_ = 1 + (static_cast<double>(kRecordLiftScale) - 1) * progress;
  zq_pane_drag::place(cell, dragCentre_, dragBaseSize_, dragScale_);
  zq_pane_drag::fade(cell, 1 - (1 - kRecordLiftAlpha) * progress);
}

// The animation is stopped first, because one more step would scale and fade the cell again after
// it was put back.
void ZQRecordingsPaneDragPanel::putLiftedCellBack_(ZQLiveCollectionViewCell *cell) {
  if (!cell) return;
  zq_pane_drag::stopLift(cell, "recordLift");
  zq_pane_drag::fade(cell, 1);
  zq_pane_drag::place(cell, originPoint, dragBaseSize_, 1);
  if (ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr)
    grid->setCellFloating(cell, false);
}

void ZQRecordingsPaneDragPanel::willDragCellWithGestureRecognizer(QPointF position) {
  const auto model = host_->model();
  ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr;
  if (state_.fullScreen() || !model || !grid) return;
  ZQLiveCollectionViewCell *cell = touchedCell_;
  // The touched cell may have left the grid since the press; a cell without an item is not
  // dragged.
  if (!cell || grid->itemForCell(cell) < 0) return;
  // Nothing else of the screen takes the mouse until the drop.
  host_->screenView()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  ZQHeadView *head = host_->madeHeadView();
  if (state_.landscape() && head && !head->isHidden() && bars_) bars_->hideLandView();
  ZQRecordDeleteView *removal = host_->deleteView();
  removal->show();
  removal->raise();
  if (items_) items_->didSelectedCellWithIndexPath(cell->indexPath());
  model->selectRecordCellWithIndex(cell->index());
  const auto selected = model->getSelectRecordCell();
  // The selected pane is known only after the selection above, so the removal view is shown first
  // and hidden again for a pane of status 0.
  if (selected && selected->cellStatus.load() == 0) removal->hide();

  grid->bringCellToFront(cell);
  grid->setCellFloating(cell, true);
  startPoint = position;
  // The floating-point centre is used because the integer one is rounded: a cell at 0 and 100 wide
  // has its centre at 50, where `QRect::center()` gives 49.
  originPoint = QRectF(cell->geometry()).center();
  oldLocalCellIndex = -1;
  dragCell_ = cell;
  dragCentre_ = originPoint;
  dragBaseSize_ = cell->size();
  dragScale_ = 1;
  // Started after the fields above are set, as each step reads the dragged cell, its centre and
  // its base size.
  zq_pane_drag::startLift(cell, "recordLift", kRecordLiftMs, host_->screenView(),
                          [this, cell](double progress) { liftLook_(cell, progress); });
  model->setOldRecordIndexPath(cell->indexPath().row);
}

void ZQRecordingsPaneDragPanel::startDragCellWithGestureRecognizer(QPointF position) {
  ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr;
  if (state_.fullScreen() || !dragCell_ || !grid) return;
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  ZQLiveCollectionViewCell *cell = dragCell_;
  // The position is relative to the scaled cell, so it is brought back to the base size before it
  // is compared with `startPoint`.
  const QPointF local = zq_pane_drag::unscaled(cell, position, dragBaseSize_, dragScale_);
  // Only the difference is added, as the cell moves along with the pointer. Grabbed at x 40 and
  // now at 46, it goes 6 to the right, which brings the pointer back over 40.
  dragCentre_ += local - startPoint;
  zq_pane_drag::place(cell, dragCentre_, dragBaseSize_, dragScale_);

  // The target is the pane under the dragged cell's centre, not under the pointer.
  const int64_t target = indexOfPoint(dragCentre_, cell);
  const QRect frame = cell->geometry();
  if (zq_live::zqInRemovalZone(frame.top(), frame.height())) {
    host_->deleteView()->dushbinOpenView();
    if (ZQLiveCollectionViewCell *under = target >= 0 ? grid->cellForItem(target) : nullptr) {
      under->isSelected = false;
      under->setSelected(false);
    }
  } else {
    host_->deleteView()->dushbinCloseView();
  }
  // Nothing more to do while the target stays the same; the pane that was left is restored once,
  // when the target changes.
  if (target == oldLocalCellIndex) return;
  if (oldLocalCellIndex >= 0)
    if (ZQLiveCollectionViewCell *previous = grid->cellForItem(oldLocalCellIndex)) {
      previous->isSelected = false;
      previous->setSelected(false);
      recordDragBackground(previous, ZQKitStyle::hex(ZQKitPalette::kPaneFrame));
    }
  oldLocalCellIndex = target;
}

void ZQRecordingsPaneDragPanel::didDragCellWithGestureRecognizer(QPointF) {
  // Comes before the early return, or the screen would stay deaf to the mouse.
  host_->screenView()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  if (state_.fullScreen() || !host_->model()) return;
  ZQHeadView *head = host_->madeHeadView();
  if (head && !head->fullScreenButton()->isHidden()) head->fullScreenButton()->hide();
  // The drop runs once the gesture has ended.
  QPointer<ZQLiveCollectionViewCell> cell(dragCell_);
  host_->later([this, cell] { dropDraggedCell_(cell); });
}

void ZQRecordingsPaneDragPanel::dropDraggedCell_(ZQLiveCollectionViewCell *cell) {
  ZQRecordDeleteView *removal = host_->deleteView();
  // The removal view is put away before the tests, so it does not stay on screen when the drop has
  // no cell to work on.
  removal->hide();
  removal->dushbinCloseView();
  const auto model = host_->model();
  ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr;
  if (!cell || cell != dragCell_ || !model || !grid) return;
  dragCell_ = nullptr;
  // Place and index are read before the lift is undone: they say where the user let go.
  const QRect frame = cell->geometry();
  const int64_t index = cell->index();
  zq_pane_drag::stopLift(cell, "recordLift");
  zq_pane_drag::fade(cell, 1);

  if (zq_live::zqInRemovalZone(frame.top(), frame.height())) {
    model->deleteVideoCellWithIndex(index);
    // The same index is selected again after the removal, so the selection stays on the emptied
    // place and the line is redrawn for it.
    model->selectRecordCellWithIndex(index);
    if (line_) line_->updateTimeLineViewWithIsNeedClearOldList(true);
    grid->reloadItems({index});
    host_->paneRemoved();
    return;
  }
  const int64_t target = indexOfPoint(QRectF(frame).center(), cell);
  ZQLiveCollectionViewCell *targetCell = target >= 0 ? grid->cellForItem(target) : nullptr;
  if (!targetCell) {
    putLiftedCellBack_(cell);
    return;
  }
  // Only the places change: each pane keeps its stream and its state.
  const int64_t other = targetCell->index();
  // Dropping item 0 on item 3 swaps those two and reloads just them, which also lays the dragged
  // cell out in its place again.
  model->exchangeLiveCellAtIndex(index, other);
  grid->reloadItems({index, other});
  model->setOldRecordIndexPath(targetCell->indexPath().row);
}

void ZQRecordingsPaneDragPanel::cancelledDragCellWithGestureRecognizer(QPointF) {
  host_->screenView()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  ZQRecordDeleteView *removal = host_->deleteView();
  removal->hide();
  removal->dushbinCloseView();
  // A cancelled drag puts the view back where it was, at its size and
  // alpha, as a drop on no pane does.
  if (dragCell_) putLiftedCellBack_(dragCell_);
  // Cleared after the cell is put back, so that no later move or animation step touches it.
  dragCell_ = nullptr;
}
