#include "app/alarm/screens/zq_alarm_pager_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <map>

#include "app/kit/screens/zq_kit_pictures.h"

namespace {

void pagerDrawPlaceholder(QPainter &p, const QRectF &r) {
  p.fillRect(r, QColor(0x2a, 0x2d, 0x33));
  // A framed landscape: a sun over two hills.
  const double s = std::min(r.width(), r.height());
  const QRectF frame(r.center().x() - s * 0.3, r.center().y() - s * 0.22, s * 0.6, s * 0.44);
  p.setPen(QPen(QColor(0x6b, 0x72, 0x7d), std::max(1.5, s * 0.02)));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, s * 0.03, s * 0.03);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x6b, 0x72, 0x7d));
  p.drawEllipse(QPointF(frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.3),
                s * 0.045, s * 0.045);
  QPainterPath hills;
  hills.moveTo(frame.left() + s * 0.03, frame.bottom() - s * 0.03);
  hills.lineTo(frame.left() + frame.width() * 0.38, frame.top() + frame.height() * 0.42);
  hills.lineTo(frame.left() + frame.width() * 0.6, frame.bottom() - frame.height() * 0.3);
  hills.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.55);
  hills.lineTo(frame.right() - s * 0.03, frame.bottom() - s * 0.03);
  hills.closeSubpath();
  p.drawPath(hills);
}

void pagerDrawGuide(QPainter &p, const QRectF &r) {
  const QColor white(255, 255, 255);
  p.setPen(QPen(white, 2));
  const double w = r.width() * 0.28, h = r.height() * 0.5;
  p.drawRoundedRect(QRectF(r.left() + 2, r.top() + 4, w, h), 3, 3);
  p.drawRoundedRect(QRectF(r.right() - w - 2, r.top() + 4, w, h), 3, 3);
  // The two arrows between the pictures.
  const double y = r.top() + 4 + h / 2, cx = r.center().x();
  p.drawLine(QPointF(cx - w * 0.6, y), QPointF(cx + w * 0.6, y));
  p.drawLine(QPointF(cx - w * 0.6, y), QPointF(cx - w * 0.35, y - 6));
  p.drawLine(QPointF(cx + w * 0.6, y), QPointF(cx + w * 0.35, y - 6));
  // The finger below.
  p.setBrush(white);
  p.drawEllipse(QPointF(cx, r.bottom() - r.height() * 0.22), r.height() * 0.12, r.height() * 0.12);
}

}  // namespace

QImage zqAlarmPagerPicture(const QString &name, QSize size) {
  if (!size.isValid() || size.isEmpty()) size = QSize(24, 24);
  static const std::map<QString, ZQKitIcon> pagerIcons = {
      {"pager_back", ZQKitIcon::kPagerBack},     {"pager_share", ZQKitIcon::kPagerShare},
      {"pager_export", ZQKitIcon::kPagerExport}, {"pager_playback", ZQKitIcon::kPagerPlay},
      {"pager_catch", ZQKitIcon::kPagerCatch},
  };
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(picture.rect());
  if (name == "warning_notice_bitmap")
    pagerDrawPlaceholder(p, r);
  else if (name == "guide_the_figure")
    pagerDrawGuide(p, r);
  else if (const auto icon = pagerIcons.find(name); icon != pagerIcons.end())
    return ZQKitPictures::icon(icon->second, size, Qt::white).toImage();
  return picture;
}
