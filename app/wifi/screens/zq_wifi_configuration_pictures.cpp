#include "app/wifi/screens/zq_wifi_configuration_pictures.h"

#include <QPainter>
#include <QString>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

const QColor kConfigBlue = ZQKitStyle::colour(ZQKitPalette::kPressedBlue);
const QColor kConfigGrey = ZQKitStyle::colour(ZQKitPalette::kDisabledText);

QPixmap blankPicture(QSize size) {
  QPixmap pixmap(size * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

}  // namespace

QPixmap zqWiFiOpenFrameStandIn(int index, QSize size) {
  QPixmap pixmap = blankPicture(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width(), h = size.height();
  // The router at the bottom and the waves rising from it: a frame shows
  // (index / 25) of the way through three waves.
  const QPointF source(w / 2, h * 0.78);
  p.setPen(Qt::NoPen);
  p.setBrush(kConfigBlue);
  p.drawRoundedRect(QRectF(w * 0.3, h * 0.8, w * 0.4, h * 0.1), 4, 4);
  p.drawEllipse(source, w * 0.035, w * 0.035);
  const double phase = (index - 1) / 25.0;
  for (int wave = 0; wave < 3; ++wave) {
    const double reach = (wave + phase) / 3.0;
    const double radius = w * (0.14 + 0.34 * reach);
    QColor colour = kConfigBlue;
    colour.setAlphaF(1.0 - 0.75 * reach);
    p.setPen(QPen(colour, w * 0.035, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(source.x() - radius, source.y() - radius, 2 * radius, 2 * radius), 45 * 16,
              90 * 16);
  }
  return pixmap;
}

QPixmap zqWiFiRevealStandIn(bool revealed, QSize size) {
  return ZQKitPictures::icon(revealed ? ZQKitIcon::kEyeOpen : ZQKitIcon::kEyeShut, size,
                             revealed ? kConfigBlue : kConfigGrey, 2.0);
}

QPixmap zqWiFiChevronStandIn(QSize size) {
  return ZQKitPictures::icon(ZQKitIcon::kChevronRightThin, size, kConfigGrey, 2.0);
}
