#include "app/playback/screens/zq_record_slider_catcher.h"

#include <QMouseEvent>
#include <cmath>

#include "app/kit/screens/zq_kit_view_support.h"

ZQRecordSliderCatcher::ZQRecordSliderCatcher(QWidget *parent, std::function<void()> action)
    : QWidget(parent), action_(std::move(action)) {
  setObjectName("sliderCatcher");
  zqkit::setTag(this, kTag);
}

void ZQRecordSliderCatcher::mousePressEvent(QMouseEvent *event) {
  pressedAt_ = event->position();
  event->accept();
}

void ZQRecordSliderCatcher::mouseReleaseEvent(QMouseEvent *event) {
  constexpr double kTapTravel = 10, kSwipeTravel = 30;
  const QPointF d = event->position() - pressedAt_;
  const bool tap = std::abs(d.x()) + std::abs(d.y()) < kTapTravel;
  const bool swipe = std::abs(d.x()) >= kSwipeTravel && std::abs(d.x()) > std::abs(d.y());
  event->accept();
  if ((tap || swipe) && action_) action_();
}
