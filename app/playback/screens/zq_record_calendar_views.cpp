// The calendar panel: the calendar's day cells and month grid, and the
// panel that holds them with its title and the start-time wheels
// (zq_custom_time_picker_view.cpp).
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

void calendarViewsFill(QWidget *view, const QColor &colour) {
  view->setAutoFillBackground(true);
  QPalette p = view->palette();
  p.setColor(QPalette::Window, colour);
  view->setPalette(p);
}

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
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("cornerRadius", 3.0);
  }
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

void ZQCalendarComponentView::setSelected(bool selected) {
  calendarViewsTextColour(textLabel, selected ? Qt::white : Qt::black);
  static_cast<CalendarViewsDot *>(dotView)->setColour(selected ? QColor(Qt::white)
                                                               : zqRecordCalendarThemeColour());
}

void ZQCalendarComponentView::resizeEvent(QResizeEvent *) {
  // The number 40 wide and as high as the cell, in its middle; the dot
  // centred across, its top 12 above the number's bottom.
  textLabel->setGeometry((width() - 40) / 2, 0, 40, height());
  dotView->setGeometry((width() - 6) / 2, textLabel->geometry().bottom() + 1 - 12, 6, 6);
}

ZQCustomCalendarView::ZQCustomCalendarView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCustomCalendarView");
  calendarViewsFill(this, Qt::white);
  weekView_ = ZQCalendarWeekView::initWithWeekNameArr(
      {"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"}, this);
  todayIndicatorView = new ZQCalendarIndicatorView(this);
  selectedIndicatorView = new ZQCalendarIndicatorView(this);
  for (int i = 0; i < 42; ++i) {
    auto *cell = new ZQCalendarComponentView(this);
    connect(cell, &QPushButton::clicked, this, [this, cell] { componentDidTap(cell); });
    cells_.push_back(cell);
  }
  updateCalendarToCurrentMonth(std::nullopt);
  reloadViewAnimated(false);
}

void ZQCustomCalendarView::updateCalendarToCurrentMonth(std::optional<double> date) {
  const tagVEXTALTime t =
      ZQPublicUtil::getGregorianTimeStructWithDate(date ? *date : platform::dateNow());
  currentYear = t.dwYear;
  currentMonth = t.dwMonth;
  currentDay = t.dwDay;
}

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
    cell->setSelected(false);
    if (!day.inMonth) calendarViewsTextColour(cell->textLabel, QColor("#c0c0c0"));
    if (day.inMonth && static_cast<uint64_t>(day.day) == currentDay) {
      dateString = std::to_string(currentYear) + "-" + std::to_string(currentMonth) + "-" +
                   std::to_string(currentDay);
      todayIndicatorView->attachTo(cell);
      cell->setSelected(true);
    }
  }
}

void ZQCustomCalendarView::jumpToMonth_(int32_t year, int32_t month) {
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

void ZQCustomCalendarView::updateCalenerViewWithCurrentMonth(uint64_t month,
                                                             const std::vector<int> &videoArrary) {
  if (month != currentMonth || videoArrary.empty()) return;
  for (ZQCalendarComponentView *cell : cells_) {
    const zq_playback::ZQCalendarDay &day = cell->representedDate;
    if (!day.inMonth || day.day < 1) continue;
    const auto entry = static_cast<size_t>(day.day - 1);
    // The list comes from the device: a short one marks only the days it has.
    if (entry < videoArrary.size() && videoArrary[entry] != 0) cell->dotView->show();
  }
}

void ZQCustomCalendarView::componentDidTap(ZQCalendarComponentView *cell) {
  if (!cell) return;
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  const zq_playback::ZQCalendarDay &day = cell->representedDate;
  dateString =
      std::to_string(day.year) + "-" + std::to_string(day.month) + "-" + std::to_string(day.day);
  if (!day.inMonth) {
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
  for (ZQCalendarIndicatorView *indicator : {todayIndicatorView, selectedIndicatorView})
    if (auto *had = qobject_cast<ZQCalendarComponentView *>(indicator->attachingView.data()))
      had->setSelected(false);
  todayIndicatorView->attachTo(nullptr);
  currentDay = static_cast<uint64_t>(day.day);
  selectedIndicatorView->attachTo(cell);
  cell->setSelected(true);
}

void ZQCustomCalendarView::resizeEvent(QResizeEvent *) {
  const int header = 30;
  weekView_->setGeometry(0, 0, width(), header);
  const double cellWidth = width() / 7.0;
  const double cellHeight = std::max(0, height() - header) / 6.0;
  for (size_t i = 0; i < cells_.size(); ++i) {
    const int col = static_cast<int>(i % 7), row = static_cast<int>(i / 7);
    cells_[i]->setGeometry(static_cast<int>(col * cellWidth),
                           header + static_cast<int>(row * cellHeight), static_cast<int>(cellWidth),
                           static_cast<int>(cellHeight));
  }
  for (ZQCalendarIndicatorView *indicator : {todayIndicatorView, selectedIndicatorView})
    if (indicator->attachingView) indicator->attachTo(indicator->attachingView);
}

// ------------------------------------------------------------------ panel

ZQCalendarBgView::ZQCalendarBgView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCalendarBgView");
  calendarView = new ZQCustomCalendarView(this);
  datePickerView = ZQCustomTimePickerView::instanceView(this);
  calendarTitleView = new ZQCustomCalendarTitleView(this);
  calendarView->calendarTitleView = calendarTitleView;
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle));
  hide();
}

namespace {
// The panel's parts: a title 44 high, a month of six weeks 272 high, and
// the wheels 230 wide beside it in landscape, 223 high (over the home
// bar's inset) under it in portrait; the wheels' margins fit three rows.
constexpr int kCalendarPanelTitle = 44;
constexpr int kCalendarPanelMonth = 272;
constexpr int kCalendarPanelWheelsWide = 230;
constexpr int kCalendarPanelWheelsHigh = 223;
constexpr int kCalendarPanelLandWidth = 406 + kCalendarPanelWheelsWide;
}  // namespace

void ZQCalendarBgView::updateFrameWith(bool land) {
  land_ = land;
  const QSize screen = zqkit::screenSize();
  bottomInset_ = zq_live_layout::profile().bottomInset();
  if (land) {
    const int w = std::min(screen.width(), kCalendarPanelLandWidth);
    const int h = std::min(screen.height(), kCalendarPanelTitle + kCalendarPanelMonth);
    setGeometry((screen.width() - w) / 2, (screen.height() - h) / 2, w, h);
  } else {
    const int h = kCalendarPanelTitle + kCalendarPanelMonth + kCalendarPanelWheelsHigh +
                  static_cast<int>(bottomInset_);
    setGeometry(0, screen.height() - h, screen.width(), h);
  }
  placeParts_();
}

void ZQCalendarBgView::resizeEvent(QResizeEvent *) { placeParts_(); }

void ZQCalendarBgView::placeParts_() {
  const int w = width(), h = height();
  if (land_) {
    const int month = std::max(0, w - kCalendarPanelWheelsWide);
    calendarTitleView->setGeometry(0, 0, w, kCalendarPanelTitle);
    calendarView->setGeometry(0, kCalendarPanelTitle, month, h - kCalendarPanelTitle);
    datePickerView->setGeometry(month, kCalendarPanelTitle, w - month, h - kCalendarPanelTitle);
    datePickerView->line->setGeometry(0, 0, 1, datePickerView->height());
  } else {
    const int wheels = kCalendarPanelWheelsHigh + static_cast<int>(bottomInset_);
    datePickerView->setGeometry(0, h - wheels, w, wheels);
    calendarView->setGeometry(0, datePickerView->y() - kCalendarPanelMonth, w, kCalendarPanelMonth);
    calendarTitleView->setGeometry(0, calendarView->y() - kCalendarPanelTitle, w,
                                   kCalendarPanelTitle);
    datePickerView->line->setGeometry(0, 0, w, 1);
  }
  // Framed while hidden, the wheels would hear of their size only when shown.
  datePickerView->layoutSubviews();
  datePickerView->line->raise();
}

void ZQCalendarBgView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(rect()), 6, 6);
}
