#pragma once
// The picture pager's pages: a horizontal strip of page cells the size of
// the screen, paged by drag (a QScroller fed by hand from the pages' mouse
// input) or by the screen's arrow keys, a drag settling on the nearest page;
// only the visible pages have cells, which are reused. What a page shows
// and what a settled page changes are the screen's. Main thread only.

#include <QObject>
#include <QScrollArea>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ZQPictureCollectionViewCell;

class ZQAlarmPictureDetailPagesPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the strip is a child of; the pages are its size.
    virtual QWidget *panelParent() = 0;
    virtual int64_t numberOfPages() = 0;
    virtual int64_t currentIndex() = 0;
    // Fills `cell` for page `row` (already placed; shown after).
    virtual void fillCell(ZQPictureCollectionViewCell *cell, int64_t row) = 0;
    // A drag or a key ended on `page` (in range).
    virtual void pageSettled(int64_t page) = 0;
  };

  explicit ZQAlarmPictureDetailPagesPanel(std::unique_ptr<Host> host);

  void build();

  // The strip over the whole screen, at the current page.
  void layoutPages();
  // Lays out again and fills every visible page anew.
  void reloadData();
  // Fills page `row` anew when it is visible (its pictures came).
  void reloadRow(int64_t row);
  // Fills every visible page but `page` anew (back to unzoomed).
  void reloadRowsBut(int64_t page);
  // The cell showing `row`, when it is visible.
  ZQPictureCollectionViewCell *visibleCell(int64_t row) const;

  // A drag that ends with its target at `targetX` (also the arrow keys).
  void scrollViewWillEndDragging(double targetX);
  void scrollToPage(int64_t page);
  // While the bars are hidden a drag does not page (it pans a zoomed page).
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  bool isPagingEnabled() const { return pagingEnabled_; }

  QScrollArea *collectionView = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  int pageWidth() const;
  int pageHeight() const;
  void configureVisibleCells(bool reloadAll);
  void configureCell(ZQPictureCollectionViewCell *cell, int64_t row);

  std::unique_ptr<Host> host_;
  bool pagingEnabled_ = true;
  QWidget *pagesContent_ = nullptr;
  std::map<int64_t, ZQPictureCollectionViewCell *> visibleCells_;
  std::vector<ZQPictureCollectionViewCell *> reusableCells_;
};
