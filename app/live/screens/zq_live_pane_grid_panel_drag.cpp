// Lifting a pane by a long press, dragging it over another pane of the page
// to exchange the two or onto the dustbin bar to remove it, and dropping it.
#include "app/live/screens/zq_live_pane_grid_panel.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QResizeEvent>
#include <QVariantAnimation>
#include <cmath>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_pane_drag_look.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_live_view_pictures.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_screen_grid.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"
#include "platform/ui/view_controller.h"

namespace {

// A lift goes through willDragCellWithGestureRecognizer, which selects the touched pane and notes
// its centre and size, then startDragCellWithGestureRecognizer for the moves, then either
// didDragCellWithGestureRecognizer or cancelledDragCellWithGestureRecognizer. The end of a drag
// only queues dropDraggedCell_, which removes the pane, exchanges it or puts it back; a cancel
// puts it back at once. dragCell_ ties the steps together: moves, lift animation ticks and the
// drop do nothing unless it names the lifted pane. The screen's mouse input and the menu's pan are
// held from the lift and given back by both endings.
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
    // Without this attribute a QWidget subclass with no paintEvent of its own does not paint its
    // style sheet background, and the bar would show no colour.
    setAttribute(Qt::WA_StyledBackground);
  }
  QLabel *picture = nullptr;

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    // Null until creatDeleteView sets it; a resize may come first. In a bar 375 wide the picture
    // starts at (375 - 36) / 2 = 169.
    if (picture)
      picture->setGeometry((width() - kDustbinSide) / 2, (height() - kDustbinSide) / 2,
                           kDustbinSide, kDustbinSide);
  }
};

void dragDustbinLook(QWidget *bar, QLabel *picture, std::uint32_t colour, const char *image) {
  if (!bar || !picture) return;
  // The selector matches the object name set in ZQDustbinBar's constructor, so the colour stays on
  // the bar and does not spread to the label inside it.
  bar->setStyleSheet(QString("#deleteView { background: %1; }").arg(ZQKitStyle::hex(colour)));
  // Those who watch the drag read the colour in capitals.
  bar->setProperty("backgroundColor", ZQKitStyle::hex(colour).toUpper());
  const QSize size(kDustbinSide, kDustbinSide);
  QPixmap pixmap = zqkit::imageNamed(image, size);
  // The kit's picture comes first; the live view's own pictures are the fallback when the kit
  // gives none.
  if (pixmap.isNull()) pixmap = zqLiveViewPicture(image, size);
  picture->setPixmap(pixmap);
  picture->setProperty("image", QString(image));
}

}  // namespace

// Asked again at the lift, at each move and at the end, since full screen or the image settings
// may come up in between.
bool ZQLivePaneGridPanel::dragIgnored_() {
  return state_.fullScreen() || links_.imageSetting->imageSettingShown();
}

void ZQLivePaneGridPanel::placeDeleteView(const QRect &frame) {
  if (!deleteView) return;
  deleteView->setGeometry(frame);
  if (deleteImageView)
    deleteImageView->setGeometry((deleteView->width() - 36) / 2, (deleteView->height() - 36) / 2,
                                 36, 36);
  deleteView->raise();
}

void ZQLivePaneGridPanel::creatDeleteView() {
  if (deleteView) return;
  QWidget *screen = &host_->screen();
  auto *bar = new ZQDustbinBar(screen);
  deleteView = bar;
  deleteImageView = new QLabel(bar);
  deleteImageView->setObjectName("deleteImageView");
  deleteImageView->setScaledContents(true);
  bar->picture = deleteImageView;
  // Over the head bar, below its status strip, until the layout places it.
  QWidget *headView = host_->views().headView;
  // With no head bar yet, a strip 64 high stands in: in portrait without a notch the status strip
  // takes 20, leaving a bar at y 20, 44 high.
  const QRect head = headView ? headView->geometry() : QRect(0, 0, screen->width(), 64);
  const auto pixels = platform::ui::ScreenMetrics::modePixelSize();
  const int status =
      state_.landscape()
          ? 0
          : (pixels && zqIsNotchedScreenPixelSize(pixels->width(), pixels->height()) ? 44 : 20);
  bar->setGeometry(head.x(), head.y() + status, head.width(), std::max(0, head.height() - status));
  // Gives the new bar its shut colour and picture, so it has a look before the first move picks
  // one.
  dushbinCloseView();
  bar->hide();
}

void ZQLivePaneGridPanel::dushbinOpenView() {
  dragDustbinLook(deleteView, deleteImageView, ZQKitPalette::kDustbinOpen, "delete_camera_3.png");
}

void ZQLivePaneGridPanel::dushbinCloseView() {
  dragDustbinLook(deleteView, deleteImageView, ZQKitPalette::kDustbinShut, "delete_camera_1.png");
}

// Gives the item whose pane holds the point, or -1. The dragged pane is left out because its own
// centre lies inside it and it would otherwise find itself.
int64_t ZQLivePaneGridPanel::indexOfPoint(QPointF point, ZQLiveCollectionViewCell *cell) const {
  if (!grid_()) return -1;
  const int64_t count = numberOfItems();
  for (int64_t item = 0; item < count; ++item) {
    const ZQLiveCollectionViewCell *shown = grid_()->cellForItem(item);
    if (!shown || shown == cell) continue;
    const QRect f = shown->geometry();
    // The right and bottom edges are excluded, so a point on the edge two neighbours share belongs
    // to one of them: a pane at x 100, 50 wide, takes 100 up to but not including 150.
    if (point.x() >= f.x() && point.x() < f.x() + f.width() && point.y() >= f.y() &&
        point.y() < f.y() + f.height())
      return item;
  }
  return -1;
}

void ZQLivePaneGridPanel::liftLook_(ZQLiveCollectionViewCell *cell, double progress) {
  // A tick for a pane that is no longer the lifted one must not scale or fade it. Halfway,
  // progress 0.5 gives scale 1.025 and alpha 0.9.
  if (!cell || cell != dragCell_) return;
  dragScale_ = 1 + kDragLiftGrowth * progress;
  zq_pane_drag::place(cell, dragCentre_, dragBaseSize_, dragScale_);
  zq_pane_drag::fade(cell, 1 - kDragLiftFade * progress);
}

void ZQLivePaneGridPanel::putLiftedCellBack_(ZQLiveCollectionViewCell *cell) {
  if (!cell) return;
  // The animation stops first: on a cancel dragCell_ still names this pane, and a later tick would
  // enlarge and fade it again.
  zq_pane_drag::stopLift(cell, "liftAnimation");
  zq_pane_drag::fade(cell, 1);
  zq_pane_drag::place(cell, originPoint, dragBaseSize_, 1);
  if (grid_()) grid_()->setCellFloating(cell, false);
}

void ZQLivePaneGridPanel::holdMenuPan_(bool held) {
  if (held) {
    platform::ui::SideMenuContainer *menu = platform::ui::SideMenuContainer::of(&host_->screen());
    // A second hold would note the pan as already off, and the release would then leave it off for
    // good; the first hold's note is kept.
    if (!menu || dragMenu_) return;
    dragMenu_ = menu;
    dragMenuPanWasOn_ = menu->panGestureEnabled();
    menu->setPanGestureEnabled(false);
    return;
  }
  // dragMenu_ is only ever set to a SideMenuContainer, which makes the cast valid, and it turns
  // null by itself if the menu is destroyed during the drag.
  if (auto *menu = static_cast<platform::ui::SideMenuContainer *>(dragMenu_.data()))
    menu->setPanGestureEnabled(dragMenuPanWasOn_);
  dragMenu_ = nullptr;
}

void ZQLivePaneGridPanel::willDragCellWithGestureRecognizer(QPointF position) {
  if (dragIgnored_() || !model_() || !grid_()) return;
  ZQLiveCollectionViewCell *cell = touchedCell_;
  // The pane touched last may no longer be one of the grid's items.
  if (!cell || grid_()->itemForCell(cell) < 0) return;
  if (!deleteView) creatDeleteView();
  // Nothing else of the screen, nor the side menu, takes the mouse until
  // the drop.
  host_->screen().setAttribute(Qt::WA_TransparentForMouseEvents, true);
  holdMenuPan_(true);
  deleteView->show();
  deleteView->raise();
  model_()->selectLiveCellWithIndex(cell->index());
  const Cell selected = model_()->getSelectLiveCell();
  // An empty pane has nothing to remove, so the bar is not offered for it.
  if (selected && selected->cellStatus.load() == 0) deleteView->hide();

  const auto cells = model_()->getLiveCellList();
  const int64_t old = model_()->oldIndexPath.load();
  // The earlier pane loses its mark before the lifted one gains it; when both are the same pane,
  // it ends up marked.
  if (ZQLiveCollectionViewCell *oldCell = grid_()->cellForItem(old)) {
    oldCell->setSelected(false);
    oldCell->isSelected = false;
    setPaneBackground_(oldCell, ZQKitPalette::kPaneFrame);
    // The stored row may lie outside the present list, so it is checked before the list is read.
    if (old >= 0 && old < static_cast<int64_t>(cells.size()) && cells[old]->channelInfo)
      oldCell->infoLabel->setText(
          QString::fromStdString(cells[old]->channelInfo->channelDetailInfo()->channelName()));
  }
  cell->setSelected(true);
  cell->isSelected = true;
  setPaneBackground_(cell, ZQKitPalette::kPaneFrameChosen);
  grid_()->bringCellToFront(cell);
  grid_()->setCellFloating(cell, true);

  startPoint = position;
  originPoint = QRectF(cell->geometry()).center();
  oldLocalCellIndex = -1;
  dragCell_ = cell;
  dragCentre_ = originPoint;
  dragBaseSize_ = cell->size();
  dragScale_ = 1;
  // The animation can outlast the panel; its callback checks this before it touches any member.
  const std::weak_ptr<int> alive = life_;
  zq_pane_drag::startLift(cell, "liftAnimation", kDragLiftMs, &host_->screen(),
                          [this, alive, cell](double progress) {
                            if (alive.lock()) liftLook_(cell, progress);
                          });
  model_()->oldIndexPath.store(cell->indexPath().row);
}

void ZQLivePaneGridPanel::startDragCellWithGestureRecognizer(QPointF position) {
  if (dragIgnored_() || !dragCell_ || !grid_()) return;
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  ZQLiveCollectionViewCell *cell = dragCell_;
  const QPointF local = zq_pane_drag::unscaled(cell, position, dragBaseSize_, dragScale_);
  // The position is relative to the pane, which follows the pointer, so each difference is one
  // step to add and startPoint stays fixed. Pressed at x 40 and now read at 55, the centre moves
  // 15 to the right.
  dragCentre_ += local - startPoint;
  zq_pane_drag::place(cell, dragCentre_, dragBaseSize_, dragScale_);

  // The pane's centre decides the target, not the pointer.
  const int64_t target = indexOfPoint(dragCentre_, cell);
  ZQLiveCollectionViewCell *targetCell = target >= 0 ? grid_()->cellForItem(target) : nullptr;
  const QRect frame = cell->geometry();
  // This runs on every move, before the check for an unchanged target, because the pane can enter
  // or leave the removal zone while its target stays the same.
  if (zq_live::zqInRemovalZone(frame.top(), frame.height())) {
    dushbinOpenView();
    if (targetCell) targetCell->setSelected(false);
  } else {
    dushbinCloseView();
    if (targetCell) targetCell->setSelected(true);
  }
  if (target == oldLocalCellIndex) return;
  // The pane just left goes back to the plain frame; -1 means there was none.
  if (oldLocalCellIndex >= 0)
    if (ZQLiveCollectionViewCell *previous = grid_()->cellForItem(oldLocalCellIndex)) {
      previous->setSelected(false);
      setPaneBackground_(previous, ZQKitPalette::kPaneFrame);
    }
  if (targetCell) {
    targetCell->setSelected(true);
    setPaneBackground_(targetCell, ZQKitPalette::kPaneFrameChosen);
  }
  oldLocalCellIndex = target;
}

void ZQLivePaneGridPanel::didDragCellWithGestureRecognizer(QPointF) {
  // Input is given back before any early return, or the screen would stay deaf to the mouse.
  host_->screen().setAttribute(Qt::WA_TransparentForMouseEvents, false);
  holdMenuPan_(false);
  if (dragIgnored_() || !model_()) return;
  // The drop runs once the gesture has ended; the panes are saved before it,
  // so the saved group holds the panes as they were.
  QPointer<ZQLiveCollectionViewCell> cell(dragCell_);
  const std::weak_ptr<int> alive = life_;
  // Panel and pane may each be destroyed before the queue runs: the weak pointer stops the call
  // for a gone panel, and a gone pane arrives as null.
  platform::mainQueue()->async([this, alive, cell] {
    if (alive.lock()) dropDraggedCell_(cell);
  });
  model_()->favorites().favoritesCurrentCellList();
  QPushButton *fullScreenButton = host_->views().fullScreenButton;
  if (fullScreenButton && !fullScreenButton->isHidden()) fullScreenButton->hide();
}

void ZQLivePaneGridPanel::dropDraggedCell_(ZQLiveCollectionViewCell *cell) {
  if (deleteView) {
    deleteView->hide();
    dushbinCloseView();
  }
  if (!cell || cell != dragCell_ || !model_() || !grid_()) return;
  // Cleared before the look is reset, so a late animation tick finds no lifted pane.
  dragCell_ = nullptr;
  const QRect frame = cell->geometry();
  const QPointF centre = dragCentre_;
  const int64_t index = cell->index();
  zq_pane_drag::stopLift(cell, "liftAnimation");
  zq_pane_drag::fade(cell, 1);
  // Removal is tested before the exchange: a pane in the zone is removed even if its centre also
  // lies over another pane.
  if (zq_live::zqInRemovalZone(frame.top(), frame.height())) {
    model_()->deleteVideoCellWithIndex(index);
    const Cell selected = model_()->getSelectLiveCell();
    if (!selected || selected->cellStatus.load() == 0) {
      if (QPushButton *collect = host_->views().collectionButton) collect->setChecked(false);
      ZQPublicUtil::storage().writeLiveFavorites(nullptr);
      links_.remind->hideRemindView();
    }
    state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneFocus);
    state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneOrder);
    grid_()->reloadItems({index});
    return;
  }
  const int64_t target = indexOfPoint(centre, cell);
  // Dropped over no other pane, its own place included: nothing changes in the model.
  if (target < 0) {
    putLiftedCellBack_(cell);
    state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    return;
  }
  ZQLiveCollectionViewCell *targetCell = grid_()->cellForItem(target);
  const int64_t other = targetCell ? targetCell->index() : target;
  // Only the places change: each pane keeps its stream.
  model_()->exchangeLiveCellAtIndex(index, other);
  grid_()->reloadItems({index, other});
  // The moved pane is now at the target's place, and the next lift clears the mark there. Pane 2
  // dropped on pane 5 reloads both and stores 5.
  model_()->oldIndexPath.store(other);
  if (QPushButton *collect = host_->views().collectionButton) collect->setChecked(false);
  ZQPublicUtil::storage().writeLiveFavorites(nullptr);
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
}

void ZQLivePaneGridPanel::cancelledDragCellWithGestureRecognizer(QPointF) {
  // Unlike the drop, a cancel does not ask dragIgnored_, so the pane is put back even when full
  // screen has begun meanwhile.
  host_->screen().setAttribute(Qt::WA_TransparentForMouseEvents, false);
  holdMenuPan_(false);
  if (deleteView) {
    deleteView->hide();
    dushbinCloseView();
  }
  // The lifted pane goes back where it came from.
  if (dragCell_) putLiftedCellBack_(dragCell_);
  dragCell_ = nullptr;
}
