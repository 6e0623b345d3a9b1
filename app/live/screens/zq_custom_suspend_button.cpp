#include "app/live/screens/zq_custom_suspend_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_hang_up_view.h"
#include "app/live/screens/zq_live_talk_pictures.h"
#include "platform/ui/screen_metrics.h"

namespace {

// A press that moves less than this is a tap.
constexpr double kSuspendTapSlop = 6;

ZQSuspendScreen suspendScreenOf(const QWidget *window) {
  ZQSuspendScreen s;
  if (const auto mode = platform::ui::ScreenMetrics::modePixelSize()) {
    s.modeWidth = mode->width();
    s.modeHeight = mode->height();
  }
  const QSize size = window ? window->size() : zqkit::screenSize();
  s.windowWidth = size.width();
  s.windowHeight = size.height();
  return s;
}

int suspendOrientationOf(const QWidget *window) {
  using platform::ui::Orientation;
  switch (platform::ui::ScreenMetrics::statusBarOrientation(window)) {
    case Orientation::LandscapeLeft: return 4;
    case Orientation::LandscapeRight: return 3;
    default: return 1;
  }
}

}  // namespace

ZQCustomSuspendButton::ZQCustomSuspendButton(QWidget *window, QRectF frame,
                                             zq_live::ZQVoiceIntercomManager &manager)
    : QWidget(window),
      manager_(manager),
      placement_(frame.width(), frame.height(), suspendScreenOf(window),
                 suspendOrientationOf(window)) {
  resize(frame.size().toSize());
  move(frame.topLeft().toPoint());
  placement_.startPoint = {frame.center().x(), frame.center().y()};
  placement_.moveWithTranslation({0, 0});
  placement_.dragBoundary();
  placeAtCentre_();
  if (window) window->installEventFilter(this);
}

ZQSuspendScreen ZQCustomSuspendButton::screenNow_() const {
  return suspendScreenOf(parentWidget());
}

void ZQCustomSuspendButton::placeAtCentre_() {
  const ZQSuspendPoint c = placement_.center();
  move(static_cast<int>(c.x - width() / 2.0), static_cast<int>(c.y - height() / 2.0));
  raise();
}

bool ZQCustomSuspendButton::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    placement_.orientationChanged(suspendOrientationOf(parentWidget()), screenNow_());
    placeAtCentre_();
  }
  return QWidget::eventFilter(watched, event);
}

void ZQCustomSuspendButton::mousePressEvent(QMouseEvent *event) {
  pressedAt_ = event->scenePosition();
  dragged_ = false;
}

void ZQCustomSuspendButton::mouseMoveEvent(QMouseEvent *event) {
  if (!pressedAt_) return;
  const QPointF t = event->scenePosition() - *pressedAt_;
  if (!dragged_ && std::hypot(t.x(), t.y()) < kSuspendTapSlop) return;
  dragged_ = true;
  placement_.moveWithTranslation({t.x(), t.y()});
  placeAtCentre_();
}

void ZQCustomSuspendButton::mouseReleaseEvent(QMouseEvent *event) {
  if (!pressedAt_) return;
  pressedAt_.reset();
  if (dragged_) {
    placement_.dragBoundary();
    return;
  }
  if (rect().contains(event->position().toPoint())) manager_.onbuttonClicked();
}

void ZQCustomSuspendButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawPixmap(0, 0, zqLiveTalkPicture("live_talk_suspend", size()));
}

void ZQLiveTalkButtonHost::showSuspendButton(double x, double y, double width, double height) {
  QWidget *window = zqkit::keyWindow();
  if (!window) return;
  if (button_) button_->deleteLater();
  button_ = new ZQCustomSuspendButton(window, QRectF(x, y, width, height), manager_);
  button_->setObjectName("talkSuspendButton");
  button_->show();
}

void ZQLiveTalkButtonHost::removeSuspendButtonFromWindow() {
  if (!button_) return;
  button_->hide();
  button_->deleteLater();
  button_ = nullptr;
}

void ZQLiveTalkButtonHost::showHangUpView() { ZQHangUpView::showHangUpView(); }

ZQSuspendScreen ZQLiveTalkButtonHost::screen() const { return suspendScreenOf(zqkit::keyWindow()); }

std::shared_ptr<ZQLiveTalkButtonHost> zqInstallLiveTalkButtonHost(
    zq_live::ZQVoiceIntercomManager &manager) {
  auto host = std::make_shared<ZQLiveTalkButtonHost>(manager);
  manager.setButtonHost(host);
  return host;
}
