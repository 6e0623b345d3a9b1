// The calendar panel: the month calendar with its title and the
// start-time wheels (zq_custom_time_picker_view.cpp).
#include "app/playback/screens/zq_record_calendar_views.h"

#include <QPainter>
#include <algorithm>

#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_layout_support.h"

// ------------------------------------------------------------------ panel

ZQCalendarBgView::ZQCalendarBgView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCalendarBgView");
  calendarView = new ZQCustomCalendarView(this);
  datePickerView = ZQCustomTimePickerView::instanceView(this);
  calendarTitleView = new ZQCustomCalendarTitleView(this);
  calendarView->calendarTitleView = calendarTitleView;
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  hide();
}

namespace {
// The panel's parts: a title 44 high, a month of five weeks 272 high (a
// sixth week 50 more), and the wheels 230 wide beside it in landscape, 223
// high (over the home bar's inset) under it in portrait; the wheels'
// margins fit three rows.
constexpr int kCalendarPanelTitle = 44;
constexpr int kCalendarPanelMonth = 272;
constexpr int kCalendarPanelSixthRow = 50;
constexpr int kCalendarPanelWheelsWide = 230;
constexpr int kCalendarPanelWheelsHigh = 223;
constexpr int kCalendarPanelLandWidth = 406 + kCalendarPanelWheelsWide;
}  // namespace

void ZQCalendarBgView::calculateCurrentMonthRows() {
  extraHeight = calendarView->rows() >= 6 ? kCalendarPanelSixthRow : 0;
}

void ZQCalendarBgView::updateFrameWith(bool land) {
  land_ = land;
  calculateCurrentMonthRows();
  const QSize screen = zqkit::screenSize();
  bottomInset_ = zq_live_layout::profile().bottomInset();
  const int extra = static_cast<int>(extraHeight);
  if (land) {
    const int w = std::min(screen.width(), kCalendarPanelLandWidth);
    const int h = std::min(screen.height(), kCalendarPanelTitle + kCalendarPanelMonth + extra);
    setGeometry((screen.width() - w) / 2, (screen.height() - h) / 2, w, h);
  } else {
    const int h = kCalendarPanelTitle + kCalendarPanelMonth + extra + kCalendarPanelWheelsHigh +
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
    const int month = kCalendarPanelMonth + static_cast<int>(extraHeight);
    calendarView->setGeometry(0, datePickerView->y() - month, w, month);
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
