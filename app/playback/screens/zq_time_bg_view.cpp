/*
 * Shows a time line under a fixed middle mark and passes zoom gestures on. Touch pinches arrive
 * through event() and wheel turns through wheelEvent(), and both end in handlePinch, which hands
 * them to the delegate. The date and time labels are borrowed from the tools object. Placement
 * uses the view's current size, so addView and addDateLabe have to follow a change of size.
 */
#include "app/playback/screens/zq_time_bg_view.h"

#include <QLabel>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_record_bars_layout.h"

namespace {

void timeBgLabel(QLabel *label, QWidget *into, const QRect &frame, Qt::Alignment alignment) {
  // The parent comes first because the frame is in its coordinates.
  zq_live_layout::placeIn(label, into);
  label->setGeometry(frame);
  label->setAlignment(alignment | Qt::AlignVCenter);
  zqSetRole(label, "onDark");
  label->raise();
}

}  // namespace

ZQTimeBgView::ZQTimeBgView(ZQrecordButton *tools, QWidget *parent)
    : QWidget(parent), tools_(tools) {
  setObjectName("ZQTimeBgView");
  timeLineView = new ZQTimeLineView(this);
  timeLineView->isSectionPlay = false;
  middleLineView = new QWidget(this);
  middleLineView->setObjectName("middleLineView");
  // Mouse events pass through the mark, so a drag that starts on it still reaches the time line
  // beneath.
  middleLineView->setAttribute(Qt::WA_TransparentForMouseEvents);
  zq_live_layout::setViewColor(middleLineView, ZQKitStyle::colour(ZQKitPalette::kTimeMark));
  // Without this Qt sends the view no pinch gesture events.
  grabGesture(Qt::PinchGesture);
}

void ZQTimeBgView::addView() {
  const auto p = zq_playback::zqTimeBgPlaces(width(), height());
  middleLineView->setGeometry(zq_live_layout::toRect(p.middleLine));
  timeLineView->setGeometry(zq_live_layout::toRect(p.timeLine));
  // Runs after the geometry is set, so that the time line starts from its new size.
  timeLineView->initialize();
}

void ZQTimeBgView::addDateLabe() {
  if (!tools_) return;
  const auto p = zq_playback::zqTimeBgPlaces(width(), height());
  timeBgLabel(tools_->dateLabel(), this, zq_live_layout::toRect(p.dateLabel), Qt::AlignRight);
  timeBgLabel(tools_->timeLabel(), this, zq_live_layout::toRect(p.timeLabel), Qt::AlignLeft);
}

void ZQTimeBgView::handlePinch(ZQPinchGestureRecognizer &gesture) {
  // Without a delegate the pinch has no effect.
  if (delegate) delegate->handlePinchAction(gesture);
}

bool ZQTimeBgView::event(QEvent *event) {
  // touchPinch_ carries the pinch from one event to the next.
  if (zqRecordTouchPinch(event, touchPinch_,
                         [this](ZQPinchGestureRecognizer &g) { handlePinch(g); }))
    return true;
  return QWidget::event(event);
}

void ZQTimeBgView::wheelEvent(QWheelEvent *event) {
  // A turn that is no pinch is ignored, so Qt offers it to the parent.
  if (zqRecordWheelPinch(event, 1.1, [this](ZQPinchGestureRecognizer &g) { handlePinch(g); }))
    event->accept();
  else
    event->ignore();
}
