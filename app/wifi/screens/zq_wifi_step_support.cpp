#include "app/wifi/screens/zq_wifi_step_support.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/ui/screen_metrics.h"

namespace zq_wifi_steps {

QFont fontOf(const ZQWiFiFont &font) {
  QFont f = systemFontOfSize(std::max(1, static_cast<int>(std::lround(font.size))), font.bold);
  if (!font.family.empty()) f.setBold(true);  // "Helvetica-Bold": the system font, bold
  return f;
}

ZQWiFiTextMeasure textMeasure() {
  return [](const std::string &text, const ZQWiFiFont &font, double maxWidth, double maxHeight) {
    // Qt's boxes hold ints inside: an unbounded side becomes a large one.
    constexpr double kLarge = 1e6;
    const QRectF box(0, 0, std::min(maxWidth, kLarge), std::min(maxHeight, kLarge));
    const QRectF r = QFontMetricsF(fontOf(font))
                         .boundingRect(box, Qt::TextWordWrap, QString::fromStdString(text));
    return ZQWiFiTextSize{r.width(), r.height()};
  };
}

QPixmap stepStandIn(const std::string &name, QSize size) {
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width(), h = size.height(), s = std::min(w, h);
  const QPointF c(w / 2, h / 2);
  QPen pen(name == "return" || name == "close" ? Qt::white : QColor("#8a8f99"), s / 12.0);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  const double r = s * 0.3;
  if (name == "return") {
    p.drawPolyline(
        QPolygonF({c + QPointF(r / 2, -r), c + QPointF(-r / 2, 0), c + QPointF(r / 2, r)}));
  } else if (name == "playback_calendar_right") {
    p.drawPolyline(QPolygonF(
        {c + QPointF(-r / 3, -r / 1.5), c + QPointF(r / 3, 0), c + QPointF(-r / 3, r / 1.5)}));
  } else if (name == "close") {
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(r, -r), c + QPointF(-r, r));
  } else if (name == "dark_text" || name == "open_eye") {
    QPainterPath eye;
    eye.moveTo(c + QPointF(-r * 1.2, 0));
    eye.quadTo(c + QPointF(0, -r * 1.2), c + QPointF(r * 1.2, 0));
    eye.quadTo(c + QPointF(0, r * 1.2), c + QPointF(-r * 1.2, 0));
    p.drawPath(eye);
    p.drawEllipse(c, r / 3, r / 3);
    if (name == "dark_text") p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
  } else if (name == "scan") {
    const double a = r / 2;
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        const QPointF corner = c + QPointF(sx * r, sy * r);
        p.drawLine(corner, corner - QPointF(sx * a, 0));
        p.drawLine(corner, corner - QPointF(0, sy * a));
      }
    p.drawLine(c + QPointF(-r * 0.8, 0), c + QPointF(r * 0.8, 0));
  } else if (name == "wifi_recover_base") {
    // The camera from behind, the reset key's hole marked.
    p.setPen(Qt::NoPen);
    p.setBrush(ZQKitStyle::colour(ZQKitPalette::kWhite));
    p.drawRoundedRect(QRectF(0, 0, w, h), s / 10, s / 10);
    p.setBrush(QColor("#dfe3ea"));
    p.drawEllipse(c, s * 0.36, s * 0.36);
    p.setBrush(QColor("#b7bfcc"));
    p.drawRoundedRect(QRectF(c.x() - s * 0.22, c.y() - s * 0.1, s * 0.44, s * 0.2), s / 20, s / 20);
    p.setBrush(ZQKitStyle::colour(ZQKitPalette::kAccent));
    const QPointF hole = c + QPointF(s * 0.12, 0);
    p.drawEllipse(hole, s * 0.035, s * 0.035);
    QPen mark(QColor("#e4574d"), s / 60.0);
    p.setPen(mark);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(hole, s * 0.09, s * 0.09);
    p.drawLine(hole + QPointF(s * 0.07, -s * 0.07), hole + QPointF(s * 0.22, -s * 0.22));
  } else if (name == "checkBtn_normal" || name == "checkBtn_selected") {
    const bool on = name == "checkBtn_selected";
    p.setPen(QPen(QColor(on ? ZQKitStyle::hex(ZQKitPalette::kAccent)
                            : ZQKitStyle::hex(ZQKitPalette::kDisabledFill)),
                  s / 14.0));
    p.setBrush(on ? ZQKitStyle::colour(ZQKitPalette::kAccent) : QColor(Qt::white));
    p.drawEllipse(c, r * 1.4, r * 1.4);
    if (on) {
      p.setPen(QPen(Qt::white, s / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF({c + QPointF(-r * 0.7, 0), c + QPointF(-r * 0.15, r * 0.55),
                                c + QPointF(r * 0.75, -r * 0.5)}));
    }
  } else if (name == "wifiSignal") {
    // Three arcs over a dot: the camera's Wi-Fi signal.
    p.setPen(
        QPen(ZQKitStyle::colour(ZQKitPalette::kAccent), s / 12.0, Qt::SolidLine, Qt::RoundCap));
    const QPointF base(w / 2, h * 0.8);
    for (int i = 1; i <= 3; ++i) {
      const double a = s * 0.22 * i;
      p.drawArc(QRectF(base.x() - a, base.y() - a, 2 * a, 2 * a), 45 * 16, 90 * 16);
    }
    p.setBrush(ZQKitStyle::colour(ZQKitPalette::kAccent));
    p.drawEllipse(base, s / 14.0, s / 14.0);
  } else if (name == "wifi_prepare_base") {
    // The camera seen from the front, its indicator lit.
    p.setPen(Qt::NoPen);
    p.setBrush(ZQKitStyle::colour(ZQKitPalette::kWhite));
    p.drawRoundedRect(QRectF(0, 0, w, h), s / 10, s / 10);
    p.setBrush(QColor("#dfe3ea"));
    p.drawRoundedRect(QRectF(c.x() - s * 0.22, s * 0.2, s * 0.44, s * 0.56), s * 0.2, s * 0.2);
    p.setBrush(QColor("#3b4250"));
    p.drawEllipse(QPointF(c.x(), s * 0.38), s * 0.12, s * 0.12);
    p.setBrush(ZQKitStyle::colour(ZQKitPalette::kAccent));
    p.drawEllipse(QPointF(c.x(), s * 0.62), s * 0.025, s * 0.025);
    p.setBrush(QColor("#b7bfcc"));
    p.drawRoundedRect(QRectF(c.x() - s * 0.16, s * 0.78, s * 0.32, s * 0.05), s / 40, s / 40);
  } else if (name == "actCode_example") {
    // The label on the camera: a bar code over the registration code.
    p.setPen(Qt::NoPen);
    p.setBrush(ZQKitStyle::colour(ZQKitPalette::kWhite));
    p.drawRoundedRect(QRectF(0, 0, w, h), s / 16, s / 16);
    p.setBrush(QColor("#3b4250"));
    for (int i = 0; i < 28; ++i)
      if ((i * 7) % 3 != 1)
        p.drawRect(QRectF(w * 0.12 + i * w * 0.027, h * 0.2, w * 0.018, h * 0.32));
    QFont f;
    f.setPixelSize(std::max(1, static_cast<int>(std::min(h * 0.1, w * 0.05))));
    p.setFont(f);
    p.setPen(QColor("#3b4250"));
    p.drawText(QRectF(0, h * 0.58, w, h * 0.14), Qt::AlignCenter, "A1B2-C3D4-E5F6-G7H8");
    p.setPen(QPen(QColor("#e4574d"), s / 60.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(w * 0.08, h * 0.55, w * 0.84, h * 0.2), s / 30, s / 30);
  } else {
    return {};
  }
  return pm;
}

}  // namespace zq_wifi_steps
