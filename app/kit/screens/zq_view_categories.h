#pragma once
// Frame shorthands and small conveniences on widgets: every getter reads the
// widget's geometry, every setter moves or resizes it keeping the other
// members. Geometry is whole pixels, so values are rounded.

#include <QPointF>
#include <QSizeF>
#include <QWidget>

QPointF zq_origin(const QWidget *view);
void setZq_origin(QWidget *view, QPointF origin);
QSizeF zq_size(const QWidget *view);
void setZq_size(QWidget *view, QSizeF size);
double zq_left(const QWidget *view);
void setZq_left(QWidget *view, double x);
double zq_top(const QWidget *view);
void setZq_top(QWidget *view, double y);
double zq_width(const QWidget *view);
void setZq_width(QWidget *view, double width);
double zq_height(const QWidget *view);
void setZq_height(QWidget *view, double height);
// x + width; setting moves the widget so that its right edge is there.
double zq_right(const QWidget *view);
void setZq_right(QWidget *view, double right);
// y + height; setting moves the widget so that its bottom edge is there.
double zq_bottom(const QWidget *view);
void setZq_bottom(QWidget *view, double bottom);
double zq_centerX(const QWidget *view);
void setZq_centerX(QWidget *view, double x);
double zq_centerY(const QWidget *view);
void setZq_centerY(QWidget *view, double y);
QPointF zq_topRight(const QWidget *view);
QPointF zq_bottomLeft(const QWidget *view);
QPointF zq_bottomRight(const QWidget *view);
void zq_moveBy(QWidget *view, QPointF delta);
// Width and height times the factor, origin kept.
void zq_scaleBy(QWidget *view, double factor);
// Whether the two widgets' rectangles meet in window coordinates.
bool zq_intersectsWithView(const QWidget *view, const QWidget *other);

// The nearest ancestor (never the widget itself) that is a T, or null.
template <typename T>
T *superviewWithSuperviewClass(const QWidget *view) {
  for (QWidget *up = view ? view->parentWidget() : nullptr; up; up = up->parentWidget()) {
    if (auto *found = qobject_cast<T *>(up)) return found;
  }
  return nullptr;
}

// Hiding fades the widget out over 0.5 s ("FADE_OUT_HIDDEN") and then hides
// it (fadeOutHiddenAnimationStop); showing makes it visible and fades it in
// ("FADE_IN_SHOW"). The fade is the widget's opacity effect.
void setFadeHidden(QWidget *view, bool hidden);
void fadeOutHiddenAnimationStop(QWidget *view);
// The widget's opacity as the fades leave it (1 without a fade).
double zq_alpha(const QWidget *view);

enum ZQRectCorner : unsigned {
  ZQRectCornerTopLeft = 1,
  ZQRectCornerTopRight = 2,
  ZQRectCornerBottomLeft = 4,
  ZQRectCornerBottomRight = 8,
  ZQRectCornerAllCorners = 15,
};
// Masks the widget to a rectangle over its present size whose given corners
// are rounded; the mask does not follow later size changes.
void setViewConerByRoundingCorners(QWidget *view, unsigned corners, QSizeF radii);
// The height the widget wants at its present width.
double makeViewHeightWithCurrentWidth(const QWidget *view);
