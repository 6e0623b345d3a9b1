#include "app/panes/screens/ptz_control_view.h"

#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include "app/kit/screens/zq_kit_style.h"

#include "platform/foundation/timer.h"

namespace {

// Up-left first, clockwise; the place of each as a fraction of the view.
struct PtzArrowPlace {
  const char *glyph;
  double x, y;
};
constexpr PtzArrowPlace kPtzArrowPlaces[8] = {
    {"\u25E4", 0.08, 0.08}, {"\u25B2", 0.5, 0.08}, {"\u25E5", 0.92, 0.08}, {"\u25B6", 0.92, 0.5},
    {"\u25E2", 0.92, 0.92}, {"\u25BC", 0.5, 0.92}, {"\u25E3", 0.08, 0.92}, {"\u25C0", 0.08, 0.5},
};

}  // namespace

PTZControlView::PTZControlView(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  for (size_t i = 0; i < arrows_.size(); ++i) {
    auto *arrow = new QLabel(QString::fromUtf8(kPtzArrowPlaces[i].glyph), this);
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setFixedSize(28, 28);
    arrow->setStyleSheet(
        ZQKitStyle::sheet(
            "color: %1; background: %2; border-radius: $searchRadius;font-size: $detailSize;")
            .arg(ZQKitStyle::shade(ZQKitPalette::kWhite, ZQKitPalette::kPtzArrowAlpha),
                 ZQKitStyle::cover(ZQKitPalette::kPtzArrowGroundAlpha)));
    // The arrows only show the directions; the touch anywhere steers.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrows_[i] = arrow;
  }
  placeArrows();
}

PTZControlView::~PTZControlView() { stopLongPressTimer(); }

void PTZControlView::stopLongPressTimer() {
  if (longPressTimer_) longPressTimer_->invalidate();
  longPressTimer_.reset();
}

void PTZControlView::touchBegan(QPointF position) {
  touching_ = true;
  touchAt_ = position;
  // The grid is cut from the pane's size as it is now: a hidden view gets
  // its resize event only when shown.
  if (delegate_) delegate_->setFrameSize(width(), height());
  if (delegate_) delegate_->startPtzWithLocation(position.x(), position.y());
  stopLongPressTimer();
  if (!longPressAttached_) return;
  QPointer<PTZControlView> self(this);
  longPressTimer_ =
      platform::Timer::scheduled(kLongPressMs / 1000.0, false, [self](platform::Timer &) {
        if (self) self->longPressBegan();
      });
}

void PTZControlView::touchEnded(QPointF position) {
  stopLongPressTimer();
  if (longPressRunning_) {
    longPressRunning_ = false;
    if (delegate_)
      delegate_->handleLongPressPtz(zq_live::ZQPtzGestureState::Ended, position.x(), position.y());
    return;
  }
  if (!touching_) return;
  touching_ = false;
  if (delegate_) delegate_->stopPtz();
}

void PTZControlView::holdLost() {
  if (touching_ || longPressRunning_) touchEnded(touchAt_);
}

void PTZControlView::longPressBegan() {
  if (!touching_ || !longPressAttached_) return;
  longPressRunning_ = true;
  if (delegate_) delegate_->setFrameSize(width(), height());
  if (delegate_)
    delegate_->handleLongPressPtz(zq_live::ZQPtzGestureState::Began, touchAt_.x(), touchAt_.y());
  // The recogniser cancels the touch it took over; the pane ignores that
  // stop while the long press runs.
  touching_ = false;
  if (delegate_) delegate_->stopPtz();
}

void PTZControlView::setArrowButtonsHidden(bool hidden) {
  for (QLabel *arrow : arrows_) arrow->setHidden(hidden);
}

void PTZControlView::attachPtzLongPress(bool attached) {
  longPressAttached_ = attached;
  if (!attached) stopLongPressTimer();
}

bool PTZControlView::event(QEvent *event) {
  // Another window taking the focus (or a dialog of the program's own)
  // keeps the release from this view.
  if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide) holdLost();
  return QWidget::event(event);
}

void PTZControlView::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) touchBegan(event->position());
}

void PTZControlView::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) touchEnded(event->position());
}

void PTZControlView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (delegate_) delegate_->setFrameSize(width(), height());
  placeArrows();
}

void PTZControlView::placeArrows() {
  for (size_t i = 0; i < arrows_.size(); ++i) {
    QLabel *arrow = arrows_[i];
    const int x = static_cast<int>(kPtzArrowPlaces[i].x * width()) - arrow->width() / 2;
    const int y = static_cast<int>(kPtzArrowPlaces[i].y * height()) - arrow->height() / 2;
    arrow->move(std::clamp(x, 0, std::max(0, width() - arrow->width())),
                std::clamp(y, 0, std::max(0, height() - arrow->height())));
  }
}
