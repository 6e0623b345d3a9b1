#include "app/alarm/screens/zq_alarm_pictures.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

QPixmap alarmDrawnPicture(const QString &name, QSize size) {
  QPixmap picture(size.isValid() && !size.isEmpty() ? size : QSize(25, 25));
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(picture.rect());
  const QColor grey(0x9a, 0x9a, 0x9a);
  if (name == "share_line") {
    picture.fill(ZQKitStyle::colour(ZQKitPalette::kToolbarLine));
  } else if (name == "fold_two" || name == "unfold_two") {
    const bool up = name == "unfold_two";
    const double cx = r.center().x(), cy = r.center().y(), w = r.width() * 0.28;
    const double h = r.height() * 0.16;
    QPainterPath chevron;
    chevron.moveTo(cx - w, up ? cy + h : cy - h);
    chevron.lineTo(cx, up ? cy - h : cy + h);
    chevron.lineTo(cx + w, up ? cy + h : cy - h);
    p.setPen(QPen(grey, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
  } else if (name == "本地设备") {
    // A recorder's box with two lamps.
    const QRectF box =
        r.adjusted(r.width() * 0.08, r.height() * 0.28, -r.width() * 0.08, -r.height() * 0.28);
    p.setPen(QPen(QColor(0x4a, 0x8b, 0xe8), 1.6));
    p.drawRoundedRect(box, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x8b, 0xe8));
    const double d = box.height() * 0.25;
    p.drawEllipse(QRectF(box.right() - 2.6 * d, box.center().y() - d / 2, d, d));
    p.drawEllipse(QRectF(box.right() - 1.4 * d, box.center().y() - d / 2, d, d));
  } else if (name == "output_on_line") {
    // A relay: a contact lever over two terminals.
    p.setPen(QPen(QColor(0x26, 0x8c, 0xf8), 1.8, Qt::SolidLine, Qt::RoundCap));
    const double y = r.height() * 0.65;
    p.drawLine(QPointF(r.width() * 0.1, y), QPointF(r.width() * 0.3, y));
    p.drawLine(QPointF(r.width() * 0.7, y), QPointF(r.width() * 0.9, y));
    p.drawLine(QPointF(r.width() * 0.3, y), QPointF(r.width() * 0.68, r.height() * 0.35));
    p.setBrush(QColor(0x26, 0x8c, 0xf8));
    p.drawEllipse(QPointF(r.width() * 0.3, y), 1.6, 1.6);
    p.drawEllipse(QPointF(r.width() * 0.7, y), 1.6, 1.6);
  } else {
    return QPixmap();
  }
  return picture;
}

}  // namespace

QPixmap zqAlarmPicture(const QString &name, QSize size) {
  QPixmap theme = themeImageWithName(name);
  if (!theme.isNull()) return size.isEmpty() ? theme : theme.scaled(size);
  return alarmDrawnPicture(name, size);
}

void zqLetMainLoopDraw() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
