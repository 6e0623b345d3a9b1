#pragma once
// The app's settings store: every persisted preference under fixed keys in
// the settings file, the credential and token keys in the keychain, plus the
// run-time state that screens, managers and facades share.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/foundation/yy_json_helper.h"
#include "app/foundation/zq_user_info_bean.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/value.h"

// The fisheye display setting of one channel, kept as 32 little-endian bytes.
struct ZQFisheyeConfigInfo {
  int64_t installModel = 0;
  int64_t playModel = 0;
  double pointOffsetX = 0;
  double pointOffsetY = 0;
  bool operator==(const ZQFisheyeConfigInfo &) const = default;
};

class ZQAppStorage {
 public:
  // The five keys whose values are credentials or tokens: keychain items.
  static constexpr std::array<const char *, 5> kSecretKeys = {
      "STORAGE_USER_INFO", "JWT", "STORAGE_NO_ACCOUNT_USER_INFO_CHINA",
      "STORAGE_NO_ACCOUNT_USER_INFO_FOREIGN", "STORAGE_PUSH_TOKEN"};

  static ZQAppStorage &sharedInstance();
  // A store over the given settings file (tests; the app uses sharedInstance).
  explicit ZQAppStorage(platform::Defaults &defaults);
  ZQAppStorage(const ZQAppStorage &) = delete;
  ZQAppStorage &operator=(const ZQAppStorage &) = delete;

  // --- write primitives (each flushes the settings file)
  void saveObject(const std::string &key, const platform::Value &v);
  void saveInteger(const std::string &key, int64_t v);
  void saveFloat(const std::string &key, float v);
  void saveDouble(const std::string &key, double v);
  void saveBool(const std::string &key, bool v);
  std::string currentLanguage() const;

  // --- records as JSON text
  void writeJSONObject(const YYJSONHelperProtocol *record, const std::string &key);
  std::shared_ptr<ZQUserInfoBean> readJSONObjectForKey(const std::string &key);
  std::shared_ptr<ZQFastAddDeviceUserInfoBean> readJSONObjectForKeyQuickDevAddUserInfo(
      const std::string &key);
  // Renames the short member names of an older install's user text.
  static std::string legacyUserText(const std::string &text);
  static bool isEmpty(const std::optional<std::string> &text);

  // --- secrets: keychain with the move from an older install's settings
  std::optional<platform::Value> secretObject(const std::string &key);
  void saveSecretObject(const std::string &key, const platform::Value &v);

  // --- cloud account
  void writeUserInfo(std::shared_ptr<ZQUserInfoBean> user);
  std::shared_ptr<ZQUserInfoBean> readUserInfo();
  void clearUserInfo();
  bool isLogin();
  std::string readUserId();
  bool isSpecialCountry();
  void writeJWTUserGuid(const std::optional<std::string> &guid,
                        const std::optional<std::string> &secretTokenKey);
  std::optional<nlohmann::json> readJWTUserGuidAndSecretTokenKey();
  int64_t readLoginType() const;
  void writeLoginType(int64_t type);
  void writeNoAccountUserInfoWithChina(std::shared_ptr<ZQFastAddDeviceUserInfoBean> u);
  void writeNoAccountUserInfoWithForeing(std::shared_ptr<ZQFastAddDeviceUserInfoBean> u);
  std::shared_ptr<ZQFastAddDeviceUserInfoBean> readNoAccountUserInfoWithChina();
  std::shared_ptr<ZQFastAddDeviceUserInfoBean> readNoAccountUserInfoWithForeign();

  // --- service area and server addresses
  int64_t readAppModel();
  void writeAppModel(int64_t model);
  void writeServerAddressWithUserInfoBean(const ZQUserInfoBean &user);
  std::optional<std::string> readServerAddressWithKey(const std::string &account);
  void cleanServerAddressWithUserInfoBean(const ZQUserInfoBean &user);
  void configServerAddress(const std::optional<std::string> &address);
  std::optional<std::string> serverAddress() const;
  void writeDistributedFlag(const std::string &flag);
  bool readDistributedFlag() const;

  // --- push
  void writePushDictionary(const platform::Value::Dict &d, bool isSuportAlarmStorage);
  std::optional<platform::Value::Dict> readPushDictionaryIsSuportAlarmStorage(bool cloud) const;
  platform::Value::Dict readPushOnDictionaryIsSuportAlarmStorage(bool cloud) const;
  // The push switch of a device (by `deviceId` and `deviceOnlyId`), moving
  // its entry into the dictionary of the given kind.
  bool readPushStatusByDeviceInfo(const std::string &deviceId, const std::string &deviceOnlyId,
                                  bool isSuportAlarmStorage);
  void writePushToken(const std::optional<std::string> &token);
  std::string readPushToken();
  void removePushToken();
  // The alarm engine's re-keying of a push dictionary (`deviceId` ->
  // `deviceOnlyId` for cloud devices); answers whether it changed anything.
  // Until the alarm engine sets it, nothing is re-keyed.
  std::function<bool(platform::Value::Dict &, const std::string &deviceId,
                     const std::string &deviceOnlyId)>
      updatePushStateDictionary;

  // --- media: range-tested reads store their default
  void writeCaptureNum(int64_t n) { saveInteger("STORAGE_CAPTURE_NUM", n); }
  int64_t readCaptureNum();
  void writeInstantPlaybackTime(int64_t n) { saveInteger("STORAGE_INSTANT_PLAYBACK_TIME", n); }
  int64_t readInstantPlaybackTime();
  void writePTZRevolutions(int64_t n) { saveInteger("STORAGE_PTZ_REVOLUTION", n); }
  int64_t readPTZRevolutions();

  // --- fisheye settings per "deviceOnlyId/channel"
  static platform::Value::Bytes fisheyeBytes(const ZQFisheyeConfigInfo &info);
  static ZQFisheyeConfigInfo fisheyeFromBytes(const platform::Value::Bytes &b);
  void writeFisheyeConfigInfo(const ZQFisheyeConfigInfo &info, const std::string &key);
  ZQFisheyeConfigInfo readFisheyeConfigInfoWithKey(const std::string &key) const;
  void deleteFisheyeInfoWithDeviceOnlyId(const std::string &deviceOnlyId);

  // --- app switches
  void writeLaunchFlag(bool v) { saveBool("STORAGE_LAUNCH_FLAG", v); }
  bool readLaunchFlag() const { return defaults_.boolFor("STORAGE_LAUNCH_FLAG"); }

  // --- P2P login statistics and the H.265 memory budget
  void saveP2pLoginTypeWithDeviceType(int deviceType, int loginType);
  std::string getUpnpLoginTypeStr() const { return loginTypeStr(0); }
  std::string getStunLoginTypeStr() const { return loginTypeStr(1); }
  std::string getTurnLoginTypeStr() const { return loginTypeStr(2); }
  static int64_t maxMemorySizeMB();
  static int64_t memorySizeMBWithHeigh(double height, double width);

  // --- run-time state
  int64_t networkStatus = -1;
  std::string networkAddr;
  std::string networkName;
  bool isFirstLaunch = false;
  std::optional<std::string> currentIdentifier;
  std::optional<std::string> lastIdentifier;
  platform::OperationQueue loginOperationQueue{10, "login"};
  platform::OperationQueue logoutOperationQueue{10, "logout"};
  std::mutex SDK3CloudLoginLock;
  std::mutex VMSCloudLoginLock;
  std::mutex quickAddDevCloudLoginLock;
  std::mutex changePushTypeLock;
  std::mutex H265MemoryLock;
  int32_t usedMemoryForH265Stream = 0;
  // [device type: NVR, IPC, VMS, DVR, unknown][kind: UPnP, STUN, TURN]
  std::array<std::array<std::atomic<int32_t>, 3>, 5> p2pLoginCounts{};

  platform::Defaults &defaults() { return defaults_; }

 private:
  void saveValue(const std::string &key, const platform::Value &v, bool flush = true);
  std::optional<std::string> secretText(const std::string &key);
  std::shared_ptr<ZQFastAddDeviceUserInfoBean> readNoAccount(
      const std::string &key, std::shared_ptr<ZQFastAddDeviceUserInfoBean> &cache, bool &absent);
  std::string serverAddressKey();
  int64_t rangeRead(const std::string &key, bool (*allowed)(int64_t), int64_t def);
  std::string loginTypeStr(int kind) const;

  platform::Defaults &defaults_;
  mutable std::recursive_mutex lock_;
  std::shared_ptr<ZQUserInfoBean> user_;
  bool userAbsent_ = false;
  std::shared_ptr<ZQFastAddDeviceUserInfoBean> chinaUser_, foreignUser_;
  bool chinaAbsent_ = false, foreignAbsent_ = false;
  std::optional<std::string> serverAddress_;
};
