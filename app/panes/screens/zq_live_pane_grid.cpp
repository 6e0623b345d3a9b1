/*
 * A paged, sideways grid of live panes that builds cells for the pages in view and reuses the rest
 * from a pool. The data comes through callbacks for count, shape, size and cell set-up. Mouse,
 * wheel and key input is judged to be a page turn or left to the pane; a turn claims the shared
 * pane gestures, moves the scroll bar and ends in settleOn, which gives the claim back. Every
 * change of offset passes through scrollContentsBy, which places the cells. The grid also lays out
 * the covers' still pictures and keeps pane titles clear of overlays.
 */
#include "app/panes/screens/zq_live_pane_grid.h"

#include <QApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/kit/zq_kit_palette.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/zq_pane_title.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/panes/zq_live_screen_grid.h"
#include "platform/ui/animations.h"
#include "platform/ui/side_menu_container.h"

namespace {

// The speed of a released pan is measured over its last moves.
constexpr double kGridVelocityWindow = 0.1;
// Set on a cell whose position somebody else is steering; placeVisibleCells then leaves its
// geometry alone. The flag is cleared when the cell is pooled or reloaded.
constexpr const char *kGridFloating = "zq.floating";
constexpr const char *kGridStillHost = "zq.stillHost";

// Climbs from the pressed widget through its parents, so a press on a label deep inside a pane
// still finds its cell. Null means the object lies in no cell.
ZQLiveCollectionViewCell *gridCellOf(QObject *object) {
  for (; object; object = object->parent())
    if (auto *cell = qobject_cast<ZQLiveCollectionViewCell *>(object)) return cell;
  return nullptr;
}

QRect gridRect(const zq_live::ZQGridRect &r) {
  return QRect(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
               static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
}

constexpr const char *kStillShape = "zq.stillShape";
constexpr const char *kStillHybrid = "zq.stillHybrid";
constexpr const char *kStillFullScreen = "zq.stillFullScreen";

void gridKeepStillInsets(QWidget *view, const zq_live::ZQStillInsets &insets) {
  view->setProperty("zq.insetLeft", insets.left);
  view->setProperty("zq.insetRight", insets.right);
  view->setProperty("zq.insetTop", insets.top);
  view->setProperty("zq.insetBottom", insets.bottom);
}

// A still's insets are reckoned from its cover's size at each layout, so
// the picture keeps its shape at whatever size the pane takes after the
// still was set (four panes to one, full screen).
void gridLayoutStills(QWidget *cover) {
  // Works on the cover's direct children by object name, so a renamed child would no longer be
  // laid out. Backgrounds fill the cover; pictures are inset from it.
  const QRect all = cover->rect();
  for (QObject *child : cover->children()) {
    auto *view = qobject_cast<QWidget *>(child);
    if (!view) continue;
    if (view->objectName() == "backgrandView" || view->objectName() == "errorBackgrandView") {
      view->setGeometry(all);
    } else if (view->objectName() == "startLiveImage" ||
               view->objectName() == "errorLiveImageView") {
      const QSize shape = view->property(kStillShape).toSize();
      // Without a known shape the insets stored earlier stay in force, which is why
      // setStillPicture zeroes them for an empty picture.
      if (!shape.isEmpty())
        gridKeepStillInsets(
            view, zq_live::zqStillPictureInsets(shape.width(), shape.height(), all.width(),
                                                all.height(), view->property(kStillHybrid).toBool(),
                                                view->property(kStillFullScreen).toBool()));
      const double l = view->property("zq.insetLeft").toDouble();
      const double r = view->property("zq.insetRight").toDouble();
      const double t = view->property("zq.insetTop").toDouble();
      const double b = view->property("zq.insetBottom").toDouble();
      // With a cover 100 wide and insets of 10 left and 20 right, the picture starts at 10 and is
      // 70 wide.
      view->setGeometry(gridRect({l, t, all.width() - l - r, all.height() - t - b}));
    }
  }
}

// A channel's still under a cover's spinner or message is shaded: the
// words stay readable over a bright picture, and the picture reads as
// the still it is rather than the stream playing on.
class GridShadedStill : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent *event) override {
    QLabel::paintEvent(event);
    // An empty label paints no shade, so the background beneath it keeps its own colour.
    if (pixmap().isNull()) return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, ZQKitPalette::kMaskAlpha));
  }
};

// Finds the named child or makes it, so repeated calls return the same widget. View is the type
// looked up and returned, Made the type built, which lets a shaded still be handled as a plain
// QLabel.
template <class View, class Made = View>
View *gridCoverChild(QWidget *cover, const char *name) {
  auto *view = cover->findChild<View *>(name, Qt::FindDirectChildrenOnly);
  if (view) return view;
  view = new Made(cover);
  view->setObjectName(name);
  view->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Marks the cover so that eventFilter lays its stills out again whenever it is resized.
  cover->setProperty(kGridStillHost, true);
  return view;
}

}  // namespace

// The grid sizes its content itself in layoutContent, so the scroll area must not stretch it. The
// scroll bars are out of sight but still hold the offset and its range.
ZQLivePaneGrid::ZQLivePaneGrid(QWidget *parent) : QScrollArea(parent), content_(new QWidget) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(false);
  // A click on a pane gives the grid the focus, for the paging keys.
  setFocusPolicy(Qt::ClickFocus);
  content_->setObjectName("ZQLivePaneGridContent");
  setWidget(content_);
}

ZQLivePaneGrid::~ZQLivePaneGrid() {
  // Stopping an animation early does not emit finished, so finishSettle will not run. The claim on
  // the shared gestures would outlive the grid if it were not given back here.
  if (settle_) settle_->stop();
  releasePaneGestures();
}

int ZQLivePaneGrid::pageWidth() const { return pageWidth_ > 0 ? pageWidth_ : width(); }

// Counted from the content's present width, so layoutContent has to run first after the item count
// or the page width changes.
int64_t ZQLivePaneGrid::pageCount() const {
  return std::max<int64_t>(1, content_->width() / std::max(1, pageWidth()));
}

int64_t ZQLivePaneGrid::itemsPerPage() const {
  const QSize shape = columnsAndRows ? columnsAndRows() : QSize(1, 1);
  return std::max(1, shape.width()) * std::max(1, shape.height());
}

// Items fill a page column by column, downwards first. With 3 columns and 2 rows, item 9 is on
// page 1 with k 3, which gives column 1, row 1.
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
  // Rounds up: 5 items at 4 to a page give (5 + 3) / 4 = 2 pages. A size set through
  // setContentSize takes precedence over this count.
  const int64_t pages = (items + itemsPerPage() - 1) / itemsPerPage();
  QSize size = contentSize_;
  if (size.isEmpty())
    size = QSize(static_cast<int>(std::max<int64_t>(1, pages) * pageWidth()), height());
  content_->resize(size);
  // The scroll area learns the new size from a resize event, which a hidden
  // grid only gets when it is shown: the range is set here at once.
  horizontalScrollBar()->setRange(0, std::max(0, size.width() - width()));
  horizontalScrollBar()->setPageStep(std::max(1, width()));
  verticalScrollBar()->setRange(0, std::max(0, size.height() - height()));
}

ZQLiveCollectionViewCell *ZQLivePaneGrid::dequeueCell() {
  // A pooled cell still carries its former item's content; the caller has to place, configure and
  // show it.
  if (!pool_.empty()) {
    ZQLiveCollectionViewCell *cell = pool_.back();
    pool_.pop_back();
    return cell;
  }
  auto *cell = new ZQLiveCollectionViewCell(content_);
  cell->setObjectName("ZQLiveCollectionViewCell");
  // Comes before the filters are installed, because the loop below reaches just the children that
  // exist at that moment.
  cellPictures(cell);
  // Every widget of the pane reports its mouse to the pager first.
  cell->installEventFilter(this);
  for (QWidget *child : cell->findChildren<QWidget *>()) child->installEventFilter(this);
  return cell;
}

ZQLivePaneGrid::CellPictures ZQLivePaneGrid::cellPictures(ZQLiveCollectionViewCell *cell) {
  CellPictures p;
  if (!cell) return p;
  p.backgrandView = gridCoverChild<QWidget>(cell->coverView, "backgrandView");
  p.startLiveImage = gridCoverChild<QLabel, GridShadedStill>(cell->coverView, "startLiveImage");
  p.errorBackgrandView = gridCoverChild<QWidget>(cell->coverView3, "errorBackgrandView");
  p.errorLiveImageView =
      gridCoverChild<QLabel, GridShadedStill>(cell->coverView3, "errorLiveImageView");
  for (QLabel *image : {p.startLiveImage, p.errorLiveImageView}) image->setScaledContents(true);
  // Behind the spinner and the texts: background, then the picture.
  p.startLiveImage->lower();
  // lower() puts a widget beneath all its siblings, so the one lowered last lies at the bottom.
  // Swapping these calls would hide the picture behind its background.
  p.backgrandView->lower();
  p.errorLiveImageView->lower();
  p.errorBackgrandView->lower();
  gridLayoutStills(cell->coverView);
  gridLayoutStills(cell->coverView3);
  return p;
}

void ZQLivePaneGrid::setStillPicture(QLabel *image, QSize picture, bool hybridRecorder,
                                     bool fullScreen) {
  if (!image) return;
  image->setProperty(kStillShape, picture);
  image->setProperty(kStillHybrid, hybridRecorder);
  image->setProperty(kStillFullScreen, fullScreen);
  // gridLayoutStills skips the reckoning for an empty shape, so the previous picture's insets
  // would linger without this reset.
  if (picture.isEmpty()) gridKeepStillInsets(image, {});
  if (image->parentWidget()) gridLayoutStills(image->parentWidget());
}

zq_live::ZQStillInsets ZQLivePaneGrid::stillInsets(const QLabel *image) {
  if (!image) return {};
  return {image->property("zq.insetLeft").toDouble(), image->property("zq.insetRight").toDouble(),
          image->property("zq.insetTop").toDouble(), image->property("zq.insetBottom").toDouble()};
}

void ZQLivePaneGrid::placeVisibleCells(bool reconfigure) {
  // A callback that scrolls the grid comes back here through scrollContentsBy. The nested call is
  // dropped, since it would change shown_ while the outer one is walking it.
  if (placing_) return;
  placing_ = true;
  const int64_t items = numberOfItems ? numberOfItems() : 0;
  const int64_t perPage = itemsPerPage();
  const int pw = std::max(1, pageWidth());
  const double x = contentOffset().x();
  const int64_t firstPage = static_cast<int64_t>(std::floor(x / pw));
  // The last visible pixel decides the last page. At offset 400 with pages and grid 400 wide, 799
  // / 400 is page 1, so a page at rest brings in no neighbour; at offset 401 page 2 is needed too.
  const int64_t lastPage = static_cast<int64_t>(std::floor((x + width() - 1) / pw));
  const int64_t first = std::max<int64_t>(0, firstPage * perPage);
  // One past the last item wanted: for page 1 with 4 to a page, first is 4 and last is 8, or fewer
  // when the items run out.
  const int64_t last = std::min<int64_t>(items, (lastPage + 1) * perPage);

  std::vector<Shown> kept;
  for (const Shown &s : shown_) {
    if (s.item >= first && s.item < last) {
      kept.push_back(s);
    } else {
      // A flag left on a pooled cell would keep it from following its frame when it serves another
      // item.
      s.cell->setProperty(kGridFloating, false);
      s.cell->hide();
      pool_.push_back(s.cell);
    }
  }
  shown_ = kept;
  // Kept cells are moved even without reconfiguring, because the page width or pane size may have
  // changed since they were placed.
  for (const Shown &s : shown_) {
    if (!s.cell->property(kGridFloating).toBool()) s.cell->setGeometry(frameForItem(s.item));
    if (reconfigure && configureCell) configureCell(s.cell, s.item);
  }
  for (int64_t item = first; item < last; ++item) {
    if (cellForItem(item)) continue;
    ZQLiveCollectionViewCell *cell = dequeueCell();
    shown_.push_back({item, cell});
    // Placed and configured while still hidden, so that a reused cell does not appear with its old
    // content or in its old place.
    cell->setGeometry(frameForItem(item));
    if (configureCell) configureCell(cell, item);
    cell->show();
  }
  // New cells were appended at the end; sorting lets visibleCells return them in item order
  // whichever way the grid was scrolled.
  std::sort(shown_.begin(), shown_.end(),
            [](const Shown &a, const Shown &b) { return a.item < b.item; });
  placeTitles();
  placing_ = false;
}

void ZQLivePaneGrid::keepTitlesClearOf(QWidget *overlay) {
  if (!overlay) return;
  // An overlay is registered once. The pointers are guarded, so one that has been destroyed reads
  // as null and is passed over in placeTitles.
  for (const QPointer<QWidget> &o : titleOverlays_)
    if (o == overlay) return;
  titleOverlays_.push_back(overlay);
  overlay->installEventFilter(this);
  placeTitles();
}

// Reckoned at rest, where the page's panes stand when the swipe is over:
// a title does not slide under the column and out again as pages turn.
void ZQLivePaneGrid::placeTitles() {
  std::vector<zq_live::ZQPaneTitleBox> overs;
  for (const QPointer<QWidget> &o : titleOverlays_)
    if (o && !o->isHidden()) {
      // Overlays live elsewhere in the window, so their corner goes through global coordinates
      // into the viewport's, the space the panes at rest are measured in.
      const QPoint at = viewport()->mapFromGlobal(o->mapToGlobal(QPoint()));
      overs.push_back({at.x(), at.y(), o->width(), o->height()});
    }
  const int pw = std::max(1, pageWidth());
  for (const Shown &s : shown_) {
    const QRect frame = frameForItem(s.item);
    // Takes the item's page off its frame. With pages 400 wide and 4 items to a page, item 5 is on
    // page 1 and moves left by 400, as though that page were in view.
    const QRect atRest = frame.translated(-static_cast<int>(s.item / itemsPerPage()) * pw, 0);
    const zq_live::ZQPaneTitleEnds ends =
        zq_live::zqPaneTitleEnds({atRest.x(), atRest.y(), atRest.width(), atRest.height()}, overs);
    s.cell->setTitleEnds(ends.left, ends.right, ends.bottom);
  }
}

void ZQLivePaneGrid::reloadData() {
  // The content takes its new size first, since the offset and the visible range depend on it.
  // Cells still in range are kept and configured again rather than replaced.
  layoutContent();
  for (const Shown &s : shown_) s.cell->setProperty(kGridFloating, false);
  placeVisibleCells(true);
}

// Touches just the items that have a cell now; others are configured when they scroll in. The
// content is not resized, so a changed item count needs reloadData.
void ZQLivePaneGrid::reloadItems(const std::vector<int64_t> &items) {
  for (const Shown &s : shown_) {
    if (std::find(items.begin(), items.end(), s.item) == items.end()) continue;
    s.cell->setProperty(kGridFloating, false);
    s.cell->setGeometry(frameForItem(s.item));
    if (configureCell) configureCell(s.cell, s.item);
  }
  placeTitles();
}

// Sets the flag without moving anything. After it is cleared, the cell returns to its frame at the
// next placement or reload.
void ZQLivePaneGrid::setCellFloating(ZQLiveCollectionViewCell *cell, bool floating) {
  if (cell) cell->setProperty(kGridFloating, floating);
}

void ZQLivePaneGrid::bringCellToFront(ZQLiveCollectionViewCell *cell) {
  if (cell && cell->parentWidget() == content_) cell->raise();
}

ZQLiveCollectionViewCell *ZQLivePaneGrid::cellForItem(int64_t item) const {
  for (const Shown &s : shown_)
    if (s.item == item) return s.cell;
  return nullptr;
}

// Gives -1 for null and for a cell that is back in the pool.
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

double ZQLivePaneGrid::maxOffsetX() const { return std::max(0, content_->width() - width()); }

void ZQLivePaneGrid::setOffsetX(double x) {
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(std::clamp(x, 0.0, maxOffsetX()))));
}

void ZQLivePaneGrid::setContentOffset(QPointF offset, double seconds) {
  // Brings the scroll range up to date first; the scroll bar would otherwise clamp the new offset
  // to the old range.
  layoutContent();
  verticalScrollBar()->setValue(static_cast<int>(std::lround(offset.y())));
  if (seconds <= 0) {
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(offset.x())));
    // Setting a scroll bar to the value it already has causes no scroll, so the cells are placed
    // explicitly.
    placeVisibleCells(false);
    return;
  }
  // This move is not recorded in settle_, so it fires neither deceleration callback and does not
  // hold off a pan. Its steps place cells by way of the scroll bar.
  auto *move = new QVariantAnimation(this);
  move->setDuration(static_cast<int>(seconds * 1000));
  move->setStartValue(contentOffset().x());
  move->setEndValue(offset.x());
  connect(move, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &x) { setOffsetX(x.toDouble()); });
  platform::ui::Animations::start(move);
}

QSize ZQLivePaneGrid::contentSize() const { return content_->size(); }

// An empty size hands the reckoning back to layoutContent, which derives it from the item count.
void ZQLivePaneGrid::setContentSize(QSize size) {
  contentSize_ = size;
  layoutContent();
}

void ZQLivePaneGrid::setScrollEnabled(bool enabled) {
  scrollEnabled_ = enabled;
  if (enabled) return;
  wheelPanning_ = false;
  // Remembered before it is cleared: a pan still pending has moved nothing and needs no way back,
  // while an active one does.
  const Pan was = pan_;
  pan_ = Pan::None;
  // A pan cut short goes back to the page it began on; the rest of its
  // press goes nowhere.
  if (was != Pan::Active) return;
  swallowPress_ = true;
  settleOn(std::llround(startOffsetX_ / std::max(1, pageWidth())));
}

void ZQLivePaneGrid::simulateSwipeComingToRest(double restX) {
  if (willBeginDecelerating) willBeginDecelerating();
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(restX)));
  if (didEndDecelerating) didEndDecelerating();
}

// --- paging -----------------------------------------------------------------

void ZQLivePaneGrid::panPressed(QPointF global, double seconds, ZQLiveCollectionViewCell *cell,
                                QObject *target) {
  // Each press starts afresh, so a release that went missing cannot leave the next press swallowed
  // or half panned.
  pan_ = Pan::None;
  swallowPress_ = false;
  // No pan starts while a page is settling or a pane is being dragged; the press then stays with
  // the pane.
  if (!scrollEnabled_ || settle_ || zq_live::ZQLivePaneGestures::shared().paneDragActive()) return;
  // A drag from the window's left edge is the side menu's, not a page turn.
  if (platform::ui::SideMenuContainer::pressOpensMenuFromEdge(this, global.toPoint())) return;
  pan_ = Pan::Pending;
  pressAt_ = global;
  startOffsetX_ = contentOffset().x();
  samples_ = {{seconds, startOffsetX_}};
  pressCell_ = cell;
  pressTarget_ = target;
}

bool ZQLivePaneGrid::panMoved(QPointF global, double seconds) {
  if (swallowPress_) return true;
  if (pan_ == Pan::None) return false;
  const QPointF moved = global - pressAt_;
  if (pan_ == Pan::Pending) {
    // Below the drag distance the move is still passed on, so a slightly shaky tap reaches the
    // pane as a tap.
    if (moved.manhattanLength() < QApplication::startDragDistance()) return false;
    // Outside a cell a slope of up to about two down for one across counts as sideways: (10, 15)
    // passes since 10 > 7.5, (5, 15) does not. Inside a cell the pane decides.
    const bool sideways = pressCell_ ? pressCell_->panShouldGiveWayToPaging(moved)
                                     : std::fabs(moved.x()) > 0.5 * std::fabs(moved.y());
    if (!sideways || !scrollEnabled_ || !holdPaneGestures()) {
      // The direction is judged once. A press found not to be a page turn stays with the pane
      // until the next press, even if it bends sideways later.
      pan_ = Pan::None;
      return false;
    }
    beginPan();
  }
  // The content follows the finger: from offset 400, a move of 100 to the left gives 500. The
  // sample keeps this unclamped value, while setOffsetX holds the scroll bar within its range.
  const double x = startOffsetX_ - moved.x();
  samples_.push_back({seconds, x});
  while (samples_.size() > 2 && samples_.front().seconds < seconds - kGridVelocityWindow)
    samples_.pop_front();
  setOffsetX(x);
  return true;
}

bool ZQLivePaneGrid::panReleased(QPointF global, double seconds) {
  if (swallowPress_) {
    swallowPress_ = false;
    return true;
  }
  if (pan_ != Pan::Active) {
    pan_ = Pan::None;
    return false;
  }
  panMoved(global, seconds);
  pan_ = Pan::None;
  // Trims down to a single sample, unlike panMoved, which keeps two. A finger that rested half a
  // second before lifting leaves just the release sample, dt is 0, and the speed counts as 0.
  while (samples_.size() > 1 && samples_.front().seconds < seconds - kGridVelocityWindow)
    samples_.pop_front();
  const double dt = samples_.back().seconds - samples_.front().seconds;
  // The speed is in points of offset per second: 30 points over 0.1 s give 300, positive towards
  // later pages.
  endPan(dt > 0 ? (samples_.back().x - samples_.front().x) / dt : 0);
  return true;
}

void ZQLivePaneGrid::beginPan() {
  pan_ = Pan::Active;
  // The widget under the finger lets go of its press: the pane's long-press
  // timer stops, and its tap is refused while the grid holds the gesture.
  if (!pressTarget_) return;
  // Makes eventFilter let this release through to the widget instead of reading it as the end of
  // the pan. sendEvent returns once the event is handled, so the flag covers no other mouse event.
  synthesizing_ = true;
  // A release far outside the widget ends the press without counting as a click on it.
  const QPointF away(-1e6, -1e6);
  QMouseEvent release(QEvent::MouseButtonRelease, away, away, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(pressTarget_, &release);
  synthesizing_ = false;
}

void ZQLivePaneGrid::endPan(double velocity) {
  settleOn(zq_live::zqGridPageAfterPan(startOffsetX_, contentOffset().x(), velocity, pageWidth(),
                                       pageCount()));
}

// Claims the shared pane gestures and may be called again while the claim is held. On false
// somebody else has the gesture and the caller must not scroll.
bool ZQLivePaneGrid::holdPaneGestures() {
  if (holdingPanes_) return true;
  if (!zq_live::ZQLivePaneGestures::shared().admitDrag(0, false)) return false;
  holdingPanes_ = true;
  return true;
}

void ZQLivePaneGrid::releasePaneGestures() {
  if (!holdingPanes_) return;
  holdingPanes_ = false;
  zq_live::ZQLivePaneGestures::shared().dragStep(zq_live::ZQPaneDragState::Cancelled, 0);
}

// Expects the gestures to be held already and gives them back on either path: at once when there
// is nowhere to go, otherwise when the animation finishes.
void ZQLivePaneGrid::settleOn(int64_t page) {
  const double from = contentOffset().x();
  const double to = std::clamp(static_cast<double>(page) * pageWidth(), 0.0, maxOffsetX());
  // Already on the page to within half a point: nothing is animated and neither deceleration
  // callback fires.
  if (std::fabs(to - from) < 0.5) {
    releasePaneGestures();
    return;
  }
  if (willBeginDecelerating) willBeginDecelerating();
  auto *settle = new QVariantAnimation(this);
  settle->setDuration(kSettleMs);
  settle->setEasingCurve(QEasingCurve::OutCubic);
  settle->setStartValue(from);
  settle->setEndValue(to);
  connect(settle, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &x) { setOffsetX(x.toDouble()); });
  connect(settle, &QVariantAnimation::finished, this, [this, to] {
    setOffsetX(to);
    finishSettle();
  });
  // Stored before the start, so that an animation ending at once would still have its pointer
  // cleared by finishSettle rather than set afterwards.
  settle_ = settle;
  platform::ui::Animations::start(settle);
}

void ZQLivePaneGrid::finishSettle() {
  // The settle and the claim are cleared before the callback, so that code called from it can turn
  // the page again.
  settle_ = nullptr;
  releasePaneGestures();
  if (didEndDecelerating) didEndDecelerating();
}

// --- events -----------------------------------------------------------------

bool ZQLivePaneGrid::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  // Overlays are dealt with first, so that their mouse events are not taken for pans. Their events
  // are watched and passed on.
  if (std::any_of(titleOverlays_.begin(), titleOverlays_.end(),
                  [&](const QPointer<QWidget> &o) { return o == watched; })) {
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
        type == QEvent::Hide)
      placeTitles();
    return false;
  }
  if (type == QEvent::Resize) {
    if (watched->property(kGridStillHost).toBool())
      gridLayoutStills(static_cast<QWidget *>(watched));
    return false;
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return false;
  if (synthesizing_) return false;
  auto *mouse = static_cast<QMouseEvent *>(event);
  // A mouse event that a child ignores is offered to its parent, and this filter sits on both. The
  // same type, time and position mark it as already handled, so one press or move is not counted
  // twice.
  const SeenEvent key{type, mouse->timestamp(), mouse->globalPosition()};
  if (key.type == seen_.type && key.timestamp == seen_.timestamp && key.global == seen_.global)
    return false;
  seen_ = key;
  const double seconds = static_cast<double>(mouse->timestamp()) / 1000.0;
  switch (type) {
    case QEvent::MouseButtonPress:
      if (mouse->button() == Qt::LeftButton)
        panPressed(mouse->globalPosition(), seconds, gridCellOf(watched), watched);
      // The pane gets the press as well, since whether it becomes a tap or a page turn is not
      // known until it moves.
      return false;
    case QEvent::MouseMove: return panMoved(mouse->globalPosition(), seconds);
    default:
      return mouse->button() == Qt::LeftButton && panReleased(mouse->globalPosition(), seconds);
  }
}

void ZQLivePaneGrid::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QScrollArea::mousePressEvent(event);
  // A press on the grid itself has no cell and no widget to release, so panMoved uses its own
  // slope test and beginPan sends nothing.
  panPressed(event->globalPosition(), event->timestamp() / 1000.0, nullptr, nullptr);
  event->accept();
}

void ZQLivePaneGrid::mouseMoveEvent(QMouseEvent *event) {
  if (!panMoved(event->globalPosition(), event->timestamp() / 1000.0))
    QScrollArea::mouseMoveEvent(event);
}

void ZQLivePaneGrid::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton ||
      !panReleased(event->globalPosition(), event->timestamp() / 1000.0))
    QScrollArea::mouseReleaseEvent(event);
}

void ZQLivePaneGrid::wheelEvent(QWheelEvent *event) {
  const QPoint pixels = event->pixelDelta();
  const QPoint angle = event->angleDelta();
  // Angles come in eighths of a degree, so a common notch of 120 becomes 15. Pixel deltas are
  // preferred where the device gives them.
  const double dx = pixels.isNull() ? angle.x() / 8.0 : pixels.x();
  const double dy = pixels.isNull() ? angle.y() / 8.0 : pixels.y();
  const bool sideways = std::fabs(dx) > std::fabs(dy);
  const double seconds = static_cast<double>(event->timestamp()) / 1000.0;
  switch (event->phase()) {
    case Qt::ScrollBegin: return event->accept();
    case Qt::ScrollMomentum:
      // The trackpad's own glide after the fingers lift gives way to the
      // settle.
      return sideways ? event->accept() : event->ignore();
    case Qt::ScrollUpdate: {
      if (!wheelPanning_) {
        // The first update with a sideways lead claims the gesture. Later ones go on turning the
        // page even if they drift up or down; vertical scrolling before that is left to the
        // parent.
        if (!sideways || !scrollEnabled_ || settle_ || pan_ != Pan::None || !holdPaneGestures())
          return event->ignore();
        wheelPanning_ = true;
        startOffsetX_ = contentOffset().x();
        samples_ = {{seconds, startOffsetX_}};
      }
      // Adds to the last sample rather than to the scroll bar's value, so fractions of a point are
      // not lost to rounding.
      const double x = samples_.back().x - dx;
      samples_.push_back({seconds, x});
      while (samples_.size() > 2 && samples_.front().seconds < seconds - kGridVelocityWindow)
        samples_.pop_front();
      setOffsetX(x);
      return event->accept();
    }
    case Qt::ScrollEnd: {
      if (!wheelPanning_) return event->ignore();
      wheelPanning_ = false;
      const double dt = samples_.back().seconds - samples_.front().seconds;
      endPan(dt > 0 ? (samples_.back().x - samples_.front().x) / dt : 0);
      return event->accept();
    }
    case Qt::NoScrollPhase:
    default: {
      // A wheel's notch turns one page: a sideways one, or a plain wheel's
      // (towards the person is the next page, as a list scrolls on).
      const int turn = sideways ? angle.x() : angle.y();
      const bool plain = event->modifiers() == Qt::NoModifier;
      if (turn == 0 || (!sideways && !plain) || !scrollEnabled_) return event->ignore();
      // Notches arriving during a settle are taken and dropped, so a fast spin turns one page per
      // settle and does not scroll something behind the grid.
      if (settle_ || pan_ != Pan::None) return event->accept();
      if (!holdPaneGestures()) return event->ignore();
      const int64_t page = std::llround(contentOffset().x() / std::max(1, pageWidth()));
      // A notch of -120 goes forward one page, +120 back one. At the first or last page the target
      // is where the grid already stands, and settleOn gives the claim straight back.
      settleOn(std::clamp<int64_t>(page + (turn < 0 ? 1 : -1), 0,
                                   std::max<int64_t>(0, pageCount() - 1)));
      return event->accept();
    }
  }
}

void ZQLivePaneGrid::keyPressEvent(QKeyEvent *event) {
  int step = 0;
  switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_PageUp:
    case Qt::Key_Left: step = -1; break;
    default: return QScrollArea::keyPressEvent(event);
  }
  event->accept();
  // With a modifier the key is still accepted but turns nothing, which also keeps QScrollArea from
  // scrolling by it.
  if (event->modifiers() == Qt::NoModifier) turnPage(step);
}

void ZQLivePaneGrid::turnPage(int step) {
  if (!scrollEnabled_ || settle_ || pan_ != Pan::None) return;
  const int64_t page = std::llround(contentOffset().x() / std::max(1, pageWidth()));
  const int64_t next = std::clamp<int64_t>(page + step, 0, std::max<int64_t>(0, pageCount() - 1));
  // The page is compared before the claim is made; otherwise the claim would be held with no
  // settle to release it.
  if (next == page || !holdPaneGestures()) return;
  settleOn(next);
}

void ZQLivePaneGrid::resizeEvent(QResizeEvent *event) {
  // A maximise or a dragged edge changes the page's width: the page shown
  // stays whole rather than the offset in pixels, which would show two
  // halves side by side.
  const bool atRest = laidOutPageWidth_ > 0 && pan_ == Pan::None && !settle_;
  // Uses the page width of the last layout, as pageWidth() may already give the new one. Offset
  // 800 at width 400 is page 2, which becomes offset 1000 at width 500. During a pan or settle the
  // page is -1 and the offset is not corrected.
  const int64_t page = atRest ? std::llround(contentOffset().x() / laidOutPageWidth_) : -1;
  QScrollArea::resizeEvent(event);
  layoutContent();
  laidOutPageWidth_ = std::max(1, pageWidth());
  if (page >= 0) {
    // The new layout may have fewer pages, so the remembered page is capped at the last one.
    const int64_t last = std::max<int64_t>(0, pageCount() - 1);
    const double x = static_cast<double>(std::min(page, last)) * laidOutPageWidth_;
    if (contentOffset().x() != x) setContentOffset({x, contentOffset().y()});
  }
  placeVisibleCells(false);
}

void ZQLivePaneGrid::scrollContentsBy(int dx, int dy) {
  QScrollArea::scrollContentsBy(dx, dy);
  // The cells are placed before didScroll, so a listener asking for visibleCells gets those of the
  // new offset.
  placeVisibleCells(false);
  if (didScroll) didScroll();
}
