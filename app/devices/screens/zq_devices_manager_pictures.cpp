#include "app/devices/screens/zq_devices_manager_pictures.h"

#include <algorithm>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

bool endsWith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A kind by the start of its name, grey when the name ends so.
QPixmap devicesManagerKind(const std::string &name, QSize size) {
  ZQKitIcon kind = ZQKitIcon::kDeviceKindLocal;
  std::uint32_t ink = ZQKitPalette::kAccent;
  if (name.rfind("云设备", 0) == 0) {
    kind = ZQKitIcon::kDeviceKindCloud;
    ink = ZQKitPalette::kCloudKind;
  } else if (name.rfind("共享设备", 0) == 0) {
    kind = ZQKitIcon::kDeviceKindShared;
    ink = ZQKitPalette::kSharedKind;
  } else if (name.rfind("免注册添加设备", 0) == 0) {
    kind = ZQKitIcon::kDeviceKindQuick;
    ink = ZQKitPalette::kQuickAddKind;
  }
  if (endsWith(name, "灰")) ink = ZQKitPalette::kFaint;
  return ZQKitPictures::icon(kind, size, ZQKitStyle::colour(ink));
}

QPixmap devicesManagerAction(const std::string &name, QSize size) {
  static const std::pair<const char *, ZQKitIcon> kActions[] = {
      {"update_selected", ZQKitIcon::kDeviceActionUpdate},
      {"live_video_new", ZQKitIcon::kDeviceActionLive},
      {"device_edit", ZQKitIcon::kDeviceActionEdit},
      {"device_network", ZQKitIcon::kDeviceActionNetwork},
      {"device_upgrade", ZQKitIcon::kDeviceActionUpgrade},
      {"bind_cloud_account", ZQKitIcon::kDeviceActionCloud},
      {"device_alarmout", ZQKitIcon::kDeviceActionAlarmOut},
      {"export", ZQKitIcon::kDeviceActionExport},
      {"人脸导入图标", ZQKitIcon::kDeviceActionFaces},
      {"车牌导入图标", ZQKitIcon::kDeviceActionPlates},
      {"device_share", ZQKitIcon::kDeviceActionShare},
      {"rename", ZQKitIcon::kDeviceActionRename},
      {"device_delete", ZQKitIcon::kDeviceActionDelete}};
  ZQKitIcon action = ZQKitIcon::kDeviceActionOther;
  for (const auto &[n, a] : kActions)
    if (name == n) action = a;
  return ZQKitPictures::icon(action, size, ZQKitStyle::colour(ZQKitPalette::kAccent));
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
  // The kinds and the actions: letters and signs of the font.
  if (name.find("设备") != std::string::npos) return devicesManagerKind(name, size);
  return devicesManagerAction(name, size);
}

void zqDevicesManagerSetPicture(QLabel *label, const std::string &name, QSize size) {
  if (!label) return;
  label->setProperty("image", QString::fromStdString(name));
  label->setPixmap(name.empty() ? QPixmap() : zqDevicesManagerPicture(name, size));
}
