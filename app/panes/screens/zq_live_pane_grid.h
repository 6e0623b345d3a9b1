#pragma once
// The live screen's pane grid: a horizontally paged scroll area holding the
// pane views of the pages in view. Items are laid out page by page, each page
// a grid of equal cells filled column by column, as the pane list's order
// expects. Cells leave the grid when their page leaves the view and are
// reused by the next page that comes in, as the kit's tables reuse rows.
//
// Paging: a sideways press-drag on the grid, or on a pane that gives its pan
// away (the pane's panShouldGiveWayToPaging), moves the pages under the
// finger; on release the grid settles on a whole page in 0.25 s, a quick
// move turning to the next page. Horizontal wheel and trackpad scrolling
// page the same way, and so do the keys once a click has given the grid the
// focus: Page Down or → the next page, Page Up or ← the one before. While the grid holds a pan it
// keeps the panes' shared gesture flag, so that the pane under the finger starts no tap and no
// drag. The scroll delegate hears when a settle starts (willBeginDecelerating), every movement, and
// when the grid has come to rest. Main thread only.

#include <QPointF>
#include <QPointer>
#include <QScrollArea>
#include <QSize>
#include <QVariantAnimation>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "app/panes/zq_live_screen_grid.h"

class QLabel;
class ZQLiveCollectionViewCell;

class ZQLivePaneGrid : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int kSettleMs = 250;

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

  // Lays the items out again and configures every cell in view.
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
  // A cell moved by hand (a lifted pane) keeps its frame until its item is
  // reloaded.
  void setCellFloating(ZQLiveCollectionViewCell *cell, bool floating);
  void bringCellToFront(ZQLiveCollectionViewCell *cell);

  // The pictures the owner fills in a cell: the still picture over the
  // loading cover and over the error cover, and the two covers' backgrounds
  // (object names "startLiveImage", "errorLiveImageView", "backgrandView",
  // "errorBackgrandView").
  struct CellPictures {
    QLabel *startLiveImage = nullptr;
    QLabel *errorLiveImageView = nullptr;
    QWidget *backgrandView = nullptr;
    QWidget *errorBackgrandView = nullptr;
  };
  static CellPictures cellPictures(ZQLiveCollectionViewCell *cell);
  // A still picture of `picture`'s size keeps its shape in its cover, at
  // whatever size the cover takes (zqStillPictureInsets); an empty size
  // lets it fill the cover.
  static void setStillPicture(QLabel *image, QSize picture, bool hybridRecorder, bool fullScreen);
  static zq_live::ZQStillInsets stillInsets(const QLabel *image);

  QPointF contentOffset() const;
  // Moves the content; `seconds` > 0 animates the move.
  void setContentOffset(QPointF offset, double seconds = 0);
  QSize contentSize() const;
  void setContentSize(QSize size);  // 0 × 0 lets the items decide again
  // Off: no pan, no wheel paging; a pan in progress settles back.
  void setScrollEnabled(bool enabled);
  bool isScrollEnabled() const { return scrollEnabled_; }
  bool isDragging() const { return pan_ == Pan::Active; }
  bool isDecelerating() const { return settle_ != nullptr; }
  // The width a page takes (the grid's width unless set).
  void setPageWidth(int width) { pageWidth_ = width; }
  int pageWidth() const;
  int64_t pageCount() const;

  // A widget drawn over the grid (a tool column, a bar; each call adds
  // one): while it is shown, the title of a pane whose title strip it
  // covers, the page at rest, stands above it (a bar across the pane's
  // foot), starts to its right (a column over the strip's left half) or
  // ends left of it (over its right half): zqPaneTitleEnds(); the panes
  // follow it as it moves, shows and hides.
  void keepTitlesClearOf(QWidget *overlay);

  // One page on (`step` 1) or back (-1), as a wheel's notch and the page
  // keys turn it: none while a pan or a settle runs, or past either end.
  void turnPage(int step);

  // Tests: a swipe released at the current offset that comes to rest at
  // `restX`, as the scroller would report it.
  void simulateSwipeComingToRest(double restX);

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  enum class Pan { None, Pending, Active };
  struct Sample {
    double seconds;
    double x;
  };

  void layoutContent();
  void placeVisibleCells(bool reconfigure);
  void placeTitles();
  ZQLiveCollectionViewCell *dequeueCell();
  int64_t itemsPerPage() const;
  double maxOffsetX() const;
  void setOffsetX(double x);

  // The pan: a press, its moves until it is taken or given up, its release.
  void panPressed(QPointF global, double seconds, ZQLiveCollectionViewCell *cell, QObject *target);
  bool panMoved(QPointF global, double seconds);  // true while the grid holds the pan
  bool panReleased(QPointF global, double seconds);
  void beginPan();
  void endPan(double velocity);
  bool holdPaneGestures();
  void releasePaneGestures();
  void settleOn(int64_t page);
  void finishSettle();

  QWidget *content_;
  struct Shown {
    int64_t item;
    ZQLiveCollectionViewCell *cell;
  };
  std::vector<Shown> shown_;
  std::vector<ZQLiveCollectionViewCell *> pool_;
  std::vector<QPointer<QWidget>> titleOverlays_;
  QSize contentSize_;
  int pageWidth_ = 0;
  // The page width the content was last laid out at: a resize keeps the
  // page at rest that it showed.
  int laidOutPageWidth_ = 0;
  bool scrollEnabled_ = true;
  bool placing_ = false;

  Pan pan_ = Pan::None;
  QPointF pressAt_;
  double startOffsetX_ = 0;
  std::deque<Sample> samples_;
  QPointer<ZQLiveCollectionViewCell> pressCell_;
  QPointer<QObject> pressTarget_;
  bool holdingPanes_ = false;
  bool swallowPress_ = false;  // a pan cut short keeps the rest of its press
  bool synthesizing_ = false;
  // An event reaches every watched widget on its way up; it counts once.
  struct SeenEvent {
    int type = 0;
    quint64 timestamp = 0;
    QPointF global;
  } seen_;
  bool wheelPanning_ = false;
  QPointer<QVariantAnimation> settle_;
};
