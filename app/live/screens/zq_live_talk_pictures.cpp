/*
 * Turns a picture name and a logical size into a pixmap at the screen's pixel density: listed
 * names pick a glyph and an ink, and the one without a glyph becomes a filled block.
 */
#include "app/live/screens/zq_live_talk_pictures.h"

#include <QGuiApplication>
#include <algorithm>

#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

// This list is the gate for the lookup below: a name with a branch there but no entry here gives a
// null pixmap, and an entry without a branch is drawn as the rule.
const std::vector<std::string> &zqLiveTalkPictureNames() {
  static const std::vector<std::string> names = {"live_hang_up",   "live_talk_suspend", "本地设备",
                                                 "免注册添加设备", "共享设备",          "云设备",
                                                 "share_line"};
  return names;
}

QPixmap zqLiveTalkPicture(const std::string &name, QSize size) {
  const auto &names = zqLiveTalkPictureNames();
  // A size with a width or height of zero or less also gives a null pixmap.
  if (std::find(names.begin(), names.end(), name) == names.end() || size.isEmpty()) return {};
  // Without an application object there is no ratio to ask for, so 1.0 stands in.
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  using ZQKitPalette::kHangUpRed, ZQKitPalette::kTalkDevice, ZQKitPalette::kTalkOn;
  const auto icon = [&](ZQKitIcon glyph, std::uint32_t ink) {
    return ZQKitPictures::icon(glyph, size, ZQKitStyle::colour(ink), ratio);
  };
  if (name == "live_hang_up") return icon(ZQKitIcon::kTalkHangUp, kHangUpRed);
  if (name == "live_talk_suspend") return icon(ZQKitIcon::kTalkSuspend, kTalkOn);
  if (name == "本地设备") return icon(ZQKitIcon::kTalkDeviceLocal, kTalkDevice);
  if (name == "免注册添加设备") return icon(ZQKitIcon::kTalkDeviceQuick, kTalkDevice);
  if (name == "共享设备") return icon(ZQKitIcon::kTalkDeviceShared, kTalkDevice);
  if (name == "云设备") return icon(ZQKitIcon::kTalkDeviceCloud, kTalkDevice);
  // The chooser's rule: a line, not an icon.
  QPixmap pixmap(size * ratio);
  // The buffer is in device pixels: 100x1 at ratio 2 allocates 200x2, and this makes it paint as
  // 100x1 again.
  pixmap.setDevicePixelRatio(ratio);
  // A new pixmap's contents are uninitialised until filled.
  pixmap.fill(ZQKitStyle::colour(ZQKitPalette::kRule));
  return pixmap;
}
