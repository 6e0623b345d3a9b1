#include "app/alarm/zq_alarm_event_downloads.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_zeze_api.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_media_api.h"
#include "wire/url.h"

namespace fs = std::filesystem;

namespace zqalarm {
namespace {

// The device SDK's picture-save record holds these many bytes and a zero.
constexpr size_t kMaxSnapshotUrl = sizeof(tagTALVEXPicFileInfo::szURL) - 1;
constexpr size_t kMaxSnapshotPath = sizeof(tagTALVEXPicFileInfo::szFileName) - 1;
// The device SDK adds this to the file name it is given.
constexpr const char *kPictureExtension = ".jpg";

std::string lowerText(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool isFile(const std::string &path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

void removeQuietly(const std::string &path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// A name of this process only, for the file while it is being written.
std::string partialName(const std::string &name) {
  static std::atomic<uint64_t> counter{0};
  return "~" + name + ".part" + std::to_string(++counter);
}

void refuse(const std::string &why, const ZQFileBean &item) {
  zqfacade::log("[alarmPic] download refused (" + why + "): " + item.fileName);
}

}  // namespace

std::string plainFileName(const std::string &name) {
  // Up to a NUL, and only the last part of anything that looks like a path.
  std::string s(name.c_str(), strnlen(name.c_str(), name.size()));
  const size_t slash = s.find_last_of("/\\");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  for (size_t at; (at = s.find("..")) != std::string::npos;) s.replace(at, 2, "_");
  const size_t first = s.find_first_not_of('.');
  return first == std::string::npos ? "" : s.substr(first);
}

std::string alarmPicFolder() { return platform::Paths::documentsPath() + "/alarmPic"; }

std::string creatFilePath(const std::string &folderName) {
  if (folderName.empty() || plainFileName(folderName) != folderName) return "";
  const std::string path = alarmPicFolder() + "/" + folderName;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return path;
  // Something that is not a folder stands in the folder's place.
  if (fs::exists(fs::symlink_status(path, ec))) fs::remove(path, ec);
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec) ? path : "";
}

bool isUrlOnDevice(const std::string &url, const ZQDeviceInfoBean &device) {
  ns_RirIRE::UrlParts parts;
  if (!ns_RirIRE::SplitUrl(url, parts) || parts.hasUserInfo) return false;
  const std::string scheme = lowerText(parts.scheme);
  if (scheme != "http" && scheme != "https") return false;
  const int32_t port =
      parts.port != ns_RirIRE::kUrlNoPort ? parts.port : (scheme == "https" ? 443 : 80);
  const std::string hostName = device.deviceHostName();
  const size_t colon = hostName.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = hostName.substr(0, colon);
  if (host.size() > 1 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (host.empty() || lowerText(host) != lowerText(parts.host)) return false;
  return std::to_string(port) == hostName.substr(colon + 1);
}

std::string pictureUrlOnDevice(const std::string &url, const ZQDeviceInfoBean &device) {
  if (isUrlOnDevice(url, device)) return url;
  ns_RirIRE::UrlParts parts;
  if (!ns_RirIRE::SplitUrl(url, parts) || parts.hasUserInfo) return "";
  const std::string scheme = lowerText(parts.scheme);
  if (scheme != "http" && scheme != "https") return "";
  const std::string hostName = device.deviceHostName();
  const size_t colon = hostName.rfind(':');
  if (colon == std::string::npos) return "";
  std::string host = hostName.substr(0, colon);
  const bool bracketed = host.size() > 1 && host.front() == '[' && host.back() == ']';
  if (bracketed) host = host.substr(1, host.size() - 2);
  const std::string portText = hostName.substr(colon + 1);
  if (host.empty() || portText.empty() || portText.size() > 5 ||
      portText.find_first_not_of("0123456789") != std::string::npos)
    return "";
  const int port = std::stoi(portText);
  if (port < 1 || port > 65535) return "";
  parts.host = host;
  parts.ipv6 = bracketed || host.find(':') != std::string::npos;
  parts.port = port;
  const std::string onDevice = ns_RirIRE::JoinUrl(parts);
  return isUrlOnDevice(onDevice, device) ? onDevice : "";
}

void downloadImageWithImageFile(const ZQAlarmEventBean &event, ZQFileBean &item,
                                const ZQAlarmPicInfo &picInfo) {
  if (isFile(item.path)) return;
  item.path.clear();
  auto &calls = zqAlarmDownloadCalls();
  const auto device = calls.deviceByDeviceId ? calls.deviceByDeviceId(event.deviceId) : nullptr;
  const std::string url = device ? pictureUrlOnDevice(item.imageUrl, *device) : "";
  if (url.empty()) return refuse("address not on the device", item);
  if (url.size() > kMaxSnapshotUrl) return refuse("address too long", item);
  const std::string name = plainFileName(item.fileName);
  if (name.empty()) return refuse("no plain file name", item);
  const std::string folder = creatFilePath(picInfo.fileName);
  if (folder.empty()) return refuse("no picture folder", item);
  const std::string target = folder + "/" + name;
  // The SDK writes "<given>.jpg" in place: it is given a name of its own,
  // and only a whole picture takes the target's name.
  const std::string partial = folder + "/" + partialName(name);
  if (partial.size() > kMaxSnapshotPath) return refuse("path too long", item);
  const std::string written = partial + kPictureExtension;
  const int result = calls.saveSnapShotFile
                         ? calls.saveSnapShotFile(picInfo.loginInfoSdk3, url, partial,
                                                  static_cast<int32_t>(item.size))
                         : -1;
  std::error_code ec;
  if (result == 0 && isFile(written)) fs::rename(written, target + kPictureExtension, ec);
  if (result != 0 || !isFile(target + kPictureExtension) || ec) {
    removeQuietly(written);
    zqfacade::log("[alarmPic] save failed (" + std::to_string(result) + "): " + item.fileName);
    return;
  }
  item.path = target + kPictureExtension;
}

void downloadImageWithImageFile(const ZQAlarmEventBean &event, const ZQFileBean &item,
                                const ZQAlarmPicInfo &, std::function<void()> complete) {
  auto done = [complete] {
    if (complete) complete();
  };
  auto &calls = zqAlarmDownloadCalls();
  const auto device = calls.deviceByDeviceId ? calls.deviceByDeviceId(event.deviceId) : nullptr;
  if (!device || !isUrlOnDevice(item.imageUrl, *device) || !calls.zezeFetch) {
    refuse("address not on the device", item);
    return done();
  }
  calls.zezeFetch(device, item.imageUrl, [done](int64_t, const std::string &) { done(); });
}

ZQAlarmDownloadCalls &zqAlarmDownloadCalls() {
  static ZQAlarmDownloadCalls calls = [] {
    ZQAlarmDownloadCalls c;
    c.saveSnapShotFile = [](void *login, const std::string &url, const std::string &target,
                            int32_t size) {
      if (url.size() > kMaxSnapshotUrl || target.size() > kMaxSnapshotPath) return -1;
      tagTALVEXPicFileInfo record{};
      std::memcpy(record.szURL, url.data(), url.size());
      record.bSaveToFile = true;
      std::memcpy(record.szFileName, target.data(), target.size());
      record.dwBufSize = size;
      if (TALVEX_SaveSnapShotFile(login, &record)) return 0;
      const int32_t error = TALVEX_GetLastError();
      return error != 0 ? static_cast<int>(error) : -1;
    };
    c.zezeFetch = [](const ZQAlarmDownloadCalls::Device &device, const std::string &url,
                     std::function<void(int64_t, const std::string &)> done) {
      // The ZEZE client keeps what it fetched in the app's image cache.
      ZQZezeApi::getAlarmImageListWithDeviceInfoV2(
          device, url, [done](int64_t code, const std::string &, const std::string &picture) {
            if (done) done(code, code == 0 ? picture : std::string());
          });
    };
    c.deviceByDeviceId = [](const std::string &deviceId) {
      return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId);
    };
    c.runInBackground = [](std::function<void()> task) {
      platform::DispatchQueue::global()->async(std::move(task));
    };
    c.runOnMain = [](std::function<void()> task) { platform::mainQueue()->async(std::move(task)); };
    return c;
  }();
  return calls;
}

void downloadAllImageFromDeviceEventWithComplete(const std::shared_ptr<ZQAlarmEventBean> &event,
                                                 std::function<void()> complete) {
  auto &calls = zqAlarmDownloadCalls();
  auto finish = [complete, runOnMain = calls.runOnMain] {
    if (!complete) return;
    if (runOnMain)
      runOnMain(complete);
    else
      complete();
  };
  const auto info = event ? event->picInfo : nullptr;
  const ZQAlarmPicInfo snapshot = info ? info->snapshot() : ZQAlarmPicInfo();
  const size_t count = snapshot.alarmPicList.size();
  if (count == 0) return finish();
  // The group: the last download to end runs the completion.
  auto left = std::make_shared<std::atomic<size_t>>(count);
  auto leave = [left, finish] {
    if (left->fetch_sub(1) == 1) finish();
  };
  auto run =
      calls.runInBackground ? calls.runInBackground : [](std::function<void()> task) { task(); };
  for (size_t i = 0; i < count; ++i) {
    run([event, info, snapshot, i, leave] {
      const ZQFileBean &original = snapshot.alarmPicList[i];
      if (!snapshot.loginInfoSdk3) {
        downloadImageWithImageFile(*event, original, snapshot, leave);
        return;
      }
      ZQFileBean item = original;
      downloadImageWithImageFile(*event, item, snapshot);
      {
        // The screens read the list meanwhile; the item is matched by its
        // address in case a new lookup replaced the list.
        std::lock_guard<std::mutex> g(info->mutex);
        if (i < info->alarmPicList.size() && info->alarmPicList[i].imageUrl == item.imageUrl)
          info->alarmPicList[i].path = item.path;
      }
      leave();
    });
  }
}

}  // namespace zqalarm
