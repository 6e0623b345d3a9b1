/*
 * Finds the events screen's pictures by name, trying the theme's own image first, then an icon
 * drawn in code, and last the general alarm pictures. A theme can so replace any of them without a
 * change here.
 */
#include "app/alarm/screens/zq_alarm_events_pictures.h"

#include <map>

#include "app/alarm/screens/zq_alarm_pictures.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

QPixmap eventsDrawnPicture(const QString &name, QSize asked) {
  // A missing size, or one with a zero side such as 16 by 0, is drawn at 20 by 20.
  const QSize size = asked.isValid() && !asked.isEmpty() ? asked : QSize(20, 20);
  const QColor grey = ZQKitStyle::colour(ZQKitPalette::kAlarmIconGrey);
  // Built once and shared by later calls; these icons differ only in shape and all take the grey.
  // Names needing another colour are handled one by one below.
  static const std::map<QString, ZQKitIcon> lines = {
      {"ic_common_next_page", ZQKitIcon::kNextPage},
      {"selectall_2", ZQKitIcon::kRoundTick},
      {"read_2", ZQKitIcon::kEnvelopeOpen},
      {"share_two_2", ZQKitIcon::kShareUp},
      {"delete_two_2", ZQKitIcon::kBin},
  };
  if (name == "no_events")
    return ZQKitPictures::icon(ZQKitIcon::kNoEvents, size,
                               ZQKitStyle::colour(ZQKitPalette::kNoEventsMark));
  if (name == "alarm")
    return ZQKitPictures::icon(ZQKitIcon::kBell, size,
                               ZQKitStyle::colour(ZQKitPalette::kAlarmBell));
  if (name == "alarm_close2")
    return ZQKitPictures::icon(ZQKitIcon::kCross, size,
                               themeColorWithName("navigation.backgroundcolor.portrait"));
  if (const auto line = lines.find(name); line != lines.end())
    return ZQKitPictures::icon(line->second, size, grey);
  // Passes on the size as asked, not the 20 by 20 default.
  return zqAlarmPicture(name, asked);
}

}  // namespace

QPixmap zqAlarmEventsPicture(const QString &name, QSize size) {
  QPixmap theme = themeImageWithName(name);
  // Fits the image inside the size without stretching: 40 by 20 asked at 16 by 16 gives 16 by 8.
  if (!theme.isNull()) return theme.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return eventsDrawnPicture(name, size);
}
