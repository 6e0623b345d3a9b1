#include "app/shell/zq_app_group_sync.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/dispatch.h"

namespace fs = std::filesystem;
using Json = AppGroupManager::Json;

namespace {

constexpr size_t kMaxFileBytes = size_t(1) << 30;

// Numbers in the records are decimal text.
std::string text(int64_t n) { return std::to_string(n); }

// The plain files of "Save", by name: the other app copies them by these
// names, so nothing that would name a path is listed.
std::vector<std::string> savedFileNames(const std::string &save) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(save, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) && !it->is_symlink(ec) && QMTKFileUtil::isPlainFolderName(name))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

ZQAppGroupSync::ZQAppGroupSync(ZQAppGroupPeers peers, std::function<void(Task)> runInBackground)
    : peers_(std::move(peers)), runInBackground_(std::move(runInBackground)) {
  if (!runInBackground_)
    runInBackground_ = [](Task t) { platform::DispatchQueue::global()->async(std::move(t)); };
}

void ZQAppGroupSync::createSynConfigInfo() {
  ZQAppGroupPeers peers = peers_;
  runInBackground_([peers] {
    ZQAppGroupSync sync(peers, [](Task t) { t(); });
    sync.createLocalConfigInfoisCreate(true);
    sync.createcloudUserInfoConfigInfoisCreate(true);
    sync.createImageAndVideoConfigInfoisCreate(true);
    sync.createLocalDeviceConfigInfoisCreate(true);
    sync.createAllfavoritesDeviceisCreate(true);
    sync.createLiveScreenNumberisCreate(true);
  });
}

void ZQAppGroupSync::createLocalConfigInfoisCreate(bool isCreate) {
  if (!isCreate) return;
  AppGroupManager &g = *peers_.group;
  if (g.isExistFile(AppGroupManager::kPTZRevolutions))
    g.deleteFile(AppGroupManager::kPTZRevolutions);
  g.writeToFileWithJson(AppGroupManager::kPTZRevolutions,
                        text(peers_.storage->readPTZRevolutions()));
}

void ZQAppGroupSync::createcloudUserInfoConfigInfoisCreate(bool isCreate) {
  if (!isCreate) return;
  AppGroupManager &g = *peers_.group;
  if (g.isExistFile(AppGroupManager::kCloudUserInfo)) g.deleteFile(AppGroupManager::kCloudUserInfo);
  Json d = {{"ISINTERNALMODEL", peers_.storage->readAppModel() == 1 ? "1" : "2"}};
  // The password field as the settings store holds it (the login digest).
  auto user = peers_.storage->readUserInfo();
  if (user && !user->username.empty() && !user->password.empty()) {
    d["username"] = user->username;
    d["password"] = user->password;
  }
  g.writeToFileWithDictionary(AppGroupManager::kCloudUserInfo, d);
}

void ZQAppGroupSync::createImageAndVideoConfigInfoisCreate(bool isCreate) {
  if (!isCreate) return;
  AppGroupManager &g = *peers_.group;
  if (g.isExistFile(AppGroupManager::kImageArray)) g.deleteFile(AppGroupManager::kImageArray);
  const std::string save = peers_.documentsFolder + "/Save";
  const std::vector<std::string> names = savedFileNames(save);
  g.writeToFileWithArray(AppGroupManager::kImageArray, Json(names));
  for (const auto &name : names)
    if (auto bytes = platform::readWholeFile(save + "/" + name, kMaxFileBytes))
      g.saveDataToFile(*bytes, name);
}

void ZQAppGroupSync::createLocalDeviceConfigInfoisCreate(bool isCreate) {
  if (!isCreate) return;
  AppGroupManager &g = *peers_.group;
  if (g.isExistFile(AppGroupManager::kLocalDevices)) g.deleteFile(AppGroupManager::kLocalDevices);
  Json list = Json::array();
  for (const auto &device : peers_.devices->deviceInfoList.snapshot()) {
    auto row = device->localDeviceInfo();
    if (!device->isLocalDevice() || !row || row->isDemo) continue;
    // Every field is written; an empty one as "".
    list.push_back({{"ip", row->ip},
                    {"deviceName", row->deviceName},
                    {"deviceUserName", row->deviceUserName},
                    {"password", row->password},
                    {"port", text(row->port)},
                    {"liveStreamType", text(row->liveStreamType)},
                    {"recordingStreamType", text(row->recordingStreamType)}});
  }
  g.writeToFileWithDictionary(AppGroupManager::kLocalDevices, Json{{"localDevices", list}});
}

void ZQAppGroupSync::createAllfavoritesDeviceisCreate(bool isCreate) {
  if (!isCreate) return;
  AppGroupManager &g = *peers_.group;
  if (g.isExistFile(AppGroupManager::kFavorites)) g.deleteFile(AppGroupManager::kFavorites);
  Json groups = Json::array();
  for (const auto &group : peers_.favorites->queryAllFavoritesList()) {
    Json channels = Json::array();
    for (const auto &c : peers_.favoritesChannels->queryFavoritesChannelByFavoritesId(group->rowid))
      channels.push_back({{"channelName", c->channelName},
                          {"fid", text(c->fid)},
                          {"channelIndex", text(c->channelIndex)},
                          {"liveStreamType", text(c->liveStreamType)},
                          {"deviceId", c->deviceId}});
    groups.push_back({{"favoritesName", group->favoritesName}, {"favoritesDeviceInfo", channels}});
  }
  g.writeToFileWithArray(AppGroupManager::kFavorites, groups);
}

void ZQAppGroupSync::createLiveScreenNumberisCreate(bool isCreate) {
  if (!isCreate) return;
  auto group = peers_.favorites->queryTempFavorites();
  // Without a live layout the other app keeps the one it has.
  if (!group || group->liveScreenNumber == 0) return;
  Json panes = Json::array();
  for (const auto &c : peers_.favoritesChannels->queryFavoritesChannelByFavoritesId(group->rowid))
    panes.push_back({{"channelName", c->channelName},
                     {"fid", text(c->fid)},
                     {"channelIndex", text(c->channelIndex)},
                     {"liveStreamType", text(c->liveStreamType)},
                     {"deviceId", c->deviceId},
                     {"cellIndex", text(c->cellIndex)},
                     {"isMicro", c->isMicro ? "1" : "0"}});
  peers_.group->writeToFileWithDictionary(AppGroupManager::kLiveLayout,
                                          Json{{"liveScreenNumber", text(group->liveScreenNumber)},
                                               {"liveFavoritesdeviceInfo", panes}});
}
