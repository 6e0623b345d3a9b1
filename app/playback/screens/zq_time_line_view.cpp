// The time line's offset, width and pan; its drawing comes with the time
// line's work.
#include "app/playback/screens/zq_time_line_view.h"

#include <QMouseEvent>
#include <QPainter>

ZQTimeLineView::ZQTimeLineView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQTimeLineView");
}

void ZQTimeLineView::initialize() {
  if (halfHourWidth_ <= 0 && width() > 0) halfHourWidth_ = width() / 8.0;
  update();
}

void ZQTimeLineView::setXOffset(double offset) {
  xOffset_ = offset;
  if (delegate_) delegate_->timeLine(this, offset);
}

void ZQTimeLineView::setHalfHourWidth(double width) {
  if (width <= 0) return;
  if (halfHourWidth_ > 0) {
    const double ratio = width / halfHourWidth_;
    xOffset_ *= ratio;
    clipRecordStart_ *= ratio;
  }
  halfHourWidth_ = width;
}

void ZQTimeLineView::setIsClipRecord(bool clip) {
  isClipRecord_ = clip;
  update();
}

void ZQTimeLineView::setClipRecordStart(double xOffset) { clipRecordStart_ = xOffset; }

void ZQTimeLineView::panBegan(QPointF at) { panLast_ = at; }

void ZQTimeLineView::panMoved(QPointF at) {
  const QPointF translation(at.x() - panLast_.x(), 0);
  panLast_ = at;
  xOffset_ += translation.x();
  update();
  if (delegate_) delegate_->timeLine(this, translation, 2);
}

void ZQTimeLineView::panEnded(QPointF at) {
  panMoved(at);
  if (delegate_) delegate_->timeLine(this, QPointF(), 3);
}

void ZQTimeLineView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setPen(QColor("#b2b2b2"));
  painter.drawLine(0, height() - 1, width(), height() - 1);
}

void ZQTimeLineView::mousePressEvent(QMouseEvent *event) { panBegan(event->position()); }
void ZQTimeLineView::mouseMoveEvent(QMouseEvent *event) { panMoved(event->position()); }
void ZQTimeLineView::mouseReleaseEvent(QMouseEvent *event) { panEnded(event->position()); }
