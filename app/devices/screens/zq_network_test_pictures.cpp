/*
 * Supplies a network test picture by name: a bundled one stretched to the wanted size, else one
 * drawn here. The gauge comes in an idle and a running form, and the ground is a gradient running
 * along the screen's longer way.
 */
#include "app/devices/screens/zq_network_test_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

QPixmap canvas(QSize size) {
  QPixmap pm(size);
  // A new pixmap's content is undefined until it is filled.
  pm.fill(Qt::transparent);
  return pm;
}

// Angles below zero run clockwise. The running arc goes from twelve o'clock through 110 degrees,
// and the idle one from the lower left through 270 to the lower right.
void drawGauge(QPainter &p, const QRectF &r, bool running) {
  const double w = r.width() / 14;
  // Half the pen's width falls outside the ring, so insetting by a full width keeps the stroke
  // inside the square.
  const QRectF ring = r.adjusted(w, w, -w, -w);
  p.setPen(
      QPen(QColor(255, 255, 255, ZQKitPalette::kSpeedRingAlpha), w, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(QColor(255, 255, 255, ZQKitPalette::kSpeedRingFillAlpha));
  p.drawEllipse(ring);
  p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kSpeedGauge), w, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Qt counts sixteenths of a degree, anticlockwise from three o'clock.
  if (running)
    p.drawArc(ring, 90 * 16, -110 * 16);
  else
    p.drawArc(ring, 225 * 16, -270 * 16);
  if (running) return;
  // A play mark in the middle.
  const QPointF c = r.center();
  const double s = r.width() / 7;
  QPainterPath tri;
  tri.moveTo(c.x() - s * 0.6, c.y() - s);
  tri.lineTo(c.x() + s, c.y());
  tri.lineTo(c.x() - s * 0.6, c.y() + s);
  tri.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(tri);
}

}  // namespace

QPixmap zqNetworkTestPicture(const std::string &name, QSize size) {
  // An empty size would give a pixmap that cannot be painted on.
  if (size.isEmpty()) size = QSize(150, 150);
  const QPixmap bundled = imageNamed(QString::fromStdString(name));
  if (!bundled.isNull())
    return bundled.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPixmap pm = canvas(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0, 0, size.width(), size.height());
  if (name == "speed_button_default" || name == "speed_loading") {
    // The gauge stays round in an oblong: 200 x 150 gives a square of 150 starting at x 25.
    const double side = std::min(r.width(), r.height());
    drawGauge(p, QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side),
              name == "speed_loading");
    return pm;
  }
  if (name == "speed_bg_portrait" || name == "speed_bg_landspace") {
    QLinearGradient g(0, 0, name == "speed_bg_landspace" ? r.width() : 0,
                      name == "speed_bg_landspace" ? 0 : r.height());
    g.setColorAt(0, ZQKitStyle::colour(ZQKitPalette::kSpeedGroundTop));
    g.setColorAt(1, ZQKitStyle::colour(ZQKitPalette::kSpeedGroundFoot));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The shape reaches 12 below the pixmap, where its lower rounded corners are cut off.
    p.drawRoundedRect(r.adjusted(0, 0, 0, 12), 12, 12);  // square at the bottom
    return pm;
  }
  return {};
}
