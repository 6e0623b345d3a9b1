/*
 * Builds the portrait date pill and lays it out. The constructor makes the pill's own parts: the
 * search button, the clock icon, the separator line and a group that holds the icon.
 * updateChoseDateViewWith then borrows the alarm-event button and the two labels from the tool
 * set, asks zqChoseDatePlaces for the frames and applies them. The borrowed parts join the pill
 * only in that call, so the owner sizes the pill first and calls it afterwards.
 */
#include "app/playback/screens/zq_chose_date_view.h"

#include <QFontMetricsF>
#include <cmath>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/zq_record_bars_layout.h"

namespace {

// The width `sample` takes in the label's font, whole points up.
double choseDateTextWidth(const QLabel *label, const char *sample) {
  // Rounded up so that a fraction of a point is not cut off the text: 70.2 becomes 71.
  return std::ceil(QFontMetricsF(label->font()).horizontalAdvance(QString::fromLatin1(sample)));
}

// The frame is in the coordinates of `into`, so the label gets its parent before its geometry.
void choseDateLabel(QLabel *label, QWidget *into, const QRect &frame) {
  zq_live_layout::placeIn(label, into);
  label->setGeometry(frame);
  zqSetRole(label, "listTextClear");
}

}  // namespace

ZQChoseDateView::ZQChoseDateView(ZQrecordButton *tools, QWidget *parent)
    : QWidget(parent), tools_(tools) {
  setObjectName("ZQChoseDateView");
  zq_live_layout::setViewColor(this, Qt::white);
  searchButton = new QPushButton(this);
  searchButton->setObjectName("searchButton");
  searchButton->setFlat(true);
  searchButton->setFocusPolicy(Qt::NoFocus);
  zqSetRole(searchButton, "plainButton");
  // The delegate is read at each tap, so it can be set after construction; with none the tap is
  // dropped. It is a plain pointer, so the owner must clear it before the delegate goes.
  connect(searchButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->onSearchButtonClick();
  });
  searchImageView = new QLabel(this);
  searchImageView->setObjectName("searchImageView");
  searchImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
  searchImageView->setPixmap(zqRecordBarPicture("time_select_normal1", QSize(24, 24)));
  searchImageView->setProperty("image", QString("time_select_normal1"));
  alarmEventLine = new QWidget(this);
  alarmEventLine->setObjectName("alarmEventLine");
  zq_live_layout::setViewColor(alarmEventLine, ZQKitStyle::colour(ZQKitPalette::kPaleBlue));
  // A starting place worked out from the screen, since the pill has no layout yet: a screen 390
  // wide gives (390 - 250) / 2 + 55 = 125. The line stays hidden until a layout with the
  // alarm-event button gives it a frame inside the pill.
  alarmEventLine->setGeometry((zqkit::screenSize().width() - 250) / 2 + 55, 0, 1,
                              searchButton->height());
  alarmEventLine->hide();
  group_ = new QWidget(this);
  group_->setObjectName("dateGroup");
  group_->setAttribute(Qt::WA_TransparentForMouseEvents);
  zq_live_layout::placeIn(searchImageView, group_);
}

// Only the corners follow a resize. The parts keep their old frames until updateChoseDateViewWith
// runs again.
void ZQChoseDateView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  zq_live_layout::setCornerRadius(this, zq_playback::kZQChoseDatePillRadius);
}

void ZQChoseDateView::updateChoseDateViewWith(bool showAlarmEvent) {
  // tools_ turns null when the tool set is destroyed; the borrowed parts are then skipped and both
  // text widths count as 0.
  QPushButton *alarm = tools_ ? tools_->alarmEventButton() : nullptr;
  QLabel *date = tools_ ? tools_->dateLabel() : nullptr;
  QLabel *time = tools_ ? tools_->timeLabel() : nullptr;
  zq_live_layout::placeIn(searchButton, this);
  if (alarm) zq_live_layout::placeIn(alarm, this);
  zq_live_layout::placeIn(alarmEventLine, this);
  zq_live_layout::placeIn(group_, this);
  // Measured on fixed samples and not on the text shown, so the places do not shift as the time
  // runs.
  const double dw = date ? choseDateTextWidth(date, "2044-04-04") : 0;
  const double tw = time ? choseDateTextWidth(time, "04:44:44") : 0;
  zq_live_layout::setCornerRadius(searchButton, zq_playback::kZQChoseDateSearchRadius);
  const auto p = zq_playback::zqChoseDatePlaces(width(), height(), dw, tw, showAlarmEvent);
  // Without the alarm-event button the layout still keeps it as a child of the pill, only hidden
  // and with its last frame.
  if (alarm) {
    alarm->setVisible(p.alarmShown);
    if (p.alarmShown) alarm->setGeometry(zq_live_layout::toRect(p.alarm));
  }
  alarmEventLine->setVisible(p.alarmShown);
  if (p.alarmShown) alarmEventLine->setGeometry(zq_live_layout::toRect(p.line));
  searchButton->setGeometry(zq_live_layout::toRect(p.search));
  zq_live_layout::setCornerRadius(searchButton, zq_playback::kZQChoseDateSearchRadius);
  searchImageView->setGeometry(zq_live_layout::toRect(p.icon));
  // The labels' frames count from the group's corner, the group's own from the pill's.
  if (date) choseDateLabel(date, group_, zq_live_layout::toRect(p.date));
  if (time) choseDateLabel(time, group_, zq_live_layout::toRect(p.time));
  group_->setGeometry(zq_live_layout::toRect(p.group));
  group_->show();
  // A tap anywhere over the date and time is the search button's.
  searchButton->raise();
}
