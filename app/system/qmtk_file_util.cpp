/*
 * Turns device ids into thumbnail folders and file paths under "CameraThumb" and removes what is
 * no longer wanted there. An id first passes the plain-name check, and an empty path then tells
 * the callers to do nothing. Before deleting, the folder is also resolved on disk, since a plain
 * name may still be a link leading elsewhere.
 */
#include "app/system/qmtk_file_util.h"

#include <filesystem>
#include <set>
#include <vector>

#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace fs = std::filesystem;

namespace {

std::string thumbRoot() { return QMTKFileUtil::cameraThumbPath(); }

std::string deviceFolder(const std::string &deviceId) {
  return QMTKFileUtil::isPlainFolderName(deviceId) ? thumbRoot() + "/" + deviceId : std::string();
}

// True when `path`, resolved, lies strictly inside "CameraThumb".
bool insideThumbRoot(const std::string &path) {
  // weakly_canonical follows links but accepts a missing tail, so a thumbnail not yet written can
  // still be judged. An error counts as outside.
  std::error_code ec;
  fs::path root = fs::weakly_canonical(thumbRoot(), ec);
  if (ec) return false;
  fs::path target = fs::weakly_canonical(path, ec);
  if (ec) return false;
  // Compares whole path components, so a sibling such as "CameraThumb2" does not match.
  auto r = root.begin(), t = target.begin();
  for (; r != root.end(); ++r, ++t)
    if (t == target.end() || *r != *t) return false;
  // A component must be left over; the root itself is not inside.
  return t != target.end();
}

}  // namespace

std::string QMTKFileUtil::documentsPath() { return platform::Paths::documentsPath(); }

std::string QMTKFileUtil::cachesPath() { return platform::Paths::cachesPath(); }

std::string QMTKFileUtil::cameraThumbPath() { return documentsPath() + "/CameraThumb"; }

bool QMTKFileUtil::isPlainFolderName(const std::string &deviceId) {
  if (deviceId.empty() || deviceId == "." || deviceId == "..") return false;
  // Unsigned, because bytes of UTF-8 names could be negative as plain char and fall below 0x20.
  for (unsigned char c : deviceId)
    if (c == '/' || c < 0x20 || c == 0x7f) return false;
  return true;
}

std::string QMTKFileUtil::creatChannelThumFilePath(const std::string &deviceId) {
  std::string folder = deviceFolder(deviceId);
  if (folder.empty()) return folder;
  std::error_code ec;
  // A failure is not reported: the path comes back even when the folder could not be made.
  if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
  return folder;
}

std::string QMTKFileUtil::channelThumFilePathWithDeviceId(const std::string &deviceId,
                                                          int channelIndex) {
  std::string folder = deviceFolder(deviceId);
  return folder.empty() ? folder : folder + "/" + std::to_string(channelIndex) + ".jpg";
}

bool QMTKFileUtil::isCameraThumbFile(const std::string &path) {
  // A NUL would cut the name the system resolves short of the one checked.
  return !path.empty() && path.find('\0') == std::string::npos && fs::path(path).is_absolute() &&
         insideThumbRoot(path);
}

void QMTKFileUtil::deleteFilePath(const ZQDeviceInfoBean &device) {
  std::string folder = deviceFolder(device.deviceId());
  std::error_code ec;
  if (folder.empty() || !fs::exists(folder, ec) || !insideThumbRoot(folder)) return;
  bool removed = fs::remove_all(folder, ec) != static_cast<std::uintmax_t>(-1) && !ec;
  APP_LOG_INFO("%@", std::string(removed ? "image dele success" : "image dele fail"));
}

void QMTKFileUtil::delteNotIncloudDeviceChannelFile(const ZQDeviceInfoBean &device) {
  const std::string deviceId = device.deviceId();
  std::string folder = deviceFolder(deviceId);
  if (folder.empty() || !insideThumbRoot(folder)) return;
  // Listed in full first, so that removing entries does not disturb a running iteration.
  std::vector<std::string> listed;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    listed.push_back(folder + "/" + it->path().filename().string());
  // Kept files are matched as text, so a stored path must be spelled exactly like the listed one.
  // Without a store the set stays empty and the listed entries all go.
  std::set<std::string> kept;
  if (ZQChannelInfoManger *store = ZQChannelInfoManger::shareInstance()) {
    for (const auto &channel : store->channelInfoListByDeviceId(deviceId))
      kept.insert(channel && channel->channelDetailInfo()
                      ? channel->channelDetailInfo()->cameraThumFile()
                      : std::string());
  }
  for (const std::string &path : listed) {
    // symlink_status looks at the link itself, so a dangling link still counts as present. The
    // first vanished entry ends the loop.
    if (!fs::exists(fs::symlink_status(path, ec))) break;
    if (kept.count(path)) continue;
    bool removed = fs::remove_all(path, ec) != static_cast<std::uintmax_t>(-1) && !ec;
    APP_LOG_INFO("%@",
                 std::string(removed ? "channel image dele success" : "channel image dele fail"));
  }
}
