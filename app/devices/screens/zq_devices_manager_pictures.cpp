#include "app/devices/screens/zq_devices_manager_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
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
    ink = ZQKitStyle::colour(ZQKitPalette::kCloudKind);
    glyph = "C";
  } else if (name.rfind("共享设备", 0) == 0) {
    ink = ZQKitStyle::colour(ZQKitPalette::kSharedKind);
    glyph = "S";
  } else if (name.rfind("免注册添加设备", 0) == 0) {
    ink = ZQKitStyle::colour(ZQKitPalette::kQuickAddKind);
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

namespace {

// The signal picture by the level in its name: 1 (or less) four bars lit,
// 4 one, 5 and past it none.
QPixmap devicesManagerSignal(int level, QSize size) {
  const int lit = level >= 6 ? 0 : 5 - level;
  static const ZQKitIcon kLit[] = {ZQKitIcon::kSignalBars1, ZQKitIcon::kSignalBars2,
                                   ZQKitIcon::kSignalBars3, ZQKitIcon::kSignalBars4};
  if (lit <= 0)
    return ZQKitPictures::icon(ZQKitIcon::kSignalBarsNone, size,
                               ZQKitStyle::colour(ZQKitPalette::kPlaceholderFill));
  return ZQKitPictures::icon(kLit[std::min(lit, 4) - 1], size,
                             ZQKitStyle::colour(ZQKitPalette::kAccent));
}

}  // namespace

QPixmap zqDevicesManagerPicture(const std::string &name, QSize size) {
  const QPixmap bundled = imageNamed(QString::fromStdString(name));
  if (!bundled.isNull()) return size.isEmpty() ? bundled : bundled.scaled(size);
  if (size.isEmpty()) size = QSize(30, 30);
  if (name.rfind("WiFiSignal_", 0) == 0)
    return devicesManagerSignal(std::atoi(name.c_str() + 11), size);
  if (name == "red_point")
    return ZQKitPictures::icon(ZQKitIcon::kDot, size,
                               ZQKitStyle::colour(ZQKitPalette::kUpgradeDot));
  if (name == "more")
    return ZQKitPictures::icon(ZQKitIcon::kMoreDots, size, ZQKitStyle::colour(ZQKitPalette::kHint));
  if (name == "search_2")
    return ZQKitPictures::icon(ZQKitIcon::kSearch, size, ZQKitStyle::colour(ZQKitPalette::kWhite));
  if (name == "no_devices") {
    // A screen on a stand, clear of the text under the picture.
    return ZQKitPictures::icon(ZQKitIcon::kNoDevicesLine, size,
                               ZQKitStyle::colour(ZQKitPalette::kOutline));
  }
  // The kinds and the actions are letters and signs of the font: drawn here.
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0, 0, size.width(), size.height());
  if (name.find("设备") != std::string::npos)
    drawKind(p, r, name);
  else
    drawAction(p, r, name);
  return picture;
}

void zqDevicesManagerSetPicture(QLabel *label, const std::string &name, QSize size) {
  if (!label) return;
  label->setProperty("image", QString::fromStdString(name));
  label->setPixmap(name.empty() ? QPixmap() : zqDevicesManagerPicture(name, size));
}
