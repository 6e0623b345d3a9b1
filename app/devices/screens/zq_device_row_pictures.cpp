#include "app/devices/screens/zq_device_row_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "app/kit/screens/zq_kit_colors.h"

namespace {

const QColor kRowBlue(0x26, 0x8c, 0xf8);
const QColor kRowGrey(0xb2, 0xb2, 0xb2);

void camera(QPainter &p, const QRectF &r, const QColor &colour) {
  // A box camera on its stand.
  p.setPen(QPen(colour, 1.6));
  const QRectF body(r.width() * 0.12, r.height() * 0.22, r.width() * 0.56, r.height() * 0.42);
  p.drawRoundedRect(body, 2, 2);
  QPolygonF lens;
  lens << QPointF(body.right(), body.center().y() - body.height() * 0.2)
       << QPointF(r.width() * 0.88, body.top()) << QPointF(r.width() * 0.88, body.bottom())
       << QPointF(body.right(), body.center().y() + body.height() * 0.2);
  p.drawPolygon(lens);
  p.drawLine(QPointF(r.width() * 0.36, body.bottom()),
             QPointF(r.width() * 0.36, r.height() * 0.84));
  p.drawLine(QPointF(r.width() * 0.22, r.height() * 0.84),
             QPointF(r.width() * 0.5, r.height() * 0.84));
}

}  // namespace

QPixmap zqDeviceRowPicture(const QString &name, QSize size) {
  const bool themed = name == "勾选框" || name == "勾选";
  QPixmap bundled = themed ? themeImageWithName(name) : imageNamed(name);
  if (!bundled.isNull())
    return size.isValid() ? bundled.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                          : bundled;
  if (!size.isValid()) size = QSize(30, 25);
  QPixmap pixmap(size * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0, 0, size.width(), size.height());
  p.setBrush(Qt::NoBrush);
  if (name == "本地设备") {
    const QRectF box =
        r.adjusted(r.width() * 0.08, r.height() * 0.28, -r.width() * 0.08, -r.height() * 0.28);
    p.setPen(QPen(kRowBlue, 1.6));
    p.drawRoundedRect(box, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kRowBlue);
    const double d = box.height() * 0.25;
    p.drawEllipse(QRectF(box.right() - 2.6 * d, box.center().y() - d / 2, d, d));
    p.drawEllipse(QRectF(box.right() - 1.4 * d, box.center().y() - d / 2, d, d));
  } else if (name == "免注册添加设备") {
    // Three finder squares of a QR code.
    p.setPen(QPen(kRowBlue, 1.4));
    const double s = std::min(r.width(), r.height()) * 0.34;
    const double x0 = (r.width() - 2.4 * s) / 2, y0 = (r.height() - 2.4 * s) / 2;
    for (QPointF at : {QPointF(x0, y0), QPointF(x0 + 1.4 * s, y0), QPointF(x0, y0 + 1.4 * s)}) {
      p.drawRect(QRectF(at, QSizeF(s, s)));
      p.fillRect(QRectF(at + QPointF(s * 0.3, s * 0.3), QSizeF(s * 0.4, s * 0.4)), kRowBlue);
    }
    p.fillRect(QRectF(x0 + 1.6 * s, y0 + 1.6 * s, s * 0.7, s * 0.7), kRowBlue);
  } else if (name == "云设备") {
    QPainterPath cloud;
    cloud.setFillRule(Qt::WindingFill);
    const double w = r.width(), h = r.height();
    cloud.addEllipse(QRectF(w * 0.18, h * 0.38, w * 0.3, h * 0.4));
    cloud.addEllipse(QRectF(w * 0.34, h * 0.18, w * 0.34, h * 0.5));
    cloud.addEllipse(QRectF(w * 0.54, h * 0.36, w * 0.28, h * 0.42));
    cloud.addRect(QRectF(w * 0.33, h * 0.5, w * 0.36, h * 0.28));
    p.setPen(Qt::NoPen);
    p.setBrush(kRowBlue);
    p.drawPath(cloud.simplified());
  } else if (name == "通道" || name == "通道灰") {
    camera(p, r, name == "通道" ? kRowBlue : kRowGrey);
  } else if (name == "箭头右") {
    p.setPen(QPen(kRowGrey, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF chevron;
    chevron << QPointF(r.width() * 0.35, r.height() * 0.15)
            << QPointF(r.width() * 0.7, r.height() * 0.5)
            << QPointF(r.width() * 0.35, r.height() * 0.85);
    p.drawPolyline(chevron);
  } else if (themed) {
    const QRectF box =
        r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12);
    if (name == "勾选") {
      p.setPen(Qt::NoPen);
      p.setBrush(themeColorWithName("navigation.backgroundcolor.portrait"));
      p.drawRoundedRect(box, 3, 3);
      p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPolygonF tick;
      tick << QPointF(box.left() + box.width() * 0.22, box.center().y())
           << QPointF(box.left() + box.width() * 0.43, box.bottom() - box.height() * 0.25)
           << QPointF(box.right() - box.width() * 0.2, box.top() + box.height() * 0.28);
      p.drawPolyline(tick);
    } else {
      p.setPen(QPen(kRowGrey, 1.4));
      p.drawRoundedRect(box, 3, 3);
    }
  } else {
    return {};
  }
  p.end();
  return pixmap;
}
