/*
 * Maps a picture name to a drawn QImage: two names have branches of their own, the bar icons share
 * one table, and an unknown name gives a fully transparent picture.
 */
#include "app/alarm/screens/zq_alarm_pager_pictures.h"

#include <map>

#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

QImage zqAlarmPagerPicture(const QString &name, QSize size) {
  // A size with a zero side, such as 0x24, is replaced as well, so the fallback at the end has
  // pixels to fill.
  if (!size.isValid() || size.isEmpty()) size = QSize(24, 24);
  static const std::map<QString, ZQKitIcon> pagerIcons = {
      {"pager_back", ZQKitIcon::kPagerBack},     {"pager_share", ZQKitIcon::kPagerShare},
      {"pager_export", ZQKitIcon::kPagerExport}, {"pager_playback", ZQKitIcon::kPagerPlay},
      {"pager_catch", ZQKitIcon::kPagerCatch},
  };
  if (name == "warning_notice_bitmap")
    return ZQKitPictures::icon(ZQKitIcon::kPagerPlaceholder, size,
                               ZQKitStyle::colour(ZQKitPalette::kPagerStandIn))
        .toImage();
  if (name == "guide_the_figure")
    return ZQKitPictures::icon(ZQKitIcon::kPagerGuide, size, Qt::white).toImage();
  if (const auto icon = pagerIcons.find(name); icon != pagerIcons.end())
    return ZQKitPictures::icon(icon->second, size, Qt::white).toImage();
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it has to be cleared before use.
  picture.fill(Qt::transparent);
  return picture;
}
