#include "app/live/screens/zq_live_talk_pictures.h"

#include <QGuiApplication>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>

namespace {

void talkPicHandset(QPainter &p, QRectF box, QColor colour) {
  // A receiver lying across: two ear pieces joined by an arc.
  QPen pen(colour, box.width() * 0.12, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QRectF arc =
      box.adjusted(box.width() * 0.1, box.height() * 0.3, -box.width() * 0.1, box.height() * 0.3);
  p.drawArc(arc, 20 * 16, 140 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  const double r = box.width() * 0.12;
  p.drawEllipse(QPointF(arc.left() + r * 0.6, arc.center().y() - r * 0.5), r, r * 0.8);
  p.drawEllipse(QPointF(arc.right() - r * 0.6, arc.center().y() - r * 0.5), r, r * 0.8);
}

void talkPicMicrophone(QPainter &p, QRectF box, QColor colour) {
  const double w = box.width();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(box.center().x() - w * 0.14, box.top() + w * 0.18, w * 0.28, w * 0.4),
                    w * 0.14, w * 0.14);
  QPen pen(colour, w * 0.06, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(box.center().x() - w * 0.24, box.top() + w * 0.28, w * 0.48, w * 0.42), 200 * 16,
            140 * 16);
  p.drawLine(QPointF(box.center().x(), box.top() + w * 0.7),
             QPointF(box.center().x(), box.top() + w * 0.8));
}

// A device box with a badge telling where it came from.
void talkPicDevice(QPainter &p, QRectF box, const std::string &badge) {
  const QColor body("#5b8def");
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  QRectF screen(box.left() + 2, box.top() + 3, box.width() - 8, box.height() - 9);
  p.drawRoundedRect(screen, 3, 3);
  p.drawRect(QRectF(screen.center().x() - 4, screen.bottom(), 8, 3));
  const QPointF c(box.right() - 5, box.bottom() - 5);
  p.setBrush(Qt::white);
  p.drawEllipse(c, 5, 5);
  p.setBrush(QColor("#fb8c00"));
  p.drawEllipse(c, 4, 4);
  p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
  if (badge == "local") {
    p.drawLine(c + QPointF(-2, 1.5), c + QPointF(2, 1.5));
  } else if (badge == "quick") {
    p.drawLine(c + QPointF(-2, 0), c + QPointF(2, 0));
    p.drawLine(c + QPointF(0, -2), c + QPointF(0, 2));
  } else if (badge == "share") {
    p.drawLine(c + QPointF(-2, 2), c + QPointF(2, -2));
    p.drawLine(c + QPointF(0.5, -2), c + QPointF(2, -2));
    p.drawLine(c + QPointF(2, -2), c + QPointF(2, -0.5));
  } else {
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(-1, 0.5), 1.8, 1.4);
    p.drawEllipse(c + QPointF(1.2, 0.2), 1.6, 1.6);
  }
}

}  // namespace

const std::vector<std::string> &zqLiveTalkPictureNames() {
  static const std::vector<std::string> names = {"live_hang_up",   "live_talk_suspend", "本地设备",
                                                 "免注册添加设备", "共享设备",          "云设备",
                                                 "share_line"};
  return names;
}

QPixmap zqLiveTalkPicture(const std::string &name, QSize size) {
  const auto &names = zqLiveTalkPictureNames();
  if (std::find(names.begin(), names.end(), name) == names.end() || size.isEmpty()) return {};
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0, 0, size.width(), size.height());
  if (name == "live_hang_up") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#fb4f4e"));
    p.drawEllipse(box.adjusted(1, 1, -1, -1));
    talkPicHandset(p,
                   box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2,
                                -box.height() * 0.2),
                   Qt::white);
  } else if (name == "live_talk_suspend") {
    const double d = std::min(box.width(), box.height());
    const QRectF circle(box.center().x() - d / 2 + 1, box.center().y() - d / 2 + 1, d - 2, d - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#35ce00"));
    p.drawEllipse(circle);
    talkPicMicrophone(p, circle, Qt::white);
  } else if (name == "share_line") {
    p.fillRect(box, QColor("#dedede"));
  } else {
    const std::string badge = name == "本地设备"         ? "local"
                              : name == "免注册添加设备" ? "quick"
                              : name == "共享设备"       ? "share"
                                                         : "cloud";
    talkPicDevice(p, box, badge);
  }
  return pixmap;
}
