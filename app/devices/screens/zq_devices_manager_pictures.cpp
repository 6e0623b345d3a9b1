#include "app/devices/screens/zq_devices_manager_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

bool endsWith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void drawKind(QPainter &p, const QRectF &r, const std::string &name) {
  const bool grey = endsWith(name, "灰");
  QColor ink = ZQKitStyle::colour(ZQKitPalette::kAccent);
  QString glyph = "L";
  if (name.rfind("云设备", 0) == 0) {
    ink = QColor("#3BB4A6");
    glyph = "C";
  } else if (name.rfind("共享设备", 0) == 0) {
    ink = QColor("#F0A23B");
    glyph = "S";
  } else if (name.rfind("免注册添加设备", 0) == 0) {
    ink = QColor("#8A6DE9");
    glyph = "Q";
  }
  if (grey) ink = ZQKitStyle::colour(ZQKitPalette::kFaint);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), r.width() / 5, r.width() / 5);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(static_cast<int>(r.height() / 2));
  p.setFont(f);
  p.drawText(r, Qt::AlignCenter, glyph);
}

void drawWifi(QPainter &p, const QRectF &r, int level) {
  // level 1 full (four bars) to 5 one bar; 6 none.
  const int lit = level >= 6 ? 0 : 5 - level;
  const double w = r.width() / 5;
  for (int i = 0; i < 4; ++i) {
    const double h = r.height() * (i + 1) / 4.0;
    QRectF bar(r.left() + i * w * 1.3, r.bottom() - h, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(i < lit ? ZQKitStyle::colour(ZQKitPalette::kAccent)
                       : ZQKitStyle::colour(ZQKitPalette::kPlaceholderFill));
    p.drawRoundedRect(bar, 1, 1);
  }
}

void drawAction(QPainter &p, const QRectF &r, const std::string &name) {
  p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kAccent), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(r.adjusted(2, 2, -2, -2));
  static const std::pair<const char *, const char *> kGlyphs[] = {
      {"update_selected", "↻"}, {"live_video_new", "▶"}, {"device_edit", "✎"},
      {"device_network", "⇅"},  {"device_upgrade", "↑"}, {"bind_cloud_account", "☁"},
      {"device_alarmout", "!"}, {"export", "⇪"},         {"人脸导入图标", "☺"},
      {"车牌导入图标", "▭"},    {"device_share", "⤴"},   {"rename", "A"},
      {"device_delete", "✕"}};
  QString glyph = "•";
  for (auto [n, g] : kGlyphs)
    if (name == n) glyph = QString::fromUtf8(g);
  QFont f = p.font();
  f.setPixelSize(static_cast<int>(r.height() / 2));
  p.setFont(f);
  p.setPen(ZQKitStyle::colour(ZQKitPalette::kAccent));
  p.drawText(r, Qt::AlignCenter, glyph);
}

}  // namespace

QPixmap zqDevicesManagerPicture(const std::string &name, QSize size) {
  const QPixmap bundled = imageNamed(QString::fromStdString(name));
  if (!bundled.isNull()) return size.isEmpty() ? bundled : bundled.scaled(size);
  if (size.isEmpty()) size = QSize(30, 30);
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0, 0, size.width(), size.height());
  if (name.rfind("WiFiSignal_", 0) == 0) {
    drawWifi(p, r, std::atoi(name.c_str() + 11));
  } else if (name.find("设备") != std::string::npos) {
    drawKind(p, r, name);
  } else if (name == "red_point") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#F2403C"));
    p.drawEllipse(r);
  } else if (name == "more") {
    p.setPen(Qt::NoPen);
    p.setBrush(ZQKitStyle::colour(ZQKitPalette::kHint));
    for (int i = 0; i < 3; ++i)
      p.drawEllipse(QPointF(r.center().x(), r.height() * (i + 1) / 4.0), 2, 2);
  } else if (name == "search_2") {
    p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kWhite), 2));
    p.drawEllipse(QRectF(2, 2, r.width() * 0.6, r.height() * 0.6));
    p.drawLine(QPointF(r.width() * 0.6, r.height() * 0.6), QPointF(r.width() - 2, r.height() - 2));
  } else if (name == "no_devices") {
    // A screen on a stand, clear of the text under the picture.
    p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kOutline), 4));
    p.drawRoundedRect(
        QRectF(r.width() / 6, r.height() * 0.15, r.width() * 2 / 3, r.height() * 0.45), 8, 8);
    p.drawLine(QPointF(r.width() / 3, r.height() * 0.72),
               QPointF(r.width() * 2 / 3, r.height() * 0.72));
  } else {
    drawAction(p, r, name);
  }
  return picture;
}

void zqDevicesManagerSetPicture(QLabel *label, const std::string &name, QSize size) {
  if (!label) return;
  label->setProperty("image", QString::fromStdString(name));
  label->setPixmap(name.empty() ? QPixmap() : zqDevicesManagerPicture(name, size));
}
