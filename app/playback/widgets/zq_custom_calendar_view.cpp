/*
 * Shows a month as a fixed grid of 42 day buttons that are refilled, not rebuilt, when the month
 * changes. month_ decides which day each cell stands for, and applyMonth_() copies that into the
 * cells; two circles under the grid mark today and the chosen day. Changes are animated over a
 * picture of the old look, and finishSlide_() ends a running one before the next change or layout.
 * Swipes and taps on another month's days go to the title bar's delegate, whose owner moves the
 * calendar.
 */
#include "app/playback/widgets/zq_custom_calendar_view.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_calendar_week_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/widgets/zq_record_calendar_pictures.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/animations.h"

namespace {

constexpr int kCustomCalendarWeekTop = 6;
constexpr int kCustomCalendarWeekHeight = 18;
// Rows keep this height whatever the view's: six take 300 under the 24 of the week header, so a
// view lower than 324 cuts off the last ones.
constexpr int kCustomCalendarRowHeight = 50;
constexpr double kCustomCalendarCellShare = 0.142;  // of the row's width, not a seventh
constexpr int kCustomCalendarRows = 6;
constexpr int kCustomCalendarColumns = 7;
// A press that travels this far across, more across than down, is a swipe.
constexpr double kCustomCalendarSwipeTravel = 30;

// QEasingCurve takes a plain function without further arguments, so each spring constant needs a
// function of its own.
qreal customCalendarSlideCurve(qreal t) { return zq_playback::zqCalendarSpring(2.0, t); }
qreal customCalendarSelectCurve(qreal t) { return zq_playback::zqCalendarSpring(0.7, t); }

void customCalendarFill(QWidget *view, const QColor &colour) {
  view->setAutoFillBackground(true);
  QPalette p = view->palette();
  p.setColor(QPalette::Window, colour);
  view->setPalette(p);
}

// Both roles: a label inside a button draws in the button's text role.
void customCalendarTextColour(QWidget *view, const QColor &colour) {
  QPalette p = view->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::ButtonText, colour);
  view->setPalette(p);
}

// `picture` laid over `frame` of `parent`, passing touches through.
QLabel *customCalendarSnapshot(QWidget *parent, const QPixmap &picture, const QRect &frame) {
  auto *label = new QLabel(parent);
  label->setObjectName("calendarSnapshot");
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setPixmap(picture);
  label->setGeometry(frame);
  // A child made after its parent is on screen stays hidden until it is shown.
  label->show();
  label->raise();
  return label;
}

}  // namespace

ZQCustomCalendarView::ZQCustomCalendarView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCustomCalendarView");
  customCalendarFill(this, Qt::white);
  // Set before makeUIElements_(), which hands it to both circles. A later change of the colour
  // shows at the next reloadViewAnimated().
  todayIndicatorColor = zqRecordCalendarThemeColour();
  makeUIElements_();
  const platform::DateComponents now = ZQPublicUtil::dateComponentsFromDate(platform::dateNow());
  // This only sets the month: the cells have no text until reloadViewAnimated() or jumpToMonth()
  // runs applyMonth_().
  month_.updateCalendarToCurrentMonth(static_cast<uint64_t>(now.year),
                                      static_cast<uint64_t>(now.month), 0);
}

ZQCustomCalendarView::~ZQCustomCalendarView() = default;

void ZQCustomCalendarView::makeUIElements_() {
  // The names in the language the screen's other texts are read in: English
  // only while an English table is in use. The app's own texts are Chinese,
  // so an English desktop without one reads Chinese names under a Chinese
  // title, never English names in a Chinese screen.
  const bool english = platform::Localizer::languageInUse().rfind("en", 0) == 0;
  const std::vector<QString> names =
      english ? std::vector<QString>{"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"}
              : std::vector<QString>{"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
  weekView = ZQCalendarWeekView::initWithWeekNameArr(names, this);
  weekView->setWeekdayHeaderWeekendTextColor(QColor::fromRgbF(0.4f, 0.4f, 0.4f));
  weekView->setWeekdayHeaderTextColor(QColor::fromRgbF(0.75f, 0.25f, 0.25f));

  contentWrapperView = new QWidget(this);
  contentWrapperView->setObjectName("contentWrapperView");
  // The circles lie under the grid, whose rows and cells are clear.
  todayIndicatorView = new ZQCalendarIndicatorView(contentWrapperView);
  todayIndicatorView->setObjectName("todayIndicatorView");
  selectedIndicatorView = new ZQCalendarIndicatorView(contentWrapperView);
  selectedIndicatorView->setObjectName("selectedIndicatorView");
  todayIndicatorView->hide();
  selectedIndicatorView->hide();
  // Made after the circles, so it stacks over them. attachTo()'s stackUnder() cannot do that here:
  // it works between siblings, and the day cells are children of the rows.
  contentView = new QWidget(contentWrapperView);
  contentView->setObjectName("contentView");
  followSwipes_(contentView);
  for (int r = 1; r <= kCustomCalendarRows; ++r) {
    auto *row = new QWidget(contentView);
    row->setProperty("tag", r);
    rows_.push_back(row);
    followSwipes_(row);
    for (int c = 0; c < kCustomCalendarColumns; ++c) {
      auto *cell = new ZQCalendarComponentView(row);
      // The tags 101 to 107 repeat in each row, so a tag alone does not name a day;
      // componentDidTap() goes by the place in componentViews_.
      cell->setProperty("tag", 101 + c);
      connect(cell, &QPushButton::clicked, this, [this, cell] { componentDidTap(cell); });
      followSwipes_(cell);
      // Row after row, so the index is row * 7 + column, both from 0: row 2, column 3 is cell 17.
      // applyMonth_() and layoutGrid_() rely on this order matching month_'s cells.
      componentViews_.push_back(cell);
    }
  }
  configureIndicatorViews_();
  // Needs the week header, the circles and all rows and cells in place, as it moves each of them.
  layoutGrid_();
}

// Cells, rows and the grid are each watched, since a press goes to the innermost widget under it:
// a cell, the strip right of the last cell, or the space below the rows.
void ZQCustomCalendarView::followSwipes_(QWidget *view) { view->installEventFilter(this); }

// Without a date it takes the current moment. Nothing is redrawn here; reloadViewAnimated() has to
// follow to show the month.
void ZQCustomCalendarView::updateCalendarToCurrentMonth(std::optional<double> date) {
  const platform::DateComponents c =
      ZQPublicUtil::dateComponentsFromDate(date ? *date : platform::dateNow());
  month_.updateCalendarToCurrentMonth(static_cast<uint64_t>(c.year), static_cast<uint64_t>(c.month),
                                      static_cast<uint64_t>(c.day));
}

void ZQCustomCalendarView::configureIndicatorViews_() {
  selectedIndicatorView->attachTo(nullptr);
  todayIndicatorView->setColor(todayIndicatorColor);
  selectedIndicatorView->setColor(todayIndicatorColor);
}

// The picture must be taken after the last animation has ended and before the cells change. A null
// picture stands for no dissolve, which is also the case while the view is not visible.
void ZQCustomCalendarView::reloadViewAnimated(bool animated) {
  finishSlide_();
  const QPixmap before = animated && isVisible() ? grab() : QPixmap();
  // applyMonth_() attaches this circle only when the month has a cell for today, so it has to come
  // off first or it would stay over another month's day.
  todayIndicatorView->attachTo(nullptr);
  configureIndicatorViews_();
  month_.reload();
  applyMonth_();
  if (before.isNull()) return;
  // The old look dissolves into the new.
  snapshot_ = customCalendarSnapshot(this, before, rect());
  auto *fade = new QGraphicsOpacityEffect(snapshot_);
  snapshot_->setGraphicsEffect(fade);
  auto *dissolve = new QPropertyAnimation(fade, "opacity", this);
  dissolve->setDuration(platform::ui::Animations::duration(500));
  dissolve->setStartValue(1.0);
  dissolve->setEndValue(0.0);
  // The handler holds this picture, not the member, which may by then stand for a newer one; it
  // turns null if finishSlide_() has deleted the picture.
  QPointer<QLabel> picture = snapshot_;
  connect(dissolve, &QAbstractAnimation::finished, this, [picture] {
    if (picture) {
      picture->hide();
      picture->deleteLater();
    }
  });
  // Kept in the same member as a month's slide, so finishSlide_() ends either kind.
  slide_ = dissolve;
  platform::ui::Animations::start(dissolve);
}

// Callers detach both circles first. Only today's is put back here; the chosen day gets its circle
// in componentDidTap().
void ZQCustomCalendarView::applyMonth_() {
  const zq_playback::ZQCalendarMonthGrid &grid = month_.grid();
  for (size_t i = 0; i < componentViews_.size() && i < grid.cells.size(); ++i) {
    ZQCalendarComponentView *cell = componentViews_[i];
    const zq_playback::ZQCalendarDay &day = grid.cells[i];
    cell->representedDate = day;
    cell->dotView->setVisible(month_.dotShown(i));
    // Resets the text to black, so it has to come before the grey for days of other months, which
    // it would overwrite.
    cell->setSelected(false);
    cell->textLabel->setFont(systemFontOfSize(16));
    if (static_cast<uint64_t>(day.month) != month_.currentMonth())
      customCalendarTextColour(cell->textLabel, Qt::lightGray);
    cell->textLabel->setText(day.blank ? QString() : QString::number(day.day));
  }
  if (const auto today = month_.todayCell()) {
    // At scale 0 before attachTo() shows it, so the circle does not flash at full size before it
    // grows.
    todayIndicatorView->setScale(0);
    todayIndicatorView->attachTo(componentViews_[*today]);
    growIndicator_(todayIndicatorView, 300, 0);
    componentViews_[*today]->setSelected(true);
  }
}

// `damping` only picks the curve: above 0 the spring of customCalendarSelectCurve(), whose 0.7 is
// fixed there, otherwise an ease in and out.
void ZQCustomCalendarView::growIndicator_(ZQCalendarIndicatorView *indicator, int ms,
                                          double damping) {
  // Two growths at once would both write the scale. stop() sends no finished(), so the old one
  // does not jump the circle to full size.
  for (QVariantAnimation *running :
       indicator->findChildren<QVariantAnimation *>(Qt::FindDirectChildrenOnly))
    running->stop();
  auto *grow = new QVariantAnimation(indicator);
  grow->setDuration(platform::ui::Animations::duration(ms));
  grow->setStartValue(0.0);
  grow->setEndValue(1.0);
  QEasingCurve curve(QEasingCurve::InOutQuad);
  if (damping > 0) curve.setCustomType(customCalendarSelectCurve);
  grow->setEasingCurve(curve);
  connect(grow, &QVariantAnimation::valueChanged, indicator,
          [indicator](const QVariant &v) { indicator->setScale(v.toDouble()); });
  // An instant one reports no value: it ends whole.
  connect(grow, &QAbstractAnimation::finished, indicator, [indicator] { indicator->setScale(1); });
  platform::ui::Animations::start(grow);
}

// Takes the month before the year. The order matters: end the last slide, take the picture, then
// change month_, whose answer gives the direction.
void ZQCustomCalendarView::jumpToMonth(uint64_t month, uint64_t year) {
  finishSlide_();
  // The grid as it was drawn, circles included.
  const QPixmap before = contentWrapperView->grab();
  const bool forward = month_.jumpToMonth(month, year);
  todayIndicatorView->attachTo(nullptr);
  selectedIndicatorView->attachTo(nullptr);
  const QRect frame = contentWrapperView->geometry();
  snapshot_ = customCalendarSnapshot(this, before, frame);
  // Filled while the grid still stands at 0, because attachTo() maps the day's place through it.
  // Today's circle belongs to the wrapper, so it grows at its final place while the grid slides
  // in.
  applyMonth_();
  // The way across is twice the grid's height: 248 high gives 496, more than a width of 375. Going
  // forward the new grid starts off the right edge and the old picture leaves to the left; going
  // back it is the other way round.
  const int shift = (forward ? 2 : -2) * contentView->height();
  contentView->move(shift, 0);

  auto *fade = new QGraphicsOpacityEffect(snapshot_);
  snapshot_->setGraphicsEffect(fade);
  auto *group = new QParallelAnimationGroup(this);
  const int ms = platform::ui::Animations::duration(300);
  QEasingCurve curve;
  curve.setCustomType(customCalendarSlideCurve);
  auto *out = new QPropertyAnimation(snapshot_, "pos", group);
  out->setStartValue(frame.topLeft());
  out->setEndValue(frame.topLeft() - QPoint(shift, 0));
  auto *gone = new QPropertyAnimation(fade, "opacity", group);
  gone->setStartValue(1.0);
  gone->setEndValue(0.0);
  auto *in = new QPropertyAnimation(contentView, "pos", group);
  in->setStartValue(QPoint(shift, 0));
  in->setEndValue(QPoint(0, 0));
  // All three run equally long on one curve, so the picture and the new grid move in step.
  for (QPropertyAnimation *a : {out, gone, in}) {
    a->setDuration(ms);
    a->setEasingCurve(curve);
    group->addAnimation(a);
  }
  QPointer<QLabel> picture = snapshot_;
  connect(group, &QAbstractAnimation::finished, this, [picture] {
    if (picture) {
      picture->hide();
      picture->deleteLater();
    }
  });
  slide_ = group;
  platform::ui::Animations::start(group);
}

void ZQCustomCalendarView::finishSlide_() {
  // A month change during the last one's slide starts from its end.
  if (slide_ && slide_->state() == QAbstractAnimation::Running)
    slide_->setCurrentTime(slide_->totalDuration());
  // The animation's own handler only hides the picture and deletes it later; here it goes at once.
  // Without a picture this does nothing.
  delete snapshot_;
  // Back to the origin even when no slide was running, since the circles are placed from the
  // cells' position in the wrapper.
  contentView->move(0, 0);
}

void ZQCustomCalendarView::jumpToPreviousMonth() {
  // The pair comes month first, then year: from 2025-1 it is 12 and 2024.
  const auto [month, year] = month_.previousMonth();
  jumpToMonth(month, year);
}

void ZQCustomCalendarView::jumpToNextMonth() {
  const auto [month, year] = month_.nextMonth();
  jumpToMonth(month, year);
}

// When month_ turns the answer down, the dots stay as they are. Otherwise dots are only switched
// on; applyMonth_() is what hides those of the month before.
void ZQCustomCalendarView::updateCalenerViewWithCurrentMonth(
    uint64_t month, const std::vector<int32_t> &videoArrary) {
  if (!month_.updateCalenerViewWithCurrentMonth(month, videoArrary)) return;
  for (size_t i = 0; i < componentViews_.size(); ++i)
    if (month_.dotShown(i)) componentViews_[i]->dotView->show();
}

void ZQCustomCalendarView::componentDidTap(ZQCalendarComponentView *cell) {
  const auto at = std::find(componentViews_.begin(), componentViews_.end(), cell);
  if (at == componentViews_.end()) return;
  const auto index = static_cast<size_t>(at - componentViews_.begin());
  // Blank cells are still buttons and do send clicks; they end here, before the alert timer is
  // reset.
  if (month_.grid().cells[index].blank) return;
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  // Read before month_ takes the tap and moves the selection; afterwards the cell that has to lose
  // its white text could no longer be found.
  const std::optional<size_t> today = month_.todayCell(), selected = month_.selectedCell();
  ZQCustomCalendarTitleViewDelegate *delegate =
      calendarTitleView ? calendarTitleView->delegate : nullptr;
  switch (month_.componentDidTap(index)) {
    case zq_playback::ZQCalendarTap::Ignored: return;
    case zq_playback::ZQCalendarTap::NextMonth:
      // The month changes through the owner, who also writes the title. Without a delegate the tap
      // does nothing more.
      if (delegate) delegate->jumpToNextMonth();
      return;
    case zq_playback::ZQCalendarTap::PreviousMonth:
      if (delegate) delegate->jumpToPreviousMonth();
      return;
    case zq_playback::ZQCalendarTap::Selected: break;
  }
  // The first tap takes the circle off the owner's day.
  todayIndicatorView->attachTo(nullptr);
  if (today) componentViews_[*today]->setSelected(false);
  if (selected) componentViews_[*selected]->setSelected(false);
  selectedIndicatorView->setScale(0);
  selectedIndicatorView->attachTo(cell);
  growIndicator_(selectedIndicatorView, 500, 0.7);
  // Comes after the resets above, so a second tap on the chosen day, or one on today, still ends
  // white.
  cell->setSelected(true);
}

// A swipe to the left brings the next month, one to the right the previous. The alert timer is
// reset even when there is no delegate to tell.
void ZQCustomCalendarView::handleSwipes(SwipeDirection direction) {
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  ZQCustomCalendarTitleViewDelegate *delegate =
      calendarTitleView ? calendarTitleView->delegate : nullptr;
  if (!delegate) return;
  if (direction == SwipeDirection::Left)
    delegate->jumpToNextMonth();
  else
    delegate->jumpToPreviousMonth();
}

// Measures from the left button's press to the next release. From (200, 100) to (160, 110) is -40
// across and 10 down, a swipe to the left; 25 across is too short, and 40 across with 50 down is
// too steep, so both pass on as ordinary releases.
bool ZQCustomCalendarView::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto *press = static_cast<QMouseEvent *>(event);
    if (press->button() == Qt::LeftButton) pressedAt_ = press->globalPosition();
  } else if (event->type() == QEvent::MouseButtonRelease && pressedAt_) {
    auto *release = static_cast<QMouseEvent *>(event);
    const QPointF d = release->globalPosition() - *pressedAt_;
    pressedAt_.reset();
    if (std::abs(d.x()) >= kCustomCalendarSwipeTravel && std::abs(d.x()) > std::abs(d.y())) {
      // A swipe, not a tap on the day it started on.
      if (auto *button = qobject_cast<QAbstractButton *>(watched)) button->setDown(false);
      handleSwipes(d.x() < 0 ? SwipeDirection::Left : SwipeDirection::Right);
      // Swallowing the release keeps the day from being clicked. The button never sees it, which
      // is why it was lifted by hand above.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ZQCustomCalendarView::resizeEvent(QResizeEvent *) { layoutGrid_(); }

void ZQCustomCalendarView::layoutGrid_() {
  finishSlide_();
  const int w = width();
  weekView->setGeometry(0, kCustomCalendarWeekTop, w, kCustomCalendarWeekHeight);
  const int top = kCustomCalendarWeekTop + kCustomCalendarWeekHeight;
  // Never negative while the view is lower than the header's 24.
  contentWrapperView->setGeometry(0, top, w, std::max(0, height() - top));
  contentView->setGeometry(contentWrapperView->rect());
  const double cellWidth = kCustomCalendarCellShare * w;
  for (int r = 0; r < kCustomCalendarRows; ++r) {
    rows_[static_cast<size_t>(r)]->setGeometry(0, r * kCustomCalendarRowHeight, w,
                                               kCustomCalendarRowHeight);
    for (int c = 0; c < kCustomCalendarColumns; ++c) {
      // Both edges are rounded, not the width, so neighbours meet without gap or overlap. At 375
      // wide a cell is 53.25: column 3, counted from 0, runs from 160 to 213, and the last column
      // ends at 373, leaving 2 free.
      const int left = static_cast<int>(std::lround(c * cellWidth));
      const int right = static_cast<int>(std::lround((c + 1) * cellWidth));
      componentViews_[static_cast<size_t>(r * kCustomCalendarColumns + c)]->setGeometry(
          left, 0, right - left, kCustomCalendarRowHeight);
    }
  }
  // The circles follow their resized cells, but only where one is attached: after a tap has taken
  // today's circle off, a resize must not bring it back.
  if (const auto today = month_.todayCell())
    if (todayIndicatorView->attachingView) todayIndicatorView->attachTo(componentViews_[*today]);
  if (const auto selected = month_.selectedCell())
    if (selectedIndicatorView->attachingView)
      selectedIndicatorView->attachTo(componentViews_[*selected]);
}
