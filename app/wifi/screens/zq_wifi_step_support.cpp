/*
 * Answers the step layouts' font and text size questions with Qt's fonts, and draws the flow's
 * named pictures in palette colours. The text measure builds its font with fontOf, so a widget
 * styled through the same function is measured in the font it is drawn in. Nothing is kept between
 * calls apart from the constant name table in stepStandIn.
 */
#include "app/wifi/screens/zq_wifi_step_support.h"

#include <QFontMetricsF>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/ui/screen_metrics.h"

namespace zq_wifi_steps {

QFont fontOf(const ZQWiFiFont &font) {
  // Rounds to a whole size and keeps it at 1 or more: 22.5 becomes 23, while 0.3 would round to 0
  // and is raised to 1.
  QFont f = systemFontOfSize(std::max(1, static_cast<int>(std::lround(font.size))), font.bold);
  if (!font.family.empty()) f.setBold(true);  // "Helvetica-Bold": the system font, bold
  return f;
}

ZQWiFiTextMeasure textMeasure() {
  return [](const std::string &text, const ZQWiFiFont &font, double maxWidth, double maxHeight) {
    // Qt's boxes hold ints inside: an unbounded side becomes a large one.
    constexpr double kLarge = 1e6;
    // The box limits the wrapping: text breaks at maxWidth, but the size returned is that of the
    // laid-out text, not of the box.
    const QRectF box(0, 0, std::min(maxWidth, kLarge), std::min(maxHeight, kLarge));
    const QRectF r = QFontMetricsF(fontOf(font))
                         .boundingRect(box, Qt::TextWordWrap, QString::fromStdString(text));
    return ZQWiFiTextSize{r.width(), r.height()};
  };
}

QPixmap stepStandIn(const std::string &name, QSize size) {
  const QColor grey = ZQKitStyle::colour(ZQKitPalette::kStepIconGrey),
               accent = ZQKitStyle::colour(ZQKitPalette::kAccent);
  // Built once, on the first call. It holds icon kinds, not colours, so the ink is chosen by name
  // below.
  static const std::map<std::string, ZQKitIcon> icons = {
      {"return", ZQKitIcon::kStepReturn},
      {"playback_calendar_right", ZQKitIcon::kStepChevronRight},
      {"close", ZQKitIcon::kStepClose},
      {"open_eye", ZQKitIcon::kStepEye},
      {"dark_text", ZQKitIcon::kStepEyeStruck},
      {"scan", ZQKitIcon::kStepScan},
      {"checkBtn_normal", ZQKitIcon::kStepCheckOff},
      {"checkBtn_selected", ZQKitIcon::kStepCheckOn},
      {"wifiSignal", ZQKitIcon::kStepWifiSignal},
  };
  if (const auto icon = icons.find(name); icon != icons.end()) {
    // Grey stays for the chevron, both eyes and the scan icon; the other table names replace it
    // below.
    QColor ink = grey;
    if (name == "return" || name == "close") ink = Qt::white;
    if (name == "checkBtn_normal") ink = ZQKitStyle::colour(ZQKitPalette::kDisabledFill);
    if (name == "checkBtn_selected" || name == "wifiSignal") ink = accent;
    return ZQKitPictures::icon(icon->second, size, ink);
  }
  // The step pictures: the camera from behind and in front, and its label.
  if (name == "wifi_recover_base")
    return ZQKitPictures::icon(ZQKitIcon::kStepCameraBack, size, accent);
  if (name == "wifi_prepare_base")
    return ZQKitPictures::icon(ZQKitIcon::kStepCameraFront, size, accent);
  // The label on the camera: a bar code over the registration code.
  if (name == "actCode_example")
    return ZQKitPictures::icon(ZQKitIcon::kStepActivationLabel, size,
                               ZQKitStyle::colour(ZQKitPalette::kCameraLens));
  return {};
}

}  // namespace zq_wifi_steps
