/*
 * Sets a pane view's geometry, opacity and lift animation during a drag; the scale and alpha also
 * stay on the view as dynamic properties, and running lifts are found again by object name alone.
 */
#include "app/panes/screens/zq_pane_drag_look.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <cmath>

#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "platform/ui/animations.h"

namespace zq_pane_drag {

// The size is rounded first and the corner taken from it: base 320x240 at 1.1 about (200, 150)
// gives 352x264 at (24, 18).
void place(ZQLiveCollectionViewCell *cell, QPointF centre, QSize base, double scale) {
  const int w = static_cast<int>(std::lround(base.width() * scale));
  const int h = static_cast<int>(std::lround(base.height() * scale));
  cell->setGeometry(static_cast<int>(std::lround(centre.x() - w / 2.0)),
                    static_cast<int>(std::lround(centre.y() - h / 2.0)), w, h);
  cell->setProperty("zq.dragScale", scale);
}

// Scales about the view's middle, so `scale` must not be 0: at 1.1, (352, 264) becomes (176, 132)
// / 1.1 + (160, 120) = (320, 240).
QPointF unscaled(const ZQLiveCollectionViewCell *cell, QPointF position, QSize base, double scale) {
  const QPointF half(cell->width() / 2.0, cell->height() / 2.0);
  const QPointF baseHalf(base.width() / 2.0, base.height() / 2.0);
  return (position - half) / scale + baseHalf;
}

void fade(ZQLiveCollectionViewCell *cell, double alpha) {
  cell->setProperty("zq.dragAlpha", alpha);
  if (alpha >= 1) {
    // Qt deletes the effect held until now, so the next fade below 1 makes a new one.
    cell->setGraphicsEffect(nullptr);
    return;
  }
  auto *effect = qobject_cast<QGraphicsOpacityEffect *>(cell->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(cell);
    cell->setGraphicsEffect(effect);
  }
  effect->setOpacity(alpha);
}

void startLift(ZQLiveCollectionViewCell *cell, const char *animationName, int ms, QObject *context,
               std::function<void(double)> step) {
  auto *lift = new QVariantAnimation(cell);
  lift->setObjectName(animationName);
  lift->setDuration(ms);
  lift->setStartValue(0.0);
  lift->setEndValue(1.0);
  QObject::connect(
      lift, &QVariantAnimation::valueChanged, context,
      [step = std::move(step)](const QVariant &progress) { step(progress.toDouble()); });
  platform::ui::Animations::start(lift);
}

// Stopping leaves the progress where it was; no last step to 1 is sent.
void stopLift(ZQLiveCollectionViewCell *cell, const char *animationName) {
  for (auto *lift : cell->findChildren<QVariantAnimation *>(animationName)) lift->stop();
}

}  // namespace zq_pane_drag
