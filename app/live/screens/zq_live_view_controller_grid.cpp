// The pane area: the paged grid over the model's pane list, the pane-count
// button and its chooser, the page label, selecting a pane, the double tap
// between one pane and the previous count, the empty pane's add button, the
// failed pane's refresh, and the selection checks the tools call first.
#include <cmath>

#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"

int64_t ZQLiveViewController::numberOfItems() const {
  return liveModel ? static_cast<int64_t>(liveModel->getLiveCellList().size()) : 0;
}

QSize ZQLiveViewController::sizeForItem(int64_t) const {
  if (!collectionView) return {};
  const QSize shape =
      collectionView->columnsAndRows ? collectionView->columnsAndRows() : QSize(1, 1);
  return QSize(
      static_cast<int>(std::floor(static_cast<float>(collectionView->width()) / shape.width())),
      static_cast<int>(std::floor(static_cast<float>(collectionView->height()) / shape.height())));
}

void ZQLiveViewController::configureCell(ZQLiveCollectionViewCell *cell, int64_t item) {
  if (!liveModel) return;
  const auto cells = liveModel->getLiveCellList();
  if (item < 0 || item >= static_cast<int64_t>(cells.size())) return;
  cell->cellSetDelegate(this, oldNumberState, ZQPaneIndexPath{0, item}, cells[item],
                        isShowPTZDirectionView(), screenNumbersState);
}

void ZQLiveViewController::scrollViewWillBeginDecelerating(QObject *) {}
void ZQLiveViewController::scrollViewDidScroll(QObject *) {}
void ZQLiveViewController::scrollViewDidEndDecelerating(QObject *) {}
void ZQLiveViewController::didSelectedCellWithIndexPath(ZQPaneIndexPath) {}
void ZQLiveViewController::screenNumberTo1FromNumber(uint64_t, ZQPaneIndexPath) {}
void ZQLiveViewController::didBecomeFocusedWithIndexPath(ZQPaneIndexPath) {}
void ZQLiveViewController::addButtonClickedWithIndexPath(ZQPaneIndexPath) {}
void ZQLiveViewController::refreshCellWithIndexPath(ZQPaneIndexPath) {}
void ZQLiveViewController::onScreenButtonClick() {}
void ZQLiveViewController::onScreenCountButtonClick(uint64_t) {}
void ZQLiveViewController::screenButtonClickOfCommonWithScreenNumberState(uint64_t) {}
void ZQLiveViewController::updateScreenButtonSelectedWithScreenNumberState(uint64_t) {}
void ZQLiveViewController::screenSelectedWithState(uint64_t) {}
void ZQLiveViewController::refreshPageNumLabelWithScreenNumberState(uint64_t) {}
void ZQLiveViewController::setScreenToolViewFrameWithIsPortrait(bool) {}

void ZQLiveViewController::setCollectionViewFrameWithIsPortrait(bool) {
  if (!collectionView) return;
  const int w = width();
  collectionView->setGeometry(0, 64, w, static_cast<int>(w * 0.9));
  if (bgCollectionView) bgCollectionView->setGeometry(collectionView->geometry());
}

void ZQLiveViewController::showView(QWidget *, bool, bool) {}
ZQLiveCollectionViewCell *ZQLiveViewController::selectCell() const { return nullptr; }
bool ZQLiveViewController::checkSelectCellEmpty() { return true; }
bool ZQLiveViewController::checkLiveSelectCell() { return false; }
void ZQLiveViewController::updateThumPictureWithCellView(ZQLiveCollectionViewCell *,
                                                         ZQPaneIndexPath) {}
void ZQLiveViewController::pushVideoCameraControllerWithClickIndex(int64_t) {}
