/*
 * Moves a wide content widget, one screen width per page, inside a scroll area and keeps cells
 * only for the pages in view. A change of the scrollbar runs configureVisibleCells, which passes
 * cells between the visible map and the reuse list and has the host fill those coming into view.
 * Mouse events reach the QScroller through eventFilter; once it comes to rest,
 * scrollViewWillEndDragging chooses a page, reports it and aligns the strip. build creates the
 * widgets, so it has to run before any layout or scrolling.
 */
#include "app/alarm/screens/zq_alarm_picture_detail_pages_panel.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <algorithm>
#include <cmath>
#include <set>

#include "app/alarm/screens/zq_picture_collection_view_cell.h"

ZQAlarmPictureDetailPagesPanel::ZQAlarmPictureDetailPagesPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

void ZQAlarmPictureDetailPagesPanel::build() {
  collectionView = new QScrollArea(host_->panelParent());
  collectionView->setObjectName("collectionView");
  collectionView->setFrameShape(QFrame::NoFrame);
  collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The content must keep the width layoutPages gives it; if the scroll area fitted it to the
  // viewport, there would be nothing to scroll.
  collectionView->setWidgetResizable(false);
  pagesContent_ = new QWidget;
  // The scroll area takes ownership of the content, and the cells are its children, so Qt's parent
  // chain frees them and the cell containers hold plain pointers.
  collectionView->setWidget(pagesContent_);
  // The pages' mouse input goes to the scroller by hand (eventFilter): the
  // scroller's own gesture recogniser outlives every screen that grabs it.
  collectionView->viewport()->installEventFilter(this);
  QScroller *scroller = QScroller::scroller(collectionView->viewport());
  QScrollerProperties props = scroller->scrollerProperties();
  props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                        QScrollerProperties::OvershootAlwaysOff);
  props.setScrollMetric(QScrollerProperties::SnapTime, 0.25);
  scroller->setScrollerProperties(props);
  connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
    // Inactive comes after the drag and any glide that follows it, so the page is chosen from the
    // resting position.
    if (state != QScroller::Inactive) return;
    scrollViewWillEndDragging(collectionView->horizontalScrollBar()->value());
  });
  connect(collectionView->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { configureVisibleCells(false); });
}

int ZQAlarmPictureDetailPagesPanel::pageWidth() const {
  // At least 1, because the width is used as a divisor when pages are worked out.
  return std::max(1, host_->panelParent()->width());
}

int ZQAlarmPictureDetailPagesPanel::pageHeight() const {
  return std::max(1, host_->panelParent()->height());
}

void ZQAlarmPictureDetailPagesPanel::layoutPages() {
  collectionView->setGeometry(host_->panelParent()->rect());
  collectionView->lower();
  const int W = pageWidth();
  // Resized before the scrollbar is set, since the bar's range follows the content and would clamp
  // a value beyond it. Without pages the strip is still one page wide.
  pagesContent_->resize(static_cast<int>(std::max<int64_t>(1, host_->numberOfPages()) * W),
                        pageHeight());
  QScroller *scroller = QScroller::scroller(collectionView->viewport());
  // The arguments are a first position and an interval: with W at 375 the snap points are 0, 375,
  // 750 and so on.
  scroller->setSnapPositionsX(0, W);
  collectionView->horizontalScrollBar()->setValue(static_cast<int>(host_->currentIndex() * W));
}

ZQPictureCollectionViewCell *ZQAlarmPictureDetailPagesPanel::visibleCell(int64_t row) const {
  auto it = visibleCells_.find(row);
  return it == visibleCells_.end() ? nullptr : it->second;
}

void ZQAlarmPictureDetailPagesPanel::reloadData() {
  if (!collectionView) return;
  layoutPages();
  // Called directly because the scrollbar signals only when its value changes; a reload on the
  // same page would otherwise refill nothing.
  configureVisibleCells(true);
}

void ZQAlarmPictureDetailPagesPanel::reloadRow(int64_t row) {
  if (ZQPictureCollectionViewCell *cell = visibleCell(row)) configureCell(cell, row);
}

void ZQAlarmPictureDetailPagesPanel::reloadRowsBut(int64_t page) {
  for (auto &[row, cell] : visibleCells_)
    if (row != page) configureCell(cell, row);
}

void ZQAlarmPictureDetailPagesPanel::configureVisibleCells(bool reloadAll) {
  const int W = pageWidth();
  const int x = collectionView->horizontalScrollBar()->value();
  const int64_t pages = host_->numberOfPages();
  std::set<int64_t> wanted;
  // x is the first visible pixel column and x + W - 1 the last. With W at 375, x = 375 gives page
  // 1 alone, while x = 500 gives pages 1 and 2 (874 / 375 = 2).
  for (int64_t row = x / W; row <= (x + W - 1) / W && row < pages; ++row)
    if (row >= 0) wanted.insert(row);
  // Cells that left the view are released first, so the loop below can hand them to the pages
  // coming in before it creates new ones.
  for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    it->second->hide();
    reusableCells_.push_back(it->second);
    it = visibleCells_.erase(it);
  }
  for (int64_t row : wanted) {
    auto it = visibleCells_.find(row);
    if (it != visibleCells_.end() && !reloadAll) continue;
    ZQPictureCollectionViewCell *cell = nullptr;
    if (it != visibleCells_.end()) {
      cell = it->second;
    } else if (!reusableCells_.empty()) {
      cell = reusableCells_.back();
      reusableCells_.pop_back();
    } else {
      cell = new ZQPictureCollectionViewCell(pagesContent_);
      // Installed once at creation; a reused cell still carries the filter.
      cell->scrollView->viewport()->installEventFilter(this);
    }
    // Recorded before it is filled, so visibleCell already finds the cell if the host asks for it
    // while filling.
    visibleCells_[row] = cell;
    configureCell(cell, row);
  }
}

void ZQAlarmPictureDetailPagesPanel::configureCell(ZQPictureCollectionViewCell *cell, int64_t row) {
  cell->setGeometry(static_cast<int>(row * pageWidth()), 0, pageWidth(), pageHeight());
  host_->fillCell(cell, row);
  cell->show();
}

void ZQAlarmPictureDetailPagesPanel::scrollViewWillEndDragging(double targetX) {
  const int64_t pages = host_->numberOfPages();
  if (pages == 0) return;
  // Adding half a page before the floor rounds to the nearest page: at width 375 a target of 950
  // gives 1137.5 / 375 = 3.03, page 3, while 900 gives 2.9, page 2. The clamp below catches
  // targets beyond either end.
  int64_t page = static_cast<int64_t>(std::floor((targetX + pageWidth() / 2.0) / pageWidth()));
  page = std::clamp<int64_t>(page, 0, pages - 1);
  // The host hears of the page before the bar moves, so cells filled by that move are filled with
  // the new page already known to it.
  host_->pageSettled(page);
  collectionView->horizontalScrollBar()->setValue(static_cast<int>(page * pageWidth()));
}

void ZQAlarmPictureDetailPagesPanel::scrollToPage(int64_t page) {
  scrollViewWillEndDragging(static_cast<double>(page * pageWidth()));
}

bool ZQAlarmPictureDetailPagesPanel::eventFilter(QObject *watched, QEvent *event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return QObject::eventFilter(watched, event);
  auto *mouse = static_cast<QMouseEvent *>(event);
  auto *widget = qobject_cast<QWidget *>(watched);
  // A move event reports NoButton from button(), which passes the first comparison, so the held
  // button is read from buttons() instead. Presses and releases of buttons other than the left one
  // are left out.
  if (!pagingEnabled_ || !widget || mouse->button() > Qt::LeftButton ||
      (type == QEvent::MouseMove && !(mouse->buttons() & Qt::LeftButton)))
    return false;
  QWidget *target = collectionView->viewport();
  // Cells travel with the strip, so a position inside one would shift during the drag; the strip's
  // viewport gives the scroller a fixed frame.
  const QPointF at = widget == target ? mouse->position()
                                      : QPointF(widget->mapTo(target, mouse->position().toPoint()));
  const QScroller::Input input = type == QEvent::MouseButtonPress ? QScroller::InputPress
                                 : type == QEvent::MouseMove      ? QScroller::InputMove
                                                                  : QScroller::InputRelease;
  QScroller::scroller(target)->handleInput(input, at, mouse->timestamp());
  // Returning false lets the watched widget handle the event too, so feeding the scroller does not
  // use it up.
  return false;
}
