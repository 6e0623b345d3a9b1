/*
 * Shows the panes of the pages in view on one wide content widget and recycles their cells through
 * a pool. The owner sets the data-source callbacks and calls reloadData, which sizes the content
 * and configures the visible cells afresh. Scrolling, resizing and unanimated moves then run
 * placeVisibleCells, which keeps cells still in view and fetches cells for items that came in. The
 * hidden scroll bars hold the offset, and the page in view and each frame follow from that offset,
 * the page width and the page's shape.
 */
#include "app/live/screens/zq_live_pane_grid.h"

#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "app/live/screens/zq_live_collection_view_cell.h"

ZQLivePaneGrid::ZQLivePaneGrid(QWidget *parent) : QScrollArea(parent), content_(new QWidget) {
  setFrameShape(QFrame::NoFrame);
  // Hidden, the bars still hold the position: contentOffset reads their values and
  // setContentOffset writes them.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(false);
  content_->setObjectName("ZQLivePaneGridContent");
  setWidget(content_);
}

ZQLivePaneGrid::~ZQLivePaneGrid() = default;

int ZQLivePaneGrid::pageWidth() const { return pageWidth_ > 0 ? pageWidth_ : width(); }

// At least 1, even without a callback or with an empty shape, because frameForItem and
// layoutContent divide by it.
int64_t ZQLivePaneGrid::itemsPerPage() const {
  const QSize shape = columnsAndRows ? columnsAndRows() : QSize(1, 1);
  return std::max(1, shape.width()) * std::max(1, shape.height());
}

// With 3 columns and 2 rows a page holds 6 items. Item 9 is then on page 1 with k = 3, so it lies
// in column 1, row 1, one page width plus one cell from the left.
QRect ZQLivePaneGrid::frameForItem(int64_t item) const {
  const QSize shape = columnsAndRows ? columnsAndRows() : QSize(1, 1);
  const int rows = std::max(1, shape.height());
  const int64_t perPage = itemsPerPage();
  const QSize size = sizeForItem ? sizeForItem(item) : this->size();
  const int64_t page = item / perPage;
  const int64_t k = item % perPage;
  const int col = static_cast<int>(k / rows);
  const int row = static_cast<int>(k % rows);
  return QRect(static_cast<int>(page * pageWidth()) + col * size.width(), row * size.height(),
               size.width(), size.height());
}

void ZQLivePaneGrid::layoutContent() {
  const int64_t items = numberOfItems ? numberOfItems() : 0;
  // Rounds up: 13 items at 6 a page give (13 + 5) / 6 = 3 pages. No items give 0, which the size
  // below raises to one page.
  const int64_t pages = (items + itemsPerPage() - 1) / itemsPerPage();
  QSize size = contentSize_;
  if (size.isEmpty())
    size = QSize(static_cast<int>(std::max<int64_t>(1, pages) * pageWidth()), height());
  content_->resize(size);
}

// A cell from the pool still carries its former item's looks until configureCell runs. A new one
// is a child of content_, which deletes it in the end.
ZQLiveCollectionViewCell *ZQLivePaneGrid::dequeueCell() {
  if (!pool_.empty()) {
    ZQLiveCollectionViewCell *cell = pool_.back();
    pool_.pop_back();
    return cell;
  }
  auto *cell = new ZQLiveCollectionViewCell(content_);
  cell->setObjectName("ZQLiveCollectionViewCell");
  return cell;
}

void ZQLivePaneGrid::placeVisibleCells(bool reconfigure) {
  // Configuring or showing a cell may scroll or resize the grid and lead back here; the nested
  // call must not change shown_ and pool_ halfway through.
  if (placing_) return;
  placing_ = true;
  const int64_t items = numberOfItems ? numberOfItems() : 0;
  const int64_t perPage = itemsPerPage();
  const int pw = std::max(1, pageWidth());
  const double x = contentOffset().x();
  const int64_t firstPage = static_cast<int64_t>(std::floor(x / pw));
  // The last visible pixel decides. With pages and grid 400 wide, offset 400 gives 799 / 400 =
  // page 1 alone, while offset 100 gives pages 0 and 1, both partly in view.
  const int64_t lastPage = static_cast<int64_t>(std::floor((x + width() - 1) / pw));
  const int64_t first = std::max<int64_t>(0, firstPage * perPage);
  const int64_t last = std::min<int64_t>(items, (lastPage + 1) * perPage);

  std::vector<Shown> kept;
  for (const Shown &s : shown_) {
    if (!reconfigure && s.item >= first && s.item < last) {
      kept.push_back(s);
    } else {
      s.cell->hide();
      pool_.push_back(s.cell);
    }
  }
  shown_ = kept;
  for (int64_t item = first; item < last; ++item) {
    const bool present = std::any_of(shown_.begin(), shown_.end(),
                                     [item](const Shown &s) { return s.item == item; });
    if (present) continue;
    ZQLiveCollectionViewCell *cell = dequeueCell();
    shown_.push_back({item, cell});
    cell->setGeometry(frameForItem(item));
    if (configureCell) configureCell(cell, item);
    cell->show();
  }
  placing_ = false;
}

void ZQLivePaneGrid::reloadData() {
  layoutContent();
  placeVisibleCells(true);
}

void ZQLivePaneGrid::reloadItems(const std::vector<int64_t> &items) {
  // Items out of view are skipped, as they are configured when their page comes in. Unlike
  // reloadData, each cell stays with its item.
  for (const Shown &s : shown_) {
    if (std::find(items.begin(), items.end(), s.item) == items.end()) continue;
    s.cell->setGeometry(frameForItem(s.item));
    if (configureCell) configureCell(s.cell, s.item);
  }
}

ZQLiveCollectionViewCell *ZQLivePaneGrid::cellForItem(int64_t item) const {
  for (const Shown &s : shown_)
    if (s.item == item) return s.cell;
  return nullptr;
}

int64_t ZQLivePaneGrid::itemForCell(const ZQLiveCollectionViewCell *cell) const {
  for (const Shown &s : shown_)
    if (s.cell == cell) return s.item;
  return -1;
}

std::vector<ZQLiveCollectionViewCell *> ZQLivePaneGrid::visibleCells() const {
  std::vector<ZQLiveCollectionViewCell *> out;
  for (const Shown &s : shown_) out.push_back(s.cell);
  return out;
}

QPointF ZQLivePaneGrid::contentOffset() const {
  return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ZQLivePaneGrid::setContentOffset(QPointF offset, double seconds) {
  // The content is sized first, because a scroll bar clamps its value to a range that follows from
  // that size.
  layoutContent();
  QScrollBar *bar = horizontalScrollBar();
  const int target = static_cast<int>(std::lround(offset.x()));
  if (seconds <= 0) {
    bar->setValue(target);
    verticalScrollBar()->setValue(static_cast<int>(std::lround(offset.y())));
    // A bar that already had this value reports no movement, so the cells are placed here too.
    placeVisibleCells(false);
    return;
  }
  auto *animation = new QPropertyAnimation(bar, "value", this);
  animation->setDuration(static_cast<int>(seconds * 1000));
  animation->setEndValue(target);
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QSize ZQLivePaneGrid::contentSize() const { return content_->size(); }

void ZQLivePaneGrid::setContentSize(QSize size) {
  contentSize_ = size;
  layoutContent();
}

void ZQLivePaneGrid::setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

void ZQLivePaneGrid::simulateSwipeComingToRest(double restX) {
  decelerating_ = true;
  if (willBeginDecelerating) willBeginDecelerating();
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(restX)));
  decelerating_ = false;
  if (didEndDecelerating) didEndDecelerating();
}

void ZQLivePaneGrid::resizeEvent(QResizeEvent *event) {
  QScrollArea::resizeEvent(event);
  layoutContent();
  placeVisibleCells(false);
}

void ZQLivePaneGrid::scrollContentsBy(int dx, int dy) {
  // The content moves and the cells are placed before didScroll, so that the delegate finds the
  // cells of the new position.
  QScrollArea::scrollContentsBy(dx, dy);
  placeVisibleCells(false);
  if (didScroll) didScroll();
}
