#pragma once
// The live screen's pane grid: a horizontally paged scroll area holding the
// pane views of the pages in view. Items are laid out page by page, each page
// a grid of equal cells filled column by column, as the pane list's order
// expects. Cells leave the grid when their page leaves the view and are
// reused by the next page that comes in, as the kit's tables reuse rows.
//
// The scroll delegate hears when a swipe starts to decelerate, every
// movement, and when it has come to rest.
// Main thread only.

#include <QPointF>
#include <QScrollArea>
#include <QSize>
#include <cstdint>
#include <functional>
#include <vector>

class ZQLiveCollectionViewCell;

class ZQLivePaneGrid : public QScrollArea {
  Q_OBJECT
 public:
  explicit ZQLivePaneGrid(QWidget *parent = nullptr);
  ~ZQLivePaneGrid() override;

  // The data source: the number of items, each item's size (one page's
  // cells are all the same size) and the configuration of a dequeued cell.
  std::function<int64_t()> numberOfItems;
  std::function<QSize(int64_t item)> sizeForItem;
  // Columns (width) and rows (height) of one page.
  std::function<QSize()> columnsAndRows;
  std::function<void(ZQLiveCollectionViewCell *cell, int64_t item)> configureCell;
  // The scroll delegate.
  std::function<void()> willBeginDecelerating;
  std::function<void()> didScroll;
  std::function<void()> didEndDecelerating;

  void reloadData();
  void reloadItems(const std::vector<int64_t> &items);
  // The item's cell while its page is in view, else null.
  ZQLiveCollectionViewCell *cellForItem(int64_t item) const;
  // The item a cell shows; -1 for a cell not in the grid.
  int64_t itemForCell(const ZQLiveCollectionViewCell *cell) const;
  std::vector<ZQLiveCollectionViewCell *> visibleCells() const;
  // Where an item's cell lies in the content (the grid's own coordinates
  // plus the content offset).
  QRect frameForItem(int64_t item) const;

  QPointF contentOffset() const;
  // Moves the content; `seconds` > 0 animates the move.
  void setContentOffset(QPointF offset, double seconds = 0);
  QSize contentSize() const;
  void setContentSize(QSize size);  // 0 × 0 lets the items decide again
  void setScrollEnabled(bool enabled);
  bool isScrollEnabled() const { return scrollEnabled_; }
  // The width a page takes (the grid's width unless set).
  void setPageWidth(int width) { pageWidth_ = width; }
  int pageWidth() const;

  // Tests: a swipe released at the current offset that comes to rest at
  // `restX`, as the scroller would report it.
  void simulateSwipeComingToRest(double restX);

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void layoutContent();
  void placeVisibleCells(bool reconfigure);
  ZQLiveCollectionViewCell *dequeueCell();
  int64_t itemsPerPage() const;

  QWidget *content_;
  struct Shown {
    int64_t item;
    ZQLiveCollectionViewCell *cell;
  };
  std::vector<Shown> shown_;
  std::vector<ZQLiveCollectionViewCell *> pool_;
  QSize contentSize_;
  int pageWidth_ = 0;
  bool scrollEnabled_ = true;
  bool decelerating_ = false;
  bool placing_ = false;
};
