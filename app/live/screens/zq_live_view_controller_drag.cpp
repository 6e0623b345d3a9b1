// Lifting a pane by a long press, dragging it over another pane of the page
// to exchange the two or onto the dustbin bar to remove it, and dropping it.
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QResizeEvent>
#include <QVariantAnimation>
#include <cmath>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_pane_drag_look.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_live_view_pictures.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_screen_grid.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

namespace {

// Carries a pane through the stages of a drag: begin, move, then drop or cancel. The begin records
// the pane, its centre and its unscaled size, and each move shifts that centre and notes the pane
// under it. The end only queues the drop, which then removes the pane, puts it back or exchanges
// it. `dragCell_` marks a drag in progress: without it moves and the drop do nothing to the panes.
// The begin makes the screen transparent to the mouse and stops the side menu's pan; both the end
// and the cancel undo this first.
constexpr int kDragLiftMs = 200;
constexpr double kDragLiftGrowth = 0.05;  // to 1.05 times its size
constexpr double kDragLiftFade = 0.2;     // to alpha 0.8
constexpr int kDustbinSide = 36;

// The dustbin bar keeps its picture centred in whatever frame the layout
// gives it.
class ZQDustbinBar : public QWidget {
 public:
  explicit ZQDustbinBar(QWidget *parent) : QWidget(parent) {
    setObjectName("deleteView");
    // A QWidget subclass paints a style sheet background only with this attribute; the object name
    // above is what the "#deleteView" selector matches.
    setAttribute(Qt::WA_StyledBackground);
  }
  QLabel *picture = nullptr;

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    // The picture is null until `creatDeleteView` has made the label. In a bar of 390 by 44 it
    // lands at (177, 4).
    if (picture)
      picture->setGeometry((width() - kDustbinSide) / 2, (height() - kDustbinSide) / 2,
                           kDustbinSide, kDustbinSide);
  }
};

void dragDustbinLook(QWidget *bar, QLabel *picture, const char *colour, const char *image) {
  if (!bar || !picture) return;
  bar->setStyleSheet(QString("#deleteView { background: %1; }").arg(colour));
  // The style sheet is awkward to read back, so the colour, and below the image name, are kept as
  // properties too; the tests compare those.
  bar->setProperty("backgroundColor", QString(colour));
  const QSize size(kDustbinSide, kDustbinSide);
  QPixmap pixmap = zqkit::imageNamed(image, size);
  if (pixmap.isNull()) pixmap = zqLiveViewPicture(image, size);
  picture->setPixmap(pixmap);
  picture->setProperty("image", QString(image));
}

}  // namespace

// Asked at the begin, at moves and at the end, but not by a cancel, so a cancel puts the pane back
// even if full screen has come on meanwhile.
bool ZQLiveViewController::dragIgnored_() const {
  return gIsFullScreen || (imageSettingPanel_ && imageSettingPanel_->imageSettingShown());
}

void ZQLiveViewController::creatDeleteView() {
  if (deleteView) return;
  auto *bar = new ZQDustbinBar(this);
  deleteView = bar;
  deleteImageView = new QLabel(bar);
  deleteImageView->setObjectName("deleteImageView");
  deleteImageView->setScaledContents(true);
  // Set before the geometry, so that a resize of the bar finds the picture and centres it.
  bar->picture = deleteImageView;
  // Over the head bar, below its status strip, until the layout places it.
  const QRect head = headView ? headView->geometry() : QRect(0, 0, width(), 64);
  const auto pixels = platform::ui::ScreenMetrics::modePixelSize();
  const int status =
      gIsLandScreen
          ? 0
          : (pixels && zqIsNotchedScreenPixelSize(pixels->width(), pixels->height()) ? 44 : 20);
  // The strip is added to the top and taken off the height, which keeps the bottom edge on that of
  // the head bar. Without a head view, 390 wide in portrait and not notched, the bar is (0, 20,
  // 390, 44). The maximum stops a head lower than the strip from giving a negative height.
  bar->setGeometry(head.x(), head.y() + status, head.width(), std::max(0, head.height() - status));
  dushbinCloseView();
  bar->hide();
}

void ZQLiveViewController::dushbinOpenView() {
  dragDustbinLook(deleteView, deleteImageView, "#EF2538", "delete_camera_3.png");
}

void ZQLiveViewController::dushbinCloseView() {
  dragDustbinLook(deleteView, deleteImageView, "#1C67B3", "delete_camera_1.png");
}

// Gives the item whose pane holds the point, or -1. The lifted pane is passed as `cell` and
// skipped, since its own centre would otherwise match it. Right and bottom edges are exclusive, so
// a point on the edge two panes share belongs to one of them only.
int64_t ZQLiveViewController::indexOfPoint(QPointF point, ZQLiveCollectionViewCell *cell) const {
  if (!collectionView) return -1;
  const int64_t count = numberOfItems();
  for (int64_t item = 0; item < count; ++item) {
    const ZQLiveCollectionViewCell *shown = collectionView->cellForItem(item);
    if (!shown || shown == cell) continue;
    const QRect f = shown->geometry();
    if (point.x() >= f.x() && point.x() < f.x() + f.width() && point.y() >= f.y() &&
        point.y() < f.y() + f.height())
      return item;
  }
  return -1;
}

void ZQLiveViewController::liftLook_(ZQLiveCollectionViewCell *cell, double progress) {
  // An animation step that comes after the drop finds another `dragCell_` or none and changes
  // nothing. Progress 0.5 gives scale 1.025 and alpha 0.9.
  if (!cell || cell != dragCell_) return;
  dragScale_ = 1 + kDragLiftGrowth * progress;
  zq_pane_drag::place(cell, dragCentre_, dragBaseSize_, dragScale_);
  zq_pane_drag::fade(cell, 1 - kDragLiftFade * progress);
}

void ZQLiveViewController::putLiftedCellBack_(ZQLiveCollectionViewCell *cell) {
  if (!cell) return;
  // The animation stops first; a later step would fade and grow the pane again after it was put
  // back.
  zq_pane_drag::stopLift(cell, "liftAnimation");
  zq_pane_drag::fade(cell, 1);
  zq_pane_drag::place(cell, originPoint, dragBaseSize_, 1);
  if (collectionView) collectionView->setCellFloating(cell, false);
}

void ZQLiveViewController::holdMenuPan_(bool held) {
  if (held) {
    platform::ui::SideMenuContainer *menu = platform::ui::SideMenuContainer::of(this);
    // A second hold must not get past here: it would store the pan as off, the state the first
    // hold set, and the release would then leave it off.
    if (!menu || dragMenu_) return;
    dragMenu_ = menu;
    dragMenuPanWasOn_ = menu->panGestureEnabled();
    menu->setPanGestureEnabled(false);
    return;
  }
  if (auto *menu = static_cast<platform::ui::SideMenuContainer *>(dragMenu_.data()))
    menu->setPanGestureEnabled(dragMenuPanWasOn_);
  dragMenu_ = nullptr;
}

void ZQLiveViewController::willDragCellWithGestureRecognizer(QPointF position) {
  if (dragIgnored_() || !liveModel || !collectionView) return;
  ZQLiveCollectionViewCell *cell = touchedCell_;
  if (!cell || collectionView->itemForCell(cell) < 0) return;
  if (!deleteView) creatDeleteView();
  // Nothing else of the screen, nor the side menu, takes the mouse until
  // the drop.
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  holdMenuPan_(true);
  deleteView->show();
  deleteView->raise();
  liveModel->selectLiveCellWithIndex(cell->index());
  const Cell selected = liveModel->getSelectLiveCell();
  if (selected && selected->cellStatus.load() == 0) deleteView->hide();

  const auto cells = liveModel->getLiveCellList();
  // Still the pane selected before this drag; the last line of the method overwrites it. The old
  // pane is deselected before the lifted one is selected, so when both are the same pane it ends
  // up selected.
  const int64_t old = liveModel->oldIndexPath.load();
  if (ZQLiveCollectionViewCell *oldCell = collectionView->cellForItem(old)) {
    oldCell->setSelected(false);
    oldCell->isSelected = false;
    setPaneBackground_(oldCell, "#353739");
    if (old >= 0 && old < static_cast<int64_t>(cells.size()) && cells[old]->channelInfo)
      oldCell->infoLabel->setText(
          QString::fromStdString(cells[old]->channelInfo->channelDetailInfo()->channelName()));
  }
  cell->setSelected(true);
  cell->isSelected = true;
  setPaneBackground_(cell, "#282b2f");
  collectionView->bringCellToFront(cell);
  collectionView->setCellFloating(cell, true);

  startPoint = position;
  // Centre and size are taken before the lift starts, so they are those at scale 1. `startPoint`
  // is likewise a point in the unscaled pane.
  originPoint = QRectF(cell->geometry()).center();
  oldLocalCellIndex = -1;
  dragCell_ = cell;
  dragCentre_ = originPoint;
  dragBaseSize_ = cell->size();
  dragScale_ = 1;
  zq_pane_drag::startLift(cell, "liftAnimation", kDragLiftMs, this,
                          [this, cell](double progress) { liftLook_(cell, progress); });
  liveModel->oldIndexPath.store(cell->indexPath().row);
}

void ZQLiveViewController::startDragCellWithGestureRecognizer(QPointF position) {
  if (dragIgnored_() || !dragCell_ || !collectionView) return;
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  ZQLiveCollectionViewCell *cell = dragCell_;
  // The finger's point in the pane's own, unscaled coordinates.
  const QPointF half(cell->width() / 2.0, cell->height() / 2.0);
  const QPointF baseHalf(dragBaseSize_.width() / 2.0, dragBaseSize_.height() / 2.0);
  // Measured from the centre, the offset is divided by the scale and moved back to the unscaled
  // pane. With a width of 200 grown to 210 and a press at 100, a finger now at 126 gives (126 -
  // 105) / 1.05 + 100 = 120, so the pane moves 20. As the position is relative to the moving pane,
  // `startPoint` stays fixed, and the next move makes up the remaining 1.
  const QPointF local = (position - half) / dragScale_ + baseHalf;
  dragCentre_ += local - startPoint;
  zq_pane_drag::place(cell, dragCentre_, dragBaseSize_, dragScale_);

  // The pane's centre chooses the target, not the finger, and the drop uses the same centre.
  const int64_t target = indexOfPoint(dragCentre_, cell);
  ZQLiveCollectionViewCell *targetCell =
      target >= 0 ? collectionView->cellForItem(target) : nullptr;
  const QRect frame = cell->geometry();
  // The frame is the grown one: at a height of 164 a top of -40 is still outside the zone and -41
  // is inside.
  if (zq_live::zqInRemovalZone(frame.top(), frame.height())) {
    dushbinOpenView();
    if (targetCell) targetCell->setSelected(false);
  } else {
    dushbinCloseView();
    if (targetCell) targetCell->setSelected(true);
  }
  // The backgrounds below change only when the centre enters another pane or leaves one; -1 stands
  // for none.
  if (target == oldLocalCellIndex) return;
  if (oldLocalCellIndex >= 0)
    if (ZQLiveCollectionViewCell *previous = collectionView->cellForItem(oldLocalCellIndex)) {
      previous->setSelected(false);
      setPaneBackground_(previous, "#353739");
    }
  if (targetCell) {
    targetCell->setSelected(true);
    setPaneBackground_(targetCell, "#282b2f");
  }
  oldLocalCellIndex = target;
}

void ZQLiveViewController::didDragCellWithGestureRecognizer(QPointF) {
  // Mouse and menu are given back before the checks, so an early return can't leave the screen
  // deaf to input.
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  holdMenuPan_(false);
  if (dragIgnored_() || !liveModel) return;
  // The drop runs once the gesture has ended; the panes are saved before it,
  // so the saved group holds the panes as they were.
  QPointer<ZQLiveViewController> self(this);
  QPointer<ZQLiveCollectionViewCell> cell(dragCell_);
  platform::mainQueue()->async([self, cell] {
    if (self) self->dropDraggedCell_(cell);
  });
  liveModel->favorites().favoritesCurrentCellList();
  if (fullScreenButton && !fullScreenButton->isHidden()) fullScreenButton->hide();
}

void ZQLiveViewController::dropDraggedCell_(ZQLiveCollectionViewCell *cell) {
  if (deleteView) {
    deleteView->hide();
    dushbinCloseView();
  }
  if (!cell || cell != dragCell_ || !liveModel || !collectionView) return;
  // Cleared once the drop is certain, so later moves and lift steps leave the pane alone. The
  // removal test comes before the search for a target and so wins over an exchange.
  dragCell_ = nullptr;
  const QRect frame = cell->geometry();
  const QPointF centre = dragCentre_;
  const int64_t index = cell->index();
  zq_pane_drag::stopLift(cell, "liftAnimation");
  zq_pane_drag::fade(cell, 1);
  if (zq_live::zqInRemovalZone(frame.top(), frame.height())) {
    liveModel->deleteVideoCellWithIndex(index);
    const Cell selected = liveModel->getSelectLiveCell();
    if (!selected || selected->cellStatus.load() == 0) {
      if (collectionButton) collectionButton->setChecked(false);
      ZQPublicUtil::storage().writeLiveFavorites(nullptr);
      remindPanel().hideRemindView();
    }
    updateStreamAndBottomBarStatus();
    updateRemberButtonStatus();
    collectionView->reloadItems({index});
    return;
  }
  const int64_t target = indexOfPoint(centre, cell);
  if (target < 0) {
    putLiftedCellBack_(cell);
    updateBarStatus();
    return;
  }
  ZQLiveCollectionViewCell *targetCell = collectionView->cellForItem(target);
  const int64_t other = targetCell ? targetCell->index() : target;
  // Only the places change: each pane keeps its stream.
  liveModel->exchangeLiveCellAtIndex(index, other);
  collectionView->reloadItems({index, other});
  // The selection follows the lifted pane to its new place, where the next begin will look for the
  // pane to deselect.
  liveModel->oldIndexPath.store(other);
  if (collectionButton) collectionButton->setChecked(false);
  ZQPublicUtil::storage().writeLiveFavorites(nullptr);
  updateBarStatus();
}

void ZQLiveViewController::cancelledDragCellWithGestureRecognizer(QPointF) {
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  holdMenuPan_(false);
  if (deleteView) {
    deleteView->hide();
    dushbinCloseView();
  }
  // The lifted pane goes back where it came from.
  if (dragCell_) putLiftedCellBack_(dragCell_);
  dragCell_ = nullptr;
}
