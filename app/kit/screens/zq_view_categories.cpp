/*
 * Implements geometry shorthands, fades and corner masks as free functions that keep no state of
 * their own: whatever they change lives on the widget, as its geometry, its opacity effect or its
 * mask. Positions are in the parent's coordinates, except in the intersection test, which maps
 * both widgets to their window. Fractional values go through px() before they reach the widget.
 */
#include "app/kit/screens/zq_view_categories.h"

#include <QGraphicsOpacityEffect>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRegion>
#include <cmath>

#include "platform/ui/animations.h"

namespace {

// Halves round away from zero. A 31-wide widget centred on 25 wants x = 9.5 and gets 10, so its
// centre then reads 25.5.
int px(double v) { return static_cast<int>(std::lround(v)); }

// A negative width or height becomes 0.
void setFrame(QWidget *view, double x, double y, double w, double h) {
  view->setGeometry(px(x), px(y), std::max(0, px(w)), std::max(0, px(h)));
}

// Reuses the widget's opacity effect or installs one on first use. setGraphicsEffect() takes
// ownership and replaces an effect of another kind.
QGraphicsOpacityEffect *opacityOf(QWidget *view) {
  auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
  if (effect == nullptr) {
    effect = new QGraphicsOpacityEffect(view);
    view->setGraphicsEffect(effect);
  }
  return effect;
}

}  // namespace

QPointF zq_origin(const QWidget *v) { return v->geometry().topLeft(); }
void setZq_origin(QWidget *v, QPointF o) { v->move(px(o.x()), px(o.y())); }
QSizeF zq_size(const QWidget *v) { return v->size(); }
void setZq_size(QWidget *v, QSizeF s) {
  v->resize(std::max(0, px(s.width())), std::max(0, px(s.height())));
}
double zq_left(const QWidget *v) { return v->x(); }
void setZq_left(QWidget *v, double x) { v->move(px(x), v->y()); }
double zq_top(const QWidget *v) { return v->y(); }
void setZq_top(QWidget *v, double y) { v->move(v->x(), px(y)); }
double zq_width(const QWidget *v) { return v->width(); }
void setZq_width(QWidget *v, double w) { setFrame(v, v->x(), v->y(), w, v->height()); }
double zq_height(const QWidget *v) { return v->height(); }
void setZq_height(QWidget *v, double h) { setFrame(v, v->x(), v->y(), v->width(), h); }
// Uses x + width because QRect::right() is one less: x 10 and width 30 give 40 here, not 39.
double zq_right(const QWidget *v) { return v->x() + v->width(); }
void setZq_right(QWidget *v, double r) { v->move(px(r - v->width()), v->y()); }
double zq_bottom(const QWidget *v) { return v->y() + v->height(); }
void setZq_bottom(QWidget *v, double b) { v->move(v->x(), px(b - v->height())); }
double zq_centerX(const QWidget *v) { return v->x() + v->width() / 2.0; }
void setZq_centerX(QWidget *v, double x) { v->move(px(x - v->width() / 2.0), v->y()); }
double zq_centerY(const QWidget *v) { return v->y() + v->height() / 2.0; }
void setZq_centerY(QWidget *v, double y) { v->move(v->x(), px(y - v->height() / 2.0)); }
QPointF zq_topRight(const QWidget *v) { return QPointF(zq_right(v), v->y()); }
QPointF zq_bottomLeft(const QWidget *v) { return QPointF(v->x(), zq_bottom(v)); }
QPointF zq_bottomRight(const QWidget *v) { return QPointF(zq_right(v), zq_bottom(v)); }
// The delta is rounded before it is added, so repeated moves of 0.4 never add up to a pixel.
void zq_moveBy(QWidget *v, QPointF d) { v->move(v->x() + px(d.x()), v->y() + px(d.y())); }
void zq_scaleBy(QWidget *v, double f) {
  setFrame(v, v->x(), v->y(), v->width() * f, v->height() * f);
}

// Widgets in different windows never intersect. Rectangles that only touch do not count, since
// they share no pixel; visibility plays no part.
bool zq_intersectsWithView(const QWidget *view, const QWidget *other) {
  if (view->window() != other->window()) return false;
  const QRect a(view->mapTo(view->window(), QPoint(0, 0)), view->size());
  const QRect b(other->mapTo(other->window(), QPoint(0, 0)), other->size());
  return a.intersects(b);
}

// Each fade starts from a fixed opacity, whatever the present one is. After a hide the effect
// stays at 0, so the widget has to come back through this function; setVisible(true) alone would
// show it fully transparent.
void setFadeHidden(QWidget *view, bool hidden) {
  QGraphicsOpacityEffect *effect = opacityOf(view);
  auto *animation = new QPropertyAnimation(effect, "opacity");
  animation->setDuration(platform::ui::Animations::duration(500));
  if (hidden) {
    effect->setOpacity(1);
    animation->setObjectName("FADE_OUT_HIDDEN");
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    // Passing the view as context drops the callback if the view is destroyed first.
    QObject::connect(animation, &QPropertyAnimation::finished, view,
                     [view] { fadeOutHiddenAnimationStop(view); });
  } else {
    // The opacity goes to 0 before the widget is made visible, so it does not flash up opaque.
    effect->setOpacity(0);
    view->setVisible(true);
    animation->setObjectName("FADE_IN_SHOW");
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
  }
  platform::ui::Animations::start(animation);
}

void fadeOutHiddenAnimationStop(QWidget *view) { view->setHidden(true); }

// Only reads: unlike opacityOf(), it does not install an effect.
double zq_alpha(const QWidget *view) {
  auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
  return effect ? effect->opacity() : 1.0;
}

void setViewConerByRoundingCorners(QWidget *view, unsigned corners, QSizeF radii) {
  const QRectF r(QPointF(0, 0), QSizeF(view->size()));
  // Radii are capped at half the side so that neighbouring arcs cannot overlap: radii of 40 on a
  // 100 by 50 widget become 40 and 25.
  const double rx = std::min(radii.width(), r.width() / 2);
  const double ry = std::min(radii.height(), r.height() / 2);
  QPainterPath path;
  auto corner = [&](unsigned which) { return (corners & which) != 0; };
  // The outline runs clockwise from the top edge. Qt measures angles counter-clockwise from three
  // o'clock, so each corner sweeps -90; the top right goes from 90, the top of its ellipse, to 0,
  // its right side.
  path.moveTo(r.left() + (corner(ZQRectCornerTopLeft) ? rx : 0), r.top());
  if (corner(ZQRectCornerTopRight)) {
    path.lineTo(r.right() - rx, r.top());
    path.arcTo(QRectF(r.right() - 2 * rx, r.top(), 2 * rx, 2 * ry), 90, -90);
  } else {
    path.lineTo(r.topRight());
  }
  if (corner(ZQRectCornerBottomRight)) {
    path.lineTo(r.right(), r.bottom() - ry);
    path.arcTo(QRectF(r.right() - 2 * rx, r.bottom() - 2 * ry, 2 * rx, 2 * ry), 0, -90);
  } else {
    path.lineTo(r.bottomRight());
  }
  if (corner(ZQRectCornerBottomLeft)) {
    path.lineTo(r.left() + rx, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * ry, 2 * rx, 2 * ry), 270, -90);
  } else {
    path.lineTo(r.bottomLeft());
  }
  if (corner(ZQRectCornerTopLeft)) {
    path.lineTo(r.left(), r.top() + ry);
    path.arcTo(QRectF(r.left(), r.top(), 2 * rx, 2 * ry), 180, -90);
  }
  path.closeSubpath();
  // The polygon is rounded to whole pixels, so the masked edge is hard, without smoothing.
  view->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

double makeViewHeightWithCurrentWidth(const QWidget *view) {
  // Wrapped text grows taller as it gets narrower; a widget without such a rule gives its hinted
  // height whatever its width.
  if (view->hasHeightForWidth()) return view->heightForWidth(view->width());
  return view->sizeHint().height();
}
