#include "app/alarm/screens/zq_alarm_pictures.h"

#include <QCoreApplication>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

QPixmap alarmDrawnPicture(const QString &name, QSize size) {
  // A size with no area, such as the default QSize(), becomes 25 x 25 so that there is something
  // to draw on.
  if (!size.isValid() || size.isEmpty()) size = QSize(25, 25);
  const QColor grey = ZQKitStyle::colour(ZQKitPalette::kAlarmIconGrey);
  if (name == "share_line") {
    QPixmap rule(size);
    rule.fill(ZQKitStyle::colour(ZQKitPalette::kToolbarLine));
    return rule;
  }
  if (name == "fold_two") return ZQKitPictures::icon(ZQKitIcon::kChevronDown, size, grey);
  if (name == "unfold_two") return ZQKitPictures::icon(ZQKitIcon::kChevronUp, size, grey);
  if (name == "本地设备")
    return ZQKitPictures::icon(ZQKitIcon::kRecorder, size,
                               ZQKitStyle::colour(ZQKitPalette::kAlarmRecorder));
  if (name == "output_on_line")
    return ZQKitPictures::icon(ZQKitIcon::kRelay, size,
                               ZQKitStyle::colour(ZQKitPalette::kBrightBlue));
  // An unknown name gives a null pixmap, which callers can test with isNull().
  return QPixmap();
}

}  // namespace

QPixmap zqAlarmPicture(const QString &name, QSize size) {
  QPixmap theme = themeImageWithName(name);
  // An empty size keeps the theme image's own size; otherwise it is stretched to fit, without
  // keeping its proportions.
  if (!theme.isNull()) return size.isEmpty() ? theme : theme.scaled(size);
  return alarmDrawnPicture(name, size);
}

// User input is left in the queue for later, so no click can start another action in the middle of
// the caller's work.
void zqLetMainLoopDraw() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
