#pragma once
// The folder the app shares with the maker's other app, and the six records
// kept in it: the PTZ speed, the cloud account, the snapshots and
// recordings, the LAN devices, the favourite groups and the live view's last
// layout. The other app reads and writes the same files, so their names and
// formats stay as they are.
//
// Where the shared folder is: the platform keeps one folder per group
// identifier below the folder named by the setting APP_GROUP_CONTAINERS
// (an environment variable both apps are given). Without that setting the
// app is not in the group: every write answers false and every read nothing.
// The app's folder is made 0700 and every file in it 0600, since the records
// carry account and device passwords.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class ZQAppStorage;
class ZQChannelInfoManger;
class ZQDeviceInfoManager;
class ZQFavoritesChannelDao;
class ZQFavoritesDao;
class ZQLocalDeviceInfoDao;

class AppGroupManager;

// What the records are written from and imported into: the app's own
// stores, or a test's.
struct ZQAppGroupPeers {
  AppGroupManager *group = nullptr;
  ZQAppStorage *storage = nullptr;
  ZQDeviceInfoManager *devices = nullptr;
  ZQFavoritesDao *favorites = nullptr;
  ZQFavoritesChannelDao *favoritesChannels = nullptr;
  ZQLocalDeviceInfoDao *localDevices = nullptr;
  ZQChannelInfoManger *channels = nullptr;
  // Holds the snapshot-and-recording folder "Save".
  std::string documentsFolder;

  static ZQAppGroupPeers shared();
};

class AppGroupManager {
 public:
  using Json = nlohmann::json;

  // The group both apps are entitled to.
  static constexpr const char *kGroupIdentifier = "group.com.talvex.shared";
  static constexpr const char *kContainersSetting = "APP_GROUP_CONTAINERS";

  // Record file names.
  static constexpr const char *kPTZRevolutions = "PTZRevolutions";
  static constexpr const char *kScreenLock = "appScreenLock";
  static constexpr const char *kCloudUserInfo = "cloudUserInfoDictionaryFile";
  static constexpr const char *kImageArray = "imageArray";
  static constexpr const char *kLocalDevices = "allLocalDeviceArray";
  static constexpr const char *kFavorites = "allfavoritesDeviceArray";
  static constexpr const char *kLiveLayout = "liveFavoritesDeviceInfoFile";

  // The one instance, made on first use for kGroupIdentifier.
  static AppGroupManager &sharedInstance();
  // The group's folder below the folder of APP_GROUP_CONTAINERS.
  static AppGroupManager initWithGroupIdentifier(const std::string &identifier);
  // The group's folder below `containers` ("" : not in the group); made 0700.
  AppGroupManager(const std::string &identifier, const std::string &containers);

  std::string identifier;
  // The shared folder, "" when the app is not in the group.
  std::string url;

  // --- files directly in the folder; a name that is not a plain file name
  // ("a/b", "..") names no file
  bool writeToFileWithJson(const std::string &name, const std::string &text);
  bool writeToFileWithDictionary(const std::string &name, const Json &dictionary);
  bool writeToFileWithData(const std::string &name, const std::string &bytes);
  // An array of strings, numbers and dictionaries as an XML property list.
  bool writeToFileWithArray(const std::string &name, const Json &array);
  // Copies a file in; fails when the target exists.
  bool saveDataFromPathToFile(const std::string &sourcePath, const std::string &name);
  // Creates the file, replacing an existing one.
  bool saveDataToFile(const std::string &bytes, const std::string &name);
  std::optional<std::string> dataFromFile(const std::string &name);
  std::optional<Json> arrayFormFile(const std::string &name);
  std::optional<std::string> JsonOrStringFromFile(const std::string &name);
  std::optional<Json> dictionaryFormFile(const std::string &name);
  bool deleteFile(const std::string &name);
  bool isExistFile(const std::string &name);
  // The file's path, "" for a name that is not a plain file name.
  std::string pathOf(const std::string &name) const;

  // --- JSON text
  // Nothing for empty text, a parse error or anything but an object.
  static std::optional<Json> dictionaryWithJsonString(const std::string &text);
  static std::string dictionaryToJson(const Json &dictionary);

  // --- imports into this app's own stores; each does nothing (false,
  // nothing) unless `isRead`, and reaches the stores only then
  static bool readLocalConfigInfoisRead(bool isRead) {
    return isRead && readLocalConfigInfoisRead(true, ZQAppGroupPeers::shared());
  }
  // The account dictionary when it holds "username" and "password".
  static std::optional<Json> readcloudUserInfoConfigInfoisRead(bool isRead) {
    return isRead ? readcloudUserInfoConfigInfoisRead(true, ZQAppGroupPeers::shared())
                  : std::nullopt;
  }
  static bool readImageAndVideoConfigInfoisRead(bool isRead) {
    return isRead && readImageAndVideoConfigInfoisRead(true, ZQAppGroupPeers::shared());
  }
  static bool readLocalDeviceConfigInfoisRead(bool isRead) {
    return isRead && readLocalDeviceConfigInfoisRead(true, ZQAppGroupPeers::shared());
  }
  static bool readAllfavoritesDeviceisRead(bool isRead) {
    return isRead && readAllfavoritesDeviceisRead(true, ZQAppGroupPeers::shared());
  }
  static bool readLiveScreenNumberisRead(bool isRead) {
    return isRead && readLiveScreenNumberisRead(true, ZQAppGroupPeers::shared());
  }
  // The same into the given stores.
  static bool readLocalConfigInfoisRead(bool isRead, const ZQAppGroupPeers &p);
  static std::optional<Json> readcloudUserInfoConfigInfoisRead(bool isRead,
                                                               const ZQAppGroupPeers &p);
  static bool readImageAndVideoConfigInfoisRead(bool isRead, const ZQAppGroupPeers &p);
  static bool readLocalDeviceConfigInfoisRead(bool isRead, const ZQAppGroupPeers &p);
  static bool readAllfavoritesDeviceisRead(bool isRead, const ZQAppGroupPeers &p);
  static bool readLiveScreenNumberisRead(bool isRead, const ZQAppGroupPeers &p);

  // The integer value of a record's text ("%d" written), 0 when it has none.
  static int32_t intValue(const Json &value);
  // A record's string, "" when absent or not a string.
  static std::string textValue(const Json &dictionary, const char *key);
};
