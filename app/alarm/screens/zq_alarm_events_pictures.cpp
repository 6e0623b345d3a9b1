#include "app/alarm/screens/zq_alarm_events_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "app/alarm/screens/zq_alarm_pictures.h"
#include "app/kit/screens/zq_kit_colors.h"

namespace {

void eventsBell(QPainter &p, const QRectF &r, const QColor &colour) {
  QPainterPath bell;
  const double cx = r.center().x(), w = r.width(), h = r.height();
  bell.moveTo(r.left() + w * 0.15, r.top() + h * 0.75);
  bell.lineTo(r.left() + w * 0.85, r.top() + h * 0.75);
  bell.cubicTo(r.left() + w * 0.72, r.top() + h * 0.6, r.left() + w * 0.8, r.top() + h * 0.12, cx,
               r.top() + h * 0.12);
  bell.cubicTo(r.left() + w * 0.2, r.top() + h * 0.12, r.left() + w * 0.28, r.top() + h * 0.6,
               r.left() + w * 0.15, r.top() + h * 0.75);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(bell);
  p.drawEllipse(QPointF(cx, r.top() + h * 0.85), w * 0.1, h * 0.08);
}

QPixmap eventsDrawnPicture(const QString &name, QSize size) {
  QPixmap picture(size.isValid() && !size.isEmpty() ? size : QSize(20, 20));
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(picture.rect());
  const QColor grey(0x9a, 0x9a, 0x9a);
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  const QPen line(grey, std::max(1.5, r.width() / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (name == "no_events") {
    // The text under the picture covers its lowest 20 points: kept free.
    const QRectF sheet =
        r.adjusted(r.width() * 0.24, r.height() * 0.04, -r.width() * 0.24, -r.height() * 0.26);
    p.setPen(QPen(QColor(0xd6, 0xd9, 0xe0), 3));
    p.setBrush(QColor(0xf2, 0xf3, 0xf7));
    p.drawRoundedRect(sheet, 8, 8);
    p.setPen(QPen(QColor(0xd6, 0xd9, 0xe0), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
      const double y = sheet.top() + sheet.height() * (0.2 + 0.12 * i);
      p.drawLine(QPointF(sheet.left() + 12, y), QPointF(sheet.right() - 12, y));
    }
    eventsBell(p, QRectF(sheet.center().x() - 18, sheet.top() + sheet.height() * 0.55, 36, 34),
               QColor(0xc4, 0xc8, 0xd2));
  } else if (name == "alarm") {
    eventsBell(p, r, QColor(0xff, 0x99, 0x33));
  } else if (name == "ic_common_next_page") {
    p.setPen(line);
    p.drawPolyline(QPolygonF({QPointF(r.width() * 0.38, r.height() * 0.22),
                              QPointF(r.width() * 0.66, r.height() * 0.5),
                              QPointF(r.width() * 0.38, r.height() * 0.78)}));
  } else if (name == "alarm_close2") {
    p.setPen(QPen(theme, std::max(1.5, r.width() / 10), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.width() * 0.25, r.height() * 0.25),
               QPointF(r.width() * 0.75, r.height() * 0.75));
    p.drawLine(QPointF(r.width() * 0.75, r.height() * 0.25),
               QPointF(r.width() * 0.25, r.height() * 0.75));
  } else if (name == "selectall_2") {
    p.setPen(line);
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    p.drawPolyline(QPolygonF({QPointF(r.width() * 0.3, r.height() * 0.52),
                              QPointF(r.width() * 0.45, r.height() * 0.67),
                              QPointF(r.width() * 0.72, r.height() * 0.36)}));
  } else if (name == "read_2") {
    p.setPen(line);
    const QRectF env = r.adjusted(2, r.height() * 0.3, -2, -2);
    p.drawRect(env);
    p.drawPolyline(
        QPolygonF({env.topLeft(), QPointF(env.center().x(), r.height() * 0.08), env.topRight()}));
    p.drawPolyline(
        QPolygonF({env.topLeft(), QPointF(env.center().x(), env.center().y()), env.topRight()}));
  } else if (name == "share_two_2") {
    p.setPen(line);
    p.drawPolyline(QPolygonF(
        {QPointF(r.width() * 0.2, r.height() * 0.5), QPointF(r.width() * 0.2, r.height() * 0.88),
         QPointF(r.width() * 0.8, r.height() * 0.88), QPointF(r.width() * 0.8, r.height() * 0.5)}));
    p.drawLine(QPointF(r.width() * 0.5, r.height() * 0.12),
               QPointF(r.width() * 0.5, r.height() * 0.64));
    p.drawPolyline(QPolygonF({QPointF(r.width() * 0.32, r.height() * 0.3),
                              QPointF(r.width() * 0.5, r.height() * 0.12),
                              QPointF(r.width() * 0.68, r.height() * 0.3)}));
  } else if (name == "delete_two_2") {
    p.setPen(line);
    p.drawLine(QPointF(r.width() * 0.15, r.height() * 0.22),
               QPointF(r.width() * 0.85, r.height() * 0.22));
    p.drawLine(QPointF(r.width() * 0.4, r.height() * 0.1),
               QPointF(r.width() * 0.6, r.height() * 0.1));
    p.drawPolyline(QPolygonF({QPointF(r.width() * 0.25, r.height() * 0.22),
                              QPointF(r.width() * 0.3, r.height() * 0.9),
                              QPointF(r.width() * 0.7, r.height() * 0.9),
                              QPointF(r.width() * 0.75, r.height() * 0.22)}));
  } else {
    return zqAlarmPicture(name, size);
  }
  return picture;
}

}  // namespace

QPixmap zqAlarmEventsPicture(const QString &name, QSize size) {
  QPixmap theme = themeImageWithName(name);
  if (!theme.isNull()) return theme.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return eventsDrawnPicture(name, size);
}
