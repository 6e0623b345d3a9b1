/*
 * Shows and hides the player's bars around a single one-shot timer. A tap or pointer movement
 * leads to showControls(), which shows the bars and starts the count afresh; when the timer fires,
 * the bars fade unless the pointer rests on them. `opacity_` holds the state aimed for, not what
 * is drawn at the moment, and the fade's end checks it before hiding anything.
 */
#include "app/files/screens/zq_video_controls_panel.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>
#include <utility>

#include "app/kit/screens/zq_pointer_bars.h"
#include "platform/foundation/timer.h"
#include "platform/ui/animations.h"

namespace {

constexpr double kVideoHideSeconds = 3.0;

}  // namespace

ZQVideoControlsPanel::ZQVideoControlsPanel(Host &host, QWidget *screen, QWidget *controlBar,
                                           QWidget *header, QWidget *toolBar)
    : host_(host), controlBar_(controlBar), header_(header), toolBar_(toolBar) {
  // The tool bar gets no opacity effect, as it is hidden at once and never faded.
  for (QWidget *bar : {controlBar_, header_})
    bar->setGraphicsEffect(new QGraphicsOpacityEffect(bar));
  ZQPointerBars::Hooks hooks;
  // Upright and turned alike, the bars hide by themselves.
  hooks.hiding = [] { return true; };
  hooks.shown = [this] { return opacity_ > 0; };
  hooks.show = [this] { showControls(); };
  hooks.bars = [this] { return std::vector<QWidget *>{controlBar_, header_, toolBar_}; };
  pointer_ = new ZQPointerBars(screen, std::move(hooks));
}

ZQVideoControlsPanel::~ZQVideoControlsPanel() {
  // Its hooks hold a bare `this`, so it must go before the panel does. The QPointer reads null if
  // it has been destroyed already, and deleting null does nothing.
  delete pointer_.data();
  cancelHideTimer();
}

void ZQVideoControlsPanel::setControlsOpacity(double opacity) {
  if (fade_) fade_->stop();  // deletes itself
  opacity_ = opacity;
  for (QWidget *bar : {controlBar_, header_}) {
    if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(bar->graphicsEffect()))
      effect->setOpacity(opacity);
    bar->setVisible(opacity > 0);
  }
}

void ZQVideoControlsPanel::fadeControlsOut() {
  if (fade_) fade_->stop();
  // Set at the start of the fade, so a tap during it can put back 1 and the finished handler then
  // leaves the bars alone.
  opacity_ = 0;
  auto *group = new QParallelAnimationGroup(this);
  for (QWidget *bar : {controlBar_, header_}) {
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(bar->graphicsEffect());
    if (!effect) continue;
    auto *step = new QPropertyAnimation(effect, "opacity", group);
    step->setDuration(platform::ui::Animations::duration(500));
    // Starts from the opacity now drawn, so a fade begun from a partly faded state doesn't jump.
    step->setStartValue(effect->opacity());
    step->setEndValue(0.0);
  }
  connect(group, &QAbstractAnimation::finished, this, [this] {
    if (opacity_ > 0) return;
    controlBar_->hide();
    header_->hide();
  });
  fade_ = group;
  platform::ui::Animations::start(group);
}

void ZQVideoControlsPanel::scheduleHideTimer() {
  // A pending hide is not put off by this call; to count from now, cancel first as showControls()
  // does.
  if (hideTimer && hideTimer->isValid()) return;
  QPointer<ZQVideoControlsPanel> self(this);
  hideTimer = platform::Timer::scheduled(kVideoHideSeconds, false, [self](platform::Timer &) {
    if (!self) return;
    // The pointer resting on a bar keeps them for another 3 s.
    if (self->pointer_ && self->pointer_->holdsBars()) {
      // Dropped before scheduling again, so that the timer now firing can't be taken for a pending
      // one.
      self->hideTimer.reset();
      self->scheduleHideTimer();
      return;
    }
    self->hidePlayControlView();
  });
}

void ZQVideoControlsPanel::cancelHideTimer() {
  if (hideTimer) hideTimer->invalidate();
  hideTimer.reset();
}

void ZQVideoControlsPanel::hidePlayControlView() {
  fadeControlsOut();
  toolBar_->hide();
  cancelHideTimer();
}

void ZQVideoControlsPanel::tapAction() { showControls(); }

void ZQVideoControlsPanel::showControls() {
  setControlsOpacity(1);
  toolBar_->setVisible(!host_.landscape());
  cancelHideTimer();
  scheduleHideTimer();
}

void ZQVideoControlsPanel::screenPressed() { pictureReleased_ = false; }

void ZQVideoControlsPanel::screenReleased(const QMouseEvent &event) {
  // The picture leaves a tap's release to its parents: tapped a second
  // time here, the controls would come back at once.
  if (std::exchange(pictureReleased_, false)) return;
  if (event.button() == Qt::LeftButton) tapAction();
}

void ZQVideoControlsPanel::pictureEvent(const QEvent &event) {
  if (event.type() == QEvent::MouseButtonPress) {
    pictureReleased_ = false;
    pictureClickAt_ = static_cast<const QMouseEvent &>(event).position();
  }
  if (event.type() == QEvent::MouseButtonRelease &&
      static_cast<const QMouseEvent &>(event).button() == Qt::LeftButton) {
    // Set for a drag too, so that its release is not judged as a tap by the screen. A move of (3,
    // 2) has length 5 and is a tap; (40, 0) is a drag.
    pictureReleased_ = true;
    if ((static_cast<const QMouseEvent &>(event).position() - pictureClickAt_).manhattanLength() <
        8)
      tapAction();
  }
}
