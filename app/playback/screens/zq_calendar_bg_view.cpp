/*
 * Shows a white rounded panel holding the month calendar, its title and the date wheels, and
 * slides it to the frames for portrait or landscape. Each layout first counts the rows of the
 * calendar's month, since they decide the panel's extra height, then moves the panel and its three
 * children together in one group. The corners and the wheels' inner layout are settled once that
 * group has finished.
 */
#include "app/playback/screens/zq_calendar_bg_view.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/zq_record_bars_layout.h"
#include "platform/ui/animations.h"

namespace {

constexpr int kCalendarBgSlideMs = 300;
// Shared by the painted background and the corner radius set after a slide, so that the two agree.
constexpr double kCalendarBgCornerRadius = 6;

// Starts from where the view is at the moment of the call, so a slide that replaces a stopped one
// goes on without a jump. The group owns the animation.
void calendarBgMove(QParallelAnimationGroup *group, QWidget *view, const QRect &to) {
  auto *move = new QPropertyAnimation(view, "geometry");
  move->setDuration(platform::ui::Animations::duration(kCalendarBgSlideMs));
  move->setStartValue(view->geometry());
  move->setEndValue(to);
  group->addAnimation(move);
}

}  // namespace

ZQCalendarBgView::ZQCalendarBgView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCalendarBgView");
  hide();
  const QSize screen = zqkit::screenSize();
  datePickerView = ZQCustomTimePickerView::instanceView(this);
  calendarView = new ZQCustomCalendarView(this);
  calendarView->setGeometry(zq_live_layout::toRect(
      zq_playback::zqCalendarPanelCalendarAtCreation(screen.width(), screen.height())));
  calendarTitleView = new ZQCustomCalendarTitleView(this);
  calendarView->calendarTitleView = calendarTitleView;
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  // Stacked calendar, wheels, title.
  datePickerView->raise();
  // Siblings stack in the order they were made, which would leave the wheels, made first, under
  // the calendar.
  calendarTitleView->raise();
}

// Rows counted on the calendar's own Sunday-first grid: a locale that
// starts its weeks on Monday would count September 2018 in five.
void ZQCalendarBgView::calculateCurrentMonthRows() {
  extraHeight = zq_playback::zqCalendarPanelExtraHeight(calendarView->rows());
}

void ZQCalendarBgView::updateFrameWith(bool land) {
  // Has to come before the frames, which take extraHeight.
  calculateCurrentMonthRows();
  const QSize screen = zqkit::screenSize();
  const auto f = zq_playback::zqCalendarPanelFrames(
      screen.width(), screen.height(), land, zq_live_layout::profile().bottomInset(), extraHeight);
  // A layout still running gives way: its end would undo this one.
  if (slide_) slide_->stop();
  auto *slide = new QParallelAnimationGroup(this);
  calendarBgMove(slide, this, zq_live_layout::toRect(f.panel));
  // The children's frames are relative to the panel, which is itself moving, so they travel with
  // it as well.
  calendarBgMove(slide, calendarTitleView, zq_live_layout::toRect(f.title));
  calendarBgMove(slide, calendarView, zq_live_layout::toRect(f.calendar));
  calendarBgMove(slide, datePickerView, zq_live_layout::toRect(f.picker));
  // The line is put in place at once and takes no part in the slide.
  datePickerView->line->setGeometry(zq_live_layout::toRect(f.pickerLine));
  datePickerView->line->raise();
  // A slide stopped midway does not emit finished, so this runs only for a layout that reaches its
  // end.
  connect(slide, &QAbstractAnimation::finished, this, [this] {
    zq_live_layout::setCornerRadius(this, kCalendarBgCornerRadius);
    // Framed while hidden, the wheels would hear of their size only when
    // shown.
    datePickerView->layoutSubviews();
  });
  slide_ = slide;
  platform::ui::Animations::start(slide);
}

void ZQCalendarBgView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // Drawn to the present size, so the background keeps up while the panel slides.
  p.drawRoundedRect(QRectF(rect()), kCalendarBgCornerRadius, kCalendarBgCornerRadius);
}
