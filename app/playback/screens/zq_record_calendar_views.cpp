// The calendar's day cells and month grid.
#include "app/playback/screens/zq_record_calendar_views.h"

#include <QPainter>
#include <algorithm>

#include "app/foundation/zq_public_util.h"
#include "app/kit/ui/zq_calendar_week_view.h"
#include "app/kit/ui/zq_kit_text.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_layout_support.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "app/playback/zq_calendar_title_layout.h"
#include "platform/foundation/dates.h"

namespace {

// A plain child widget doesn't paint its palette's window colour unless autoFillBackground is on.
void calendarViewsFill(QWidget *view, const QColor &colour) {
  view->setAutoFillBackground(true);
  QPalette p = view->palette();
  p.setColor(QPalette::Window, colour);
  view->setPalette(p);
}

// Labels take their text colour from WindowText and buttons from ButtonText, so setting both
// serves either kind.
void calendarViewsTextColour(QWidget *view, const QColor &colour) {
  QPalette p = view->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::ButtonText, colour);
  view->setPalette(p);
}

// The recording mark of a day: a dot of 6 points in its colour.
class CalendarViewsDot : public QWidget {
 public:
  explicit CalendarViewsDot(QWidget *parent) : QWidget(parent) {
    // Clicks pass through the dot to the cell button beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("cornerRadius", 3.0);
  }
  // The colour is kept in a dynamic property that paintEvent reads back. Setting such a property
  // doesn't repaint the widget, hence the update().
  void setColour(const QColor &colour) {
    setProperty("backgroundColor", colour);
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(property("backgroundColor").value<QColor>());
    p.drawEllipse(QRectF(rect()));
  }
};

}  // namespace

// ----------------------------------------------------------- month calendar

ZQCalendarComponentView::ZQCalendarComponentView(QWidget *parent) : QPushButton(parent) {
  setFlat(true);
  setStyleSheet("QPushButton { border: none; background: transparent; }");
  commonInit_();
}

void ZQCalendarComponentView::commonInit_() {
  textLabel = new QLabel(this);
  textLabel->setAlignment(Qt::AlignCenter);
  textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto *dot = new CalendarViewsDot(this);
  dot->setColour(QColor("#4d97e4"));
  dot->hide();
  dotView = dot;
}

// Only the colours of number and dot change here; the calendar places the indicators itself. Since
// the number always becomes white or black, any other text colour has to be set after this call.
// The cast relies on commonInit_ having created dotView as a CalendarViewsDot.
void ZQCalendarComponentView::setSelected(bool selected) {
  calendarViewsTextColour(textLabel, selected ? Qt::white : Qt::black);
  static_cast<CalendarViewsDot *>(dotView)->setColour(selected ? QColor(Qt::white)
                                                               : zqRecordCalendarThemeColour());
}

void ZQCalendarComponentView::resizeEvent(QResizeEvent *) {
  // The number 40 wide and as high as the cell, in its middle; the dot
  // centred across, its top 12 above the number's bottom.
  textLabel->setGeometry((width() - 40) / 2, 0, 40, height());
  // QRect::bottom() is one less than the real edge, hence the + 1. In a cell 50 high it returns
  // 49, so the dot's top is at 38.
  dotView->setGeometry((width() - 6) / 2, textLabel->geometry().bottom() + 1 - 12, 6, 6);
}

ZQCustomCalendarView::ZQCustomCalendarView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCustomCalendarView");
  calendarViewsFill(this, Qt::white);
  weekView_ = ZQCalendarWeekView::initWithWeekNameArr(
      {"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"}, this);
  todayIndicatorView = new ZQCalendarIndicatorView(this);
  selectedIndicatorView = new ZQCalendarIndicatorView(this);
  // Six weeks of seven days, matching the 7 columns and 6 rows in resizeEvent. The cells are made
  // once and refilled for each month, so a tap handler must read the cell's current
  // representedDate.
  for (int i = 0; i < 42; ++i) {
    auto *cell = new ZQCalendarComponentView(this);
    connect(cell, &QPushButton::clicked, this, [this, cell] { componentDidTap(cell); });
    cells_.push_back(cell);
  }
  // The reload reads the year, month and day set here and uses the cells and indicators, so it
  // comes last.
  updateCalendarToCurrentMonth(std::nullopt);
  reloadViewAnimated(false);
}

// No date means today. Only the three current fields change; the grid shows them after the next
// reloadViewAnimated.
void ZQCustomCalendarView::updateCalendarToCurrentMonth(std::optional<double> date) {
  const tagVEXTALTime t =
      ZQPublicUtil::getGregorianTimeStructWithDate(date ? *date : platform::dateNow());
  currentYear = t.dwYear;
  currentMonth = t.dwMonth;
  currentDay = t.dwDay;
}

// Refills the whole grid from the current year, month and day. Recording dots are hidden on the
// way, so updateCalenerViewWithCurrentMonth has to be called again after each reload to show them.
void ZQCustomCalendarView::reloadViewAnimated(bool) {
  for (ZQCalendarIndicatorView *indicator : {todayIndicatorView, selectedIndicatorView}) {
    indicator->attachTo(nullptr);
    indicator->setColor(zqRecordCalendarThemeColour());
  }
  navigationBarTitle = zq_playback::zqCalendarMonthTitle(currentYear, currentMonth);
  const auto grid = zq_playback::zqRecordingsMonthGrid(static_cast<int32_t>(currentYear),
                                                       static_cast<int32_t>(currentMonth));
  for (size_t i = 0; i < cells_.size() && i < grid.size(); ++i) {
    ZQCalendarComponentView *cell = cells_[i];
    const zq_playback::ZQCalendarDay &day = grid[i];
    cell->representedDate = day;
    cell->textLabel->setText(QString::number(day.day));
    cell->textLabel->setFont(systemFontOfSize(16));
    cell->dotView->hide();
    // This resets the number to black, so the grey for days outside the month must follow it.
    cell->setSelected(false);
    if (!day.inMonth) calendarViewsTextColour(cell->textLabel, QColor("#c0c0c0"));
    // Day numbers can occur twice in the grid, such as a 30 from the month before, so the number
    // alone doesn't identify the current day.
    if (day.inMonth && static_cast<uint64_t>(day.day) == currentDay) {
      dateString = std::to_string(currentYear) + "-" + std::to_string(currentMonth) + "-" +
                   std::to_string(currentDay);
      todayIndicatorView->attachTo(cell);
      cell->setSelected(true);
    }
  }
}

void ZQCustomCalendarView::jumpToMonth_(int32_t year, int32_t month) {
  // Year and month are stored first because the day limit below is worked out from them. Going
  // from 31 March to April gives day 30, and going back to March keeps 30.
  currentYear = static_cast<uint64_t>(year);
  currentMonth = static_cast<uint64_t>(month);
  // The chosen day stays, within the new month's length.
  currentDay = std::min<uint64_t>(currentDay, ZQPublicUtil::daysInMonth(currentMonth, currentYear));
  reloadViewAnimated(true);
}

void ZQCustomCalendarView::jumpToPreviousMonth() {
  const auto [y, m] = zq_playback::zqRecordingsMonthMoved(static_cast<int32_t>(currentYear),
                                                          static_cast<int32_t>(currentMonth), -1);
  jumpToMonth_(y, m);
}

void ZQCustomCalendarView::jumpToNextMonth() {
  const auto [y, m] = zq_playback::zqRecordingsMonthMoved(static_cast<int32_t>(currentYear),
                                                          static_cast<int32_t>(currentMonth), 1);
  jumpToMonth_(y, m);
}

// Entry 0 stands for day 1, and any value other than 0 marks the day. Dots are only added: a 0
// doesn't hide one that is already shown. A list for a month other than the one on display is
// ignored.
void ZQCustomCalendarView::updateCalenerViewWithCurrentMonth(uint64_t month,
                                                             const std::vector<int> &videoArrary) {
  if (month != currentMonth || videoArrary.empty()) return;
  for (ZQCalendarComponentView *cell : cells_) {
    const zq_playback::ZQCalendarDay &day = cell->representedDate;
    // A day below 1 would wrap to a huge index in the unsigned conversion that follows.
    if (!day.inMonth || day.day < 1) continue;
    const auto entry = static_cast<size_t>(day.day - 1);
    // The list comes from the device: a short one marks only the days it has.
    if (entry < videoArrary.size() && videoArrary[entry] != 0) cell->dotView->show();
  }
}

// A day of the shown month is selected in place, without a reload, so its recording dots stay. A
// day of a neighbouring month is passed to the title view's delegate as a month change; without a
// delegate the grid stays as it is, though dateString already names the tapped day.
void ZQCustomCalendarView::componentDidTap(ZQCalendarComponentView *cell) {
  if (!cell) return;
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  const zq_playback::ZQCalendarDay &day = cell->representedDate;
  dateString =
      std::to_string(day.year) + "-" + std::to_string(day.month) + "-" + std::to_string(day.day);
  if (!day.inMonth) {
    // The year is compared first, so January 2025 counts as later than December 2024 although its
    // month number is smaller.
    const bool later = day.year > static_cast<int32_t>(currentYear) ||
                       (day.year == static_cast<int32_t>(currentYear) &&
                        day.month > static_cast<int32_t>(currentMonth));
    if (calendarTitleView && calendarTitleView->delegate) {
      if (later)
        calendarTitleView->delegate->jumpToNextMonth();
      else
        calendarTitleView->delegate->jumpToPreviousMonth();
    }
    return;
  }
  // The old cells get their normal colours back while the indicators still point to them; once
  // detached, they could no longer be found. An indicator without a cell gives null in the cast
  // and is skipped.
  for (ZQCalendarIndicatorView *indicator : {todayIndicatorView, selectedIndicatorView})
    if (auto *had = qobject_cast<ZQCalendarComponentView *>(indicator->attachingView.data()))
      had->setSelected(false);
  todayIndicatorView->attachTo(nullptr);
  // Keeping the tapped day here lets a later month jump carry it over.
  currentDay = static_cast<uint64_t>(day.day);
  selectedIndicatorView->attachTo(cell);
  cell->setSelected(true);
}

void ZQCustomCalendarView::resizeEvent(QResizeEvent *) {
  const int header = 30;
  weekView_->setGeometry(0, 0, width(), header);
  const double cellWidth = width() / 7.0;
  // The height is held at 0 or more, so a view lower than the header doesn't give cells a negative
  // height.
  const double cellHeight = std::max(0, height() - header) / 6.0;
  for (size_t i = 0; i < cells_.size(); ++i) {
    // Cell 16 lands in column 2, row 2. Positions are multiplied from the fractional cell size and
    // only then cut to whole pixels, so rounding doesn't add up: at width 353 the last column
    // starts at 302, not 300.
    const int col = static_cast<int>(i % 7), row = static_cast<int>(i / 7);
    cells_[i]->setGeometry(static_cast<int>(col * cellWidth),
                           header + static_cast<int>(row * cellHeight), static_cast<int>(cellWidth),
                           static_cast<int>(cellHeight));
  }
  // The indicators are attached again only after the loop, when their cells have the new geometry.
  for (ZQCalendarIndicatorView *indicator : {todayIndicatorView, selectedIndicatorView})
    if (indicator->attachingView) indicator->attachTo(indicator->attachingView);
}
