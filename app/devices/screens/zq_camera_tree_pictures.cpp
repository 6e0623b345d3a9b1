#include "app/devices/screens/zq_camera_tree_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/kit/screens/zq_kit_colors.h"

namespace {

const QColor kBlue(0x4d, 0x97, 0xe4);
const QColor kGrey(0xb2, 0xb2, 0xb2);

void drawBox(QPainter &p, const QRectF &r, const QColor &c) {
  const QRectF box =
      r.adjusted(r.width() * 0.06, r.height() * 0.22, -r.width() * 0.06, -r.height() * 0.22);
  p.setPen(QPen(c, 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box, 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  const double d = box.height() * 0.22;
  p.drawEllipse(QRectF(box.right() - 2.6 * d, box.center().y() - d / 2, d, d));
  p.drawEllipse(QRectF(box.right() - 1.4 * d, box.center().y() - d / 2, d, d));
}

void drawCloud(QPainter &p, const QRectF &r, const QColor &c) {
  QPainterPath path;
  const double w = r.width(), h = r.height();
  path.addEllipse(QRectF(r.left() + w * 0.12, r.top() + h * 0.35, w * 0.36, h * 0.45));
  path.addEllipse(QRectF(r.left() + w * 0.3, r.top() + h * 0.15, w * 0.42, h * 0.6));
  path.addEllipse(QRectF(r.left() + w * 0.55, r.top() + h * 0.35, w * 0.33, h * 0.45));
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPath(path.simplified());
}

void drawArrow(QPainter &p, const QRectF &r, bool down, const QColor &c) {
  const double cx = r.center().x(), cy = r.center().y();
  const double s = std::min(r.width(), r.height()) * 0.25;
  QPainterPath chevron;
  if (down) {
    chevron.moveTo(cx - s, cy - s / 2);
    chevron.lineTo(cx, cy + s / 2);
    chevron.lineTo(cx + s, cy - s / 2);
  } else {
    chevron.moveTo(cx - s / 2, cy - s);
    chevron.lineTo(cx + s / 2, cy);
    chevron.lineTo(cx - s / 2, cy + s);
  }
  p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(chevron);
}

void drawCheck(QPainter &p, const QRectF &r, const QString &name) {
  const double s = std::min(r.width(), r.height()) * 0.8;
  const QRectF box(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
  if (name == "checked_selected") {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(box, 3, 3);
    QPainterPath tick;
    tick.moveTo(box.left() + s * 0.22, box.top() + s * 0.52);
    tick.lineTo(box.left() + s * 0.42, box.top() + s * 0.72);
    tick.lineTo(box.left() + s * 0.78, box.top() + s * 0.3);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return;
  }
  p.setPen(QPen(name == "不可选" ? QColor(0xd8, 0xd8, 0xd8) : QColor(0x99, 0x99, 0x99), 1.4));
  p.setBrush(name == "不可选" ? QColor(0xe8, 0xe8, 0xe8) : QColor(Qt::white));
  p.drawRoundedRect(box.adjusted(0.7, 0.7, -0.7, -0.7), 3, 3);
  if (name == "不完全选中") {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(box.adjusted(s * 0.25, s * 0.42, -s * 0.25, -s * 0.42), 1, 1);
  }
}

}  // namespace

QPixmap zqCameraTreePicture(const QString &name, QSize size) {
  if (name.isEmpty()) return QPixmap();
  const QPixmap theme = themeImageWithName(name);
  if (!theme.isNull()) return size.isEmpty() ? theme : theme.scaled(size);
  QPixmap picture(size.isValid() && !size.isEmpty() ? size : QSize(25, 25));
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(picture.rect());
  const bool grey = name.endsWith("灰") || name.endsWith("_offline");
  const QColor c = grey ? kGrey : kBlue;
  if (name.startsWith("本地设备") || name.startsWith("NVRInVMS")) {
    drawBox(p, r, c);
  } else if (name.startsWith("云设备") || name.startsWith("免注册添加设备")) {
    drawCloud(p, r, c);
    if (name.startsWith("免注册")) {
      p.setPen(QPen(Qt::white, 1.6));
      p.drawLine(QPointF(r.center().x(), r.height() * 0.38),
                 QPointF(r.center().x(), r.height() * 0.68));
      p.drawLine(QPointF(r.center().x() - r.width() * 0.1, r.height() * 0.53),
                 QPointF(r.center().x() + r.width() * 0.1, r.height() * 0.53));
    }
  } else if (name.startsWith("共享设备")) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double d = r.height() * 0.26;
    p.drawEllipse(QRectF(r.width() * 0.18, r.center().y() - d / 2, d, d));
    p.drawEllipse(QRectF(r.width() * 0.62, r.height() * 0.12, d, d));
    p.drawEllipse(QRectF(r.width() * 0.62, r.height() * 0.88 - d, d, d));
    p.setPen(QPen(c, 1.6));
    p.drawLine(QPointF(r.width() * 0.3, r.center().y()),
               QPointF(r.width() * 0.7, r.height() * 0.25));
    p.drawLine(QPointF(r.width() * 0.3, r.center().y()),
               QPointF(r.width() * 0.7, r.height() * 0.75));
  } else if (name == "通道灰") {
    p.fillRect(r, QColor(0xdd, 0xdd, 0xdd));
    const QRectF lens(r.center().x() - r.height() * 0.22, r.center().y() - r.height() * 0.22,
                      r.height() * 0.44, r.height() * 0.44);
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(lens);
  } else if (name == "收藏夹") {
    QPainterPath star;
    const QPointF o = r.center();
    const double R = std::min(r.width(), r.height()) * 0.45, q = R * 0.45;
    for (int i = 0; i < 10; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 5;
      const double rad = i % 2 ? q : R;
      const QPointF pt(o.x() + rad * std::cos(a), o.y() + rad * std::sin(a));
      i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xa6, 0x23));
    p.drawPath(star);
  } else if (name == "箭头下" || name == "unfold_device") {
    drawArrow(p, r, true, QColor(0x99, 0x99, 0x99));
  } else if (name == "箭头右" || name == "fold_device") {
    drawArrow(p, r, false, QColor(0x99, 0x99, 0x99));
  } else if (name == "checked_selected" || name == "不完全选中" || name == "勾选框" ||
             name == "不可选") {
    drawCheck(p, r, name);
  } else if (name == "no_devices") {
    const QRectF screen =
        r.adjusted(r.width() * 0.15, r.height() * 0.25, -r.width() * 0.15, -r.height() * 0.3);
    p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 3));
    p.setBrush(QColor(0xf0, 0xf0, 0xf0));
    p.drawRoundedRect(screen, 6, 6);
    p.drawLine(QPointF(r.center().x(), screen.bottom()),
               QPointF(r.center().x(), screen.bottom() + r.height() * 0.12));
    p.drawLine(QPointF(r.width() * 0.33, screen.bottom() + r.height() * 0.12),
               QPointF(r.width() * 0.67, screen.bottom() + r.height() * 0.12));
    const QRectF lens(screen.center().x() - screen.height() * 0.2,
                      screen.center().y() - screen.height() * 0.2, screen.height() * 0.4,
                      screen.height() * 0.4);
    p.drawEllipse(lens);
  } else {
    return QPixmap();
  }
  return picture;
}
