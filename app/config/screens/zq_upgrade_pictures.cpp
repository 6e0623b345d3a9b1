/*
 * Looks a name up in stages, each tried only when the one before gave no picture. Theme and bundle
 * pictures are scaled to fit, check box names go to the kit's pictures, and other names reach the
 * drawings in zqUpgradeDrawn().
 */
#include "app/config/screens/zq_upgrade_pictures.h"

#include <cstring>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_view_support.h"

namespace {

QPixmap zqUpgradeDrawn(const char *name, QSize size) {
  const QColor tint = themeColorWithName("navigation.backgroundcolor.portrait");
  // The text is compared, since == on two char pointers would compare addresses.
  const auto is = [name](const char *n) { return std::strcmp(name, n) == 0; };
  const auto icon = [size](ZQKitIcon glyph, const QColor &ink) {
    return ZQKitPictures::icon(glyph, size, ink, 2.0);
  };
  if (is("云设备")) return icon(ZQKitIcon::kCameraLens, tint);
  if (is("通道")) return icon(ZQKitIcon::kChannelLens, tint);
  if (is("close")) return icon(ZQKitIcon::kCrossThin, Qt::white);
  if (is("alarm_close2")) return icon(ZQKitIcon::kCrossThin, tint);
  // A cloud with an arrow up through it.
  if (is("cloud_update")) return icon(ZQKitIcon::kCloudUpdate, tint);
  // A name that is not listed gives a null pixmap.
  return {};
}

}  // namespace

QPixmap zqUpgradePicture(const char *name, QSize size) {
  QPixmap themed = themeImageWithName(name);
  // Proportions are kept, so the result can be smaller than asked: 60x30 fitted into 22x22 becomes
  // 22x11.
  if (!themed.isNull()) return themed.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPixmap bundled = imageNamed(QString::fromUtf8(name));
  if (!bundled.isNull()) return bundled.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const bool box = std::strcmp(name, "勾选框") == 0;
  const bool ticked = std::strcmp(name, "勾选") == 0 || std::strcmp(name, "checked_selected") == 0;
  if (box || ticked) return zqkit::imageNamed(box ? "checkbox_normal" : "checkbox_selected", size);
  return zqUpgradeDrawn(name, size);
}
