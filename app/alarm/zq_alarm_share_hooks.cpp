#include "app/alarm/zq_alarm_share_hooks.h"

#include <atomic>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace zqalarm {

namespace {

// Written to a temporary name, then renamed, so that the album never holds
// half a picture.
bool albumWritePicture(const std::filesystem::path &folder, const ZQPagerItem &item) {
  static std::atomic<unsigned> serial{0};
  std::vector<uint8_t> bytes = item.bytes;
  if (item.kind == ZQPagerItem::File) {
    std::ifstream in(item.file.path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (bytes.empty()) return false;
  const std::string name =
      "alarm-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(serial++) + ".jpg";
  const auto target = folder / name;
  const auto temporary = folder / ("." + name + ".part");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, target, ec);
  if (ec) std::filesystem::remove(temporary, ec);
  return !ec;
}

ZQAlarmShareHooks albumStandInHooks() {
  ZQAlarmShareHooks h;
  h.sharePictures = [](const ZQPagerItems &items) {
    APP_LOG_INFO("share sheet stand-in: %@ pictures", std::to_string(items.size()));
  };
  h.requestPhotoAccess = [](std::function<void(bool)> answer) { answer(true); };
  h.exportFileList = [](const ZQPagerItems &items, std::function<void()> success,
                        std::function<void(const std::string &)> failed) {
    const std::filesystem::path folder = zqAlarmAlbumFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = !ec && !items.empty();
    for (const auto &item : items) ok = albumWritePicture(folder, item) && ok;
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

std::string zqAlarmAlbumFolder() {
  return (std::filesystem::path(platform::Paths::documentsPath()) / "Album").string();
}

}  // namespace zqalarm
