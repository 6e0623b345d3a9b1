#include "app/devices/screens/zq_camera_tree_pictures.h"

#include <QPainter>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

const QColor kBlue = ZQKitStyle::colour(ZQKitPalette::kAccent);
const QColor kGrey = ZQKitStyle::colour(ZQKitPalette::kFaint);

}  // namespace

QPixmap zqCameraTreePicture(const QString &name, QSize size) {
  if (name.isEmpty()) return QPixmap();
  const QPixmap theme = themeImageWithName(name);
  if (!theme.isNull()) return size.isEmpty() ? theme : theme.scaled(size);
  if (!size.isValid() || size.isEmpty()) size = QSize(25, 25);
  const bool grey = name.endsWith("灰") || name.endsWith("_offline");
  const QColor c = grey ? kGrey : kBlue;
  const QColor arrow = ZQKitStyle::colour(ZQKitPalette::kHint);
  const auto icon = [size](ZQKitIcon glyph, const QColor &ink) {
    return ZQKitPictures::icon(glyph, size, ink);
  };
  if (name.startsWith("本地设备") || name.startsWith("NVRInVMS"))
    return icon(ZQKitIcon::kTreeRecorder, c);
  if (name.startsWith("免注册添加设备")) return icon(ZQKitIcon::kTreeCloudQuick, c);
  if (name.startsWith("云设备")) return icon(ZQKitIcon::kTreeCloud, c);
  if (name.startsWith("共享设备")) return icon(ZQKitIcon::kTreeShared, c);
  if (name == "通道灰")
    return icon(ZQKitIcon::kTreeChannelOff, ZQKitStyle::colour(ZQKitPalette::kTreeChannelOff));
  if (name == "收藏夹")
    return icon(ZQKitIcon::kStar, ZQKitStyle::colour(ZQKitPalette::kFavoriteStar));
  if (name == "unfold_device" || name == "fold_device") {
    // The remote configuration's 24-point frame holds the tree's 14-point
    // arrow in its middle: drawn to the frame's edges, the arrow pointing
    // down ran into the device icon 18 points in.
    const QSize glyph = size.boundedTo(QSize(14, 14));
    QPixmap framed(size);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.drawPixmap((size.width() - glyph.width()) / 2, (size.height() - glyph.height()) / 2,
                       ZQKitPictures::icon(name == "unfold_device" ? ZQKitIcon::kTreeArrowDown
                                                                   : ZQKitIcon::kTreeArrowRight,
                                           glyph, arrow));
    return framed;
  }
  if (name == "箭头下") return icon(ZQKitIcon::kTreeArrowDown, arrow);
  if (name == "箭头右") return icon(ZQKitIcon::kTreeArrowRight, arrow);
  if (name == "checked_selected") return icon(ZQKitIcon::kTreeChecked, kBlue);
  if (name == "不完全选中") return icon(ZQKitIcon::kTreePartial, kBlue);
  if (name == "勾选框")
    return icon(ZQKitIcon::kTreeUnchecked, ZQKitStyle::colour(ZQKitPalette::kHint));
  if (name == "不可选")
    return icon(ZQKitIcon::kTreeDisabled, ZQKitStyle::colour(ZQKitPalette::kPlaceholderFill));
  if (name == "no_devices")
    return icon(ZQKitIcon::kNoDevicesScreen, ZQKitStyle::colour(ZQKitPalette::kIdleRing));
  return QPixmap();
}
