#include "app/alarm/screens/zq_alarm_events_pictures.h"

#include <map>

#include "app/alarm/screens/zq_alarm_pictures.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"

namespace {

QPixmap eventsDrawnPicture(const QString &name, QSize asked) {
  const QSize size = asked.isValid() && !asked.isEmpty() ? asked : QSize(20, 20);
  const QColor grey(0x9a, 0x9a, 0x9a);
  static const std::map<QString, ZQKitIcon> lines = {
      {"ic_common_next_page", ZQKitIcon::kNextPage},
      {"selectall_2", ZQKitIcon::kRoundTick},
      {"read_2", ZQKitIcon::kEnvelopeOpen},
      {"share_two_2", ZQKitIcon::kShareUp},
      {"delete_two_2", ZQKitIcon::kBin},
  };
  if (name == "no_events")
    return ZQKitPictures::icon(ZQKitIcon::kNoEvents, size, QColor(0xd6, 0xd9, 0xe0));
  if (name == "alarm") return ZQKitPictures::icon(ZQKitIcon::kBell, size, QColor(0xff, 0x99, 0x33));
  if (name == "alarm_close2")
    return ZQKitPictures::icon(ZQKitIcon::kCross, size,
                               themeColorWithName("navigation.backgroundcolor.portrait"));
  if (const auto line = lines.find(name); line != lines.end())
    return ZQKitPictures::icon(line->second, size, grey);
  return zqAlarmPicture(name, asked);
}

}  // namespace

QPixmap zqAlarmEventsPicture(const QString &name, QSize size) {
  QPixmap theme = themeImageWithName(name);
  if (!theme.isNull()) return theme.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return eventsDrawnPicture(name, size);
}
