/*
 * Provides the default hooks, which save pictures into the desktop album, and the one shared set
 * that callers may alter. exportFileList writes item by item through albumWritePicture and runs
 * one of its callbacks before it returns. sharePictures stays unset here.
 */
#include "app/alarm/zq_alarm_share_hooks.h"

#include <atomic>
#include <ctime>
#include <fstream>
#include <iterator>

#include "app/foundation/zq_photo_album.h"
#include "platform/foundation/logger.h"

namespace zqalarm {

namespace {

// Into the one desktop album the gallery saves to as well.
bool albumWritePicture(const ZQPagerItem &item) {
  // Pictures saved within the same second share the time part of the name, so this counter keeps
  // their names apart.
  static std::atomic<unsigned> serial{0};
  std::vector<uint8_t> bytes = item.bytes;
  if (item.kind == ZQPagerItem::File) {
    std::ifstream in(item.file.path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string name =
      "alarm-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(serial++) + ".jpg";
  return !ZQPhotoAlbum::writeImage(bytes, name).empty();
}

ZQAlarmShareHooks albumStandInHooks() {
  ZQAlarmShareHooks h;
  h.requestPhotoAccess = [](std::function<void(bool)> answer) { answer(true); };
  h.exportFileList = [](const ZQPagerItems &items, std::function<void()> success,
                        std::function<void(const std::string &)> failed) {
    // An empty list counts as a failure.
    bool ok = !items.empty();
    // The write stands before `&& ok`, so a failure does not skip later items: if the second of
    // three fails, the third is still written and `failed` runs.
    for (const auto &item : items) ok = albumWritePicture(item) && ok;
    if (ok)
      success();
    else
      failed("导出文件失败！");
  };
  return h;
}

}  // namespace

ZQAlarmShareHooks &zqAlarmShareHooks() {
  static ZQAlarmShareHooks hooks = albumStandInHooks();
  return hooks;
}

std::string zqAlarmAlbumFolder() { return ZQPhotoAlbum::folder(); }

}  // namespace zqalarm
