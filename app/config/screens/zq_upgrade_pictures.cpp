#include "app/config/screens/zq_upgrade_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cstring>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"

namespace {

QPixmap zqUpgradeDrawn(const char *name, QSize size) {
  const qreal dpr = 2.0;
  QPixmap pm(size * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor tint = themeColorWithName("navigation.backgroundcolor.portrait");
  const QRectF r(0, 0, size.width(), size.height());
  const auto is = [name](const char *n) { return std::strcmp(name, n) == 0; };
  if (is("云设备") || is("通道")) {
    // A camera body with its lens; the channel's sits on a stand.
    const QRectF body = r.adjusted(r.width() * 0.1, r.height() * 0.25, -r.width() * 0.1,
                                   -r.height() * (is("通道") ? 0.3 : 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(body, 3, 3);
    p.setBrush(Qt::white);
    const qreal lens = body.height() * 0.55;
    p.drawEllipse(QPointF(body.center()), lens / 2, lens / 2);
    if (is("通道")) {
      p.setBrush(tint);
      p.drawRect(QRectF(r.center().x() - 1.5, body.bottom(), 3, r.height() * 0.15));
      p.drawRoundedRect(QRectF(r.width() * 0.3, r.height() * 0.82, r.width() * 0.4, 3), 1.5, 1.5);
    }
  } else if (is("close") || is("alarm_close2")) {
    p.setPen(QPen(is("close") ? QColor(Qt::white) : tint, 2, Qt::SolidLine, Qt::RoundCap));
    const QRectF x =
        r.adjusted(r.width() * 0.25, r.height() * 0.25, -r.width() * 0.25, -r.height() * 0.25);
    p.drawLine(x.topLeft(), x.bottomRight());
    p.drawLine(x.topRight(), x.bottomLeft());
  } else if (is("cloud_update")) {
    // A cloud with an arrow up through it.
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    QPainterPath cloud;
    const qreal w = r.width(), h = r.height();
    cloud.addEllipse(QRectF(w * 0.05, h * 0.4, w * 0.4, h * 0.4));
    cloud.addEllipse(QRectF(w * 0.25, h * 0.2, w * 0.5, h * 0.5));
    cloud.addEllipse(QRectF(w * 0.55, h * 0.4, w * 0.4, h * 0.4));
    cloud.addRect(QRectF(w * 0.25, h * 0.6, w * 0.5, h * 0.2));
    p.drawPath(cloud.simplified());
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w / 2, h * 0.72), QPointF(w / 2, h * 0.38));
    p.drawLine(QPointF(w / 2, h * 0.38), QPointF(w * 0.38, h * 0.5));
    p.drawLine(QPointF(w / 2, h * 0.38), QPointF(w * 0.62, h * 0.5));
  } else {
    return {};
  }
  return pm;
}

}  // namespace

QPixmap zqUpgradePicture(const char *name, QSize size) {
  QPixmap themed = themeImageWithName(name);
  if (!themed.isNull()) return themed.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPixmap bundled = imageNamed(QString::fromUtf8(name));
  if (!bundled.isNull()) return bundled.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const bool box = std::strcmp(name, "勾选框") == 0;
  const bool ticked = std::strcmp(name, "勾选") == 0 || std::strcmp(name, "checked_selected") == 0;
  if (box || ticked) return zqkit::imageNamed(box ? "checkbox_normal" : "checkbox_selected", size);
  return zqUpgradeDrawn(name, size);
}
