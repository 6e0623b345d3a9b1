#include "app/devices/screens/zq_device_row_pictures.h"

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

const QColor kRowBlue = ZQKitStyle::colour(ZQKitPalette::kBrightBlue);
const QColor kRowGrey = ZQKitStyle::colour(ZQKitPalette::kRowIconGrey);

}  // namespace

QPixmap zqDeviceRowPicture(const QString &name, QSize size) {
  const bool themed = name == "勾选框" || name == "勾选";
  QPixmap bundled = themed ? themeImageWithName(name) : imageNamed(name);
  if (!bundled.isNull())
    return size.isValid() ? bundled.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                          : bundled;
  if (!size.isValid()) size = QSize(30, 25);
  const auto icon = [size](ZQKitIcon glyph, const QColor &ink) {
    return ZQKitPictures::icon(glyph, size, ink, 2.0);
  };
  if (name == "本地设备") return icon(ZQKitIcon::kRecorder, kRowBlue);
  // Three finder squares of a QR code.
  if (name == "免注册添加设备") return icon(ZQKitIcon::kQrFinders, kRowBlue);
  if (name == "云设备") return icon(ZQKitIcon::kRowCloud, kRowBlue);
  if (name == "通道" || name == "通道灰")
    return icon(ZQKitIcon::kStandCamera, name == "通道" ? kRowBlue : kRowGrey);
  if (name == "箭头右") return icon(ZQKitIcon::kRowChevronRight, kRowGrey);
  if (name == "勾选")
    return icon(ZQKitIcon::kRowTick, themeColorWithName("navigation.backgroundcolor.portrait"));
  if (name == "勾选框") return icon(ZQKitIcon::kRowBox, kRowGrey);
  return {};
}
