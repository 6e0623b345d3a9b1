#include "app/shell/app_group_manager.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/cloud/zq_plist_file.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/system/qmtk_file_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/dispatch.h"

namespace fs = std::filesystem;
using Json = AppGroupManager::Json;

namespace {

// Records are small; snapshots and recordings are copied whole.
constexpr size_t kMaxRecordBytes = 4u << 20;
constexpr size_t kMaxFileBytes = size_t(1) << 30;

plist_t plistOf(const Json &v) {
  if (v.is_array()) {
    plist_t a = plist_new_array();
    for (const auto &item : v) plist_array_append_item(a, plistOf(item));
    return a;
  }
  if (v.is_object()) {
    plist_t d = plist_new_dict();
    for (const auto &[key, item] : v.items()) plist_dict_set_item(d, key.c_str(), plistOf(item));
    return d;
  }
  if (v.is_boolean()) return plist_new_bool(v.get<bool>());
  if (v.is_number_integer()) return plist_new_uint(static_cast<uint64_t>(v.get<int64_t>()));
  return plist_new_string(v.is_string() ? v.get_ref<const std::string &>().c_str() : "");
}

// Strings, numbers, truth values, arrays and dictionaries; anything else
// (dates, data) reads as null.
Json jsonOf(plist_t node) {
  if (!node) return nullptr;
  switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
      auto t = zqplist::textOf(node);
      return t ? Json(*t) : Json(nullptr);
    }
    case PLIST_UINT: {
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      return static_cast<int64_t>(v);
    }
    case PLIST_BOOLEAN: {
      uint8_t v = 0;
      plist_get_bool_val(node, &v);
      return v != 0;
    }
    case PLIST_ARRAY: {
      Json a = Json::array();
      for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
        a.push_back(jsonOf(plist_array_get_item(node, i)));
      return a;
    }
    case PLIST_DICT: {
      Json d = Json::object();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char *key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(node, it, &key, &val);
        if (!key) break;
        d[key] = jsonOf(val);
        free(key);
      }
      free(it);
      return d;
    }
    default: return nullptr;
  }
}

std::shared_ptr<ZQFavoritesChannelBean> favoriteChannel(const Json &c) {
  auto row = std::make_shared<ZQFavoritesChannelBean>();
  row->fid = AppGroupManager::intValue(c.value("fid", Json()));
  row->channelIndex = AppGroupManager::intValue(c.value("channelIndex", Json()));
  row->channelName = AppGroupManager::textValue(c, "channelName");
  row->deviceId = AppGroupManager::textValue(c, "deviceId");
  row->liveStreamType = AppGroupManager::intValue(c.value("liveStreamType", Json()));
  row->recordingStreamType = AppGroupManager::intValue(c.value("recordingStreamType", Json()));
  return row;
}

std::shared_ptr<ZQFavoritesChannelBean> livePane(const Json &c) {
  auto row = std::make_shared<ZQFavoritesChannelBean>();
  row->cellIndex = AppGroupManager::intValue(c.value("cellIndex", Json()));
  row->channelIndex = AppGroupManager::intValue(c.value("channelIndex", Json()));
  row->channelName = AppGroupManager::textValue(c, "channelName");
  row->deviceId = AppGroupManager::textValue(c, "deviceId");
  row->liveStreamType = AppGroupManager::intValue(c.value("liveStreamType", Json()));
  row->isMicro = AppGroupManager::intValue(c.value("isMicro", Json())) != 0;
  return row;
}

const Json &arrayAt(const Json &dictionary, const char *key) {
  static const Json empty = Json::array();
  auto it = dictionary.find(key);
  return it != dictionary.end() && it->is_array() ? *it : empty;
}

}  // namespace

// ------------------------------------------------------------------ peers

ZQAppGroupPeers ZQAppGroupPeers::shared() {
  ZQAppGroupPeers p;
  p.group = &AppGroupManager::sharedInstance();
  p.storage = &ZQAppStorage::sharedInstance();
  p.devices = &ZQDeviceInfoManager::sharedInstance();
  p.favorites = &ZQFavoritesDao::sharedInstance();
  p.favoritesChannels = &ZQFavoritesChannelDao::sharedInstance();
  p.localDevices = &ZQLocalDeviceInfoDao::sharedInstance();
  p.channels = &ZQChannelInfoManger::sharedInstance();
  p.documentsFolder = QMTKFileUtil::documentsPath();
  return p;
}

// ------------------------------------------------------------------ folder

AppGroupManager &AppGroupManager::sharedInstance() {
  static platform::OnceFlag once;
  static AppGroupManager *instance = nullptr;
  platform::dispatchOnce(
      once, [] { instance = new AppGroupManager(initWithGroupIdentifier(kGroupIdentifier)); });
  return *instance;
}

AppGroupManager AppGroupManager::initWithGroupIdentifier(const std::string &identifier) {
  const char *containers = std::getenv(kContainersSetting);
  return AppGroupManager(identifier, containers ? containers : "");
}

AppGroupManager::AppGroupManager(const std::string &groupIdentifier,
                                 const std::string &containers) {
  if (containers.empty() || !QMTKFileUtil::isPlainFolderName(groupIdentifier)) return;
  const std::string folder = containers + "/" + groupIdentifier;
  if (!platform::makeFolders(folder, 0700) || ::chmod(folder.c_str(), 0700) != 0) return;
  url = folder;
}

std::string AppGroupManager::pathOf(const std::string &name) const {
  if (url.empty() || !QMTKFileUtil::isPlainFolderName(name)) return {};
  return url + "/" + name;
}

// ------------------------------------------------------------------ files

bool AppGroupManager::writeToFileWithJson(const std::string &name, const std::string &text) {
  return writeToFileWithData(name, text);
}

bool AppGroupManager::writeToFileWithDictionary(const std::string &name, const Json &dictionary) {
  return writeToFileWithJson(name, dictionaryToJson(dictionary));
}

bool AppGroupManager::writeToFileWithData(const std::string &name, const std::string &bytes) {
  const std::string path = pathOf(name);
  return !path.empty() && platform::writeFileAtomically(path, bytes, 0600);
}

bool AppGroupManager::writeToFileWithArray(const std::string &name, const Json &array) {
  if (!array.is_array()) return false;
  zqplist::Plist tree = zqplist::own(plistOf(array));
  auto xml = zqplist::xmlOf(tree.get());
  return xml && writeToFileWithData(name, *xml);
}

bool AppGroupManager::saveDataFromPathToFile(const std::string &sourcePath,
                                             const std::string &name) {
  if (pathOf(name).empty() || isExistFile(name)) return false;
  auto bytes = platform::readWholeFile(sourcePath, kMaxFileBytes);
  return bytes && writeToFileWithData(name, *bytes);
}

bool AppGroupManager::saveDataToFile(const std::string &bytes, const std::string &name) {
  return writeToFileWithData(name, bytes);
}

std::optional<std::string> AppGroupManager::dataFromFile(const std::string &name) {
  const std::string path = pathOf(name);
  if (path.empty()) return std::nullopt;
  return platform::readWholeFile(path, kMaxFileBytes);
}

std::optional<Json> AppGroupManager::arrayFormFile(const std::string &name) {
  const std::string path = pathOf(name);
  if (path.empty()) return std::nullopt;
  zqplist::Plist tree = zqplist::readPlistFile(path, kMaxRecordBytes);
  if (!tree || plist_get_node_type(tree.get()) != PLIST_ARRAY) return std::nullopt;
  return jsonOf(tree.get());
}

std::optional<std::string> AppGroupManager::JsonOrStringFromFile(const std::string &name) {
  const std::string path = pathOf(name);
  if (path.empty()) return std::nullopt;
  return platform::readWholeFile(path, kMaxRecordBytes);
}

std::optional<Json> AppGroupManager::dictionaryFormFile(const std::string &name) {
  auto text = JsonOrStringFromFile(name);
  return text ? dictionaryWithJsonString(*text) : std::nullopt;
}

bool AppGroupManager::deleteFile(const std::string &name) {
  const std::string path = pathOf(name);
  std::error_code ec;
  return !path.empty() && fs::remove_all(path, ec) > 0 && !ec;
}

bool AppGroupManager::isExistFile(const std::string &name) {
  const std::string path = pathOf(name);
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

// ------------------------------------------------------------------ JSON

std::optional<Json> AppGroupManager::dictionaryWithJsonString(const std::string &text) {
  if (text.empty()) return std::nullopt;
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

std::string AppGroupManager::dictionaryToJson(const Json &dictionary) { return dictionary.dump(2); }

int32_t AppGroupManager::intValue(const Json &value) {
  int64_t v = 0;
  if (value.is_number_integer()) {
    v = value.get<int64_t>();
  } else if (value.is_boolean()) {
    v = value.get<bool>();
  } else if (value.is_string()) {
    const std::string &s = value.get_ref<const std::string &>();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v <= INT_MAX; ++i)
      v = v * 10 + (s[i] - '0');
    if (negative) v = -v;
  }
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int32_t>(v);
}

std::string AppGroupManager::textValue(const Json &dictionary, const char *key) {
  auto it = dictionary.find(key);
  return it != dictionary.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// ------------------------------------------------------------------ imports

bool AppGroupManager::readLocalConfigInfoisRead(bool isRead, const ZQAppGroupPeers &p) {
  if (!isRead || !p.group->isExistFile(kScreenLock) || !p.group->isExistFile(kPTZRevolutions))
    return false;
  // Unreadable text stores 0, which the settings store reads as its default.
  p.storage->writePTZRevolutions(
      intValue(p.group->JsonOrStringFromFile(kPTZRevolutions).value_or("")));
  return true;
}

std::optional<Json> AppGroupManager::readcloudUserInfoConfigInfoisRead(bool isRead,
                                                                       const ZQAppGroupPeers &p) {
  if (!isRead || !p.group->isExistFile(kCloudUserInfo)) return std::nullopt;
  auto dictionary = p.group->dictionaryFormFile(kCloudUserInfo);
  if (!dictionary || dictionary->empty()) return std::nullopt;
  p.storage->writeAppModel(textValue(*dictionary, "ISINTERNALMODEL") == "1" ? 1 : 3);
  if (!dictionary->contains("username") || !dictionary->contains("password")) return std::nullopt;
  return dictionary;
}

bool AppGroupManager::readImageAndVideoConfigInfoisRead(bool isRead, const ZQAppGroupPeers &p) {
  if (!isRead || !p.group->isExistFile(kImageArray)) return false;
  auto names = p.group->arrayFormFile(kImageArray);
  if (!names) return true;
  const std::string save = p.documentsFolder + "/Save";
  platform::makeFolders(save, 0700);
  for (const auto &entry : *names) {
    if (!entry.is_string()) continue;
    const std::string &name = entry.get_ref<const std::string &>();
    // A name that is not a plain file name would leave either folder.
    if (!QMTKFileUtil::isPlainFolderName(name)) continue;
    auto bytes = p.group->dataFromFile(name);
    if (!bytes) continue;
    platform::writeFileAtomically(save + "/copy-" + name, *bytes, 0600);
  }
  return true;
}

bool AppGroupManager::readLocalDeviceConfigInfoisRead(bool isRead, const ZQAppGroupPeers &p) {
  if (!isRead || !p.group->isExistFile(kLocalDevices)) return false;
  auto dictionary = p.group->dictionaryFormFile(kLocalDevices);
  if (!dictionary) return true;
  for (const auto &d : arrayAt(*dictionary, "localDevices")) {
    if (!d.is_object()) continue;
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->ip = textValue(d, "ip");
    row->password = textValue(d, "password");
    row->deviceName = textValue(d, "deviceName");
    row->deviceUserName = textValue(d, "deviceUserName");
    row->port = intValue(d.value("port", Json()));
    row->liveStreamType = intValue(d.value("liveStreamType", Json()));
    row->recordingStreamType = intValue(d.value("recordingStreamType", Json()));
    auto device = std::make_shared<ZQDeviceInfoBean>();
    device->setLocalDeviceInfo(row);
    device->setLiveStreamType(row->liveStreamType);
    device->setRecordingStreamType(row->recordingStreamType);
    p.devices->addShareDeviceList(device);
    p.channels->updateChannelWithDevice(*device);
    p.localDevices->insertLocalDeviceInfo(row);
  }
  return true;
}

bool AppGroupManager::readAllfavoritesDeviceisRead(bool isRead, const ZQAppGroupPeers &p) {
  if (!isRead || !p.group->isExistFile(kFavorites)) return false;
  auto groups = p.group->arrayFormFile(kFavorites);
  if (!groups) return true;
  for (const auto &g : *groups) {
    if (!g.is_object()) continue;
    auto group = std::make_shared<ZQFavoritesBean>();
    group->favoritesName = textValue(g, "favoritesName");
    p.favorites->insertFavorites(group);
    std::vector<ZQFavoritesChannelDao::Channel> rows;
    for (const auto &c : arrayAt(g, "favoritesDeviceInfo"))
      if (c.is_object()) rows.push_back(favoriteChannel(c));
    p.favoritesChannels->insertFavoritesChannelList(rows, *group);
  }
  return true;
}

bool AppGroupManager::readLiveScreenNumberisRead(bool isRead, const ZQAppGroupPeers &p) {
  if (!isRead || !p.group->isExistFile(kLiveLayout)) return false;
  auto dictionary = p.group->dictionaryFormFile(kLiveLayout);
  if (!dictionary || dictionary->empty()) return true;
  auto group = std::make_shared<ZQFavoritesBean>();
  group->liveScreenNumber = intValue(dictionary->value("liveScreenNumber", Json()));
  p.favorites->insertTempFavorites(group);
  std::vector<ZQFavoritesChannelDao::Channel> rows;
  for (const auto &c : arrayAt(*dictionary, "liveFavoritesdeviceInfo"))
    if (c.is_object()) rows.push_back(livePane(c));
  p.favoritesChannels->insertFavoritesChannelList(rows, *group);
  return true;
}
