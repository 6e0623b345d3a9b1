#pragma once
// The app's settings store: every persisted preference under fixed keys in
// the settings file, the credential and token keys in the keychain, plus the
// run-time state that screens, managers and facades share.

#include <array>
#include <chrono>
#include <vector>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/foundation/yy_json_helper.h"
#include "app/foundation/zq_config_records.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_favorites_bean.h"
#include "app/foundation/zq_user_info_bean.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/flag_lock.h"
#include "platform/foundation/value.h"

// A picture scratch buffer: anonymous memory mapped for it alone, whose
// pages the system makes only when they are first written and takes back
// at `zero`. A 1080p picture drawn through an 18 MiB buffer makes 3 MiB of
// it resident; a snapshot buffer no snapshot has used yet, none. Every
// byte reads 0 until written.
class ZQScratchBytes {
 public:
  ZQScratchBytes() = default;
  ~ZQScratchBytes() { release(); }
  ZQScratchBytes(const ZQScratchBytes &) = delete;
  ZQScratchBytes &operator=(const ZQScratchBytes &) = delete;

  // `bytes` zero bytes in place of what it held; false, and empty, when
  // the system has no room for them.
  bool allocate(size_t bytes);
  // Empty again.
  void release();
  // Every byte 0 again, the pages given back to the system.
  void zero();
  uint8_t *data() { return data_; }
  const uint8_t *data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  uint8_t *data_ = nullptr;
  size_t size_ = 0;
};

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
  // The UI's language tag ("zh-Hans-CN", "en-GB"): the first of the list
  // stored under "AppleLanguages" when there is one, else the desktop's
  // first (platform::Localizer::preferredLanguages: LANGUAGE, LC_ALL,
  // LC_MESSAGES, LANG).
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

  bool readPushStatusByDeviceInfo(const ZQDeviceInfoBean &d, bool isSuportAlarmStorage) {
    return readPushStatusByDeviceInfo(d.deviceId(), d.deviceOnlyId(), isSuportAlarmStorage);
  }
  void writeCheckUnSuportAlarmStorageDevicesFlag(bool v) {
    saveBool("CHECK_UNSUPORT_ALARM_STORAGE_DEVICES_FLAG", v);
  }
  bool readCheckUnSuportAlarmStorageDevicesFlag() const {
    return defaults_.boolFor("CHECK_UNSUPORT_ALARM_STORAGE_DEVICES_FLAG");
  }
  void writeChannelAndDevicePushDictionary(const platform::Value::Dict &d);
  std::optional<platform::Value::Dict> readChannelAndDevicePushDictionary() const;
  std::optional<platform::Value::Dict> readChannelAndDevicePushDictionaryByDeviceId(
      const std::string &deviceId) const;
  bool readPushStatusByDeviceId(const std::string &deviceId, int64_t channelID) const;
  void writePushType(const platform::Value &types, const std::string &deviceID);
  platform::Value readPushTypeByDeviceId(const std::string &deviceID) const;
  void writePushType(uint64_t type);
  uint64_t readPushType() const;
  void writePushTypeCfg(uint64_t type);
  uint64_t readPushTypeCfg() const;

  // --- cloud-device choices, keyed by the device's cloud key
  static std::optional<std::string> cloudKey(const ZQDeviceInfoBean &d);
  void writeCloudDeviceLiveStreamType(int64_t type, const ZQDeviceInfoBean &d);
  int64_t readCloudDeviceLiveStreamWithDeviceInfo(const ZQDeviceInfoBean &d) const;
  void writeCloudDeviceRecordStreamType(int64_t type, const ZQDeviceInfoBean &d);
  int64_t readCloudDeviceRecordStreamWithDeviceInfo(const ZQDeviceInfoBean &d) const;
  void writeCloudDeviceSdkTypeProtocol(const std::string &sdk, const ZQDeviceInfoBean &d);
  std::string readCloudDeviceSdkTypeProtocolWithDeviceInfo(const ZQDeviceInfoBean &d) const;

  // --- device time
  void updateDeviceZoneAndDstTimeBeanWithDeviceOnlyId(const std::string &deviceOnlyId,
                                                      const ZQDeviceZoneAndDstTimeBean &bean);
  std::shared_ptr<ZQDeviceZoneAndDstTimeBean> readDeviceZoneAndDstTimeBeanWithDeviceOnlyId(
      const std::string &deviceOnlyId) const;
  void removeDeviceZoneAndDstTimeBeanWithDeviceOnlyId(const std::string &deviceOnlyId);
  // The setting waiting for the device's next login, under the user id
  // followed by the serial number or cloud name.
  std::shared_ptr<ZQSystemTimeBean> readSystemTimeBeanWithDeviceJqName(const std::string &name);

  // --- other device entries
  void writeUpgradingDeviceList(const platform::Value::Dict &d) {
    saveObject("STORAGE_UPGRADING_DEVICE_LIST", platform::Value(d));
  }
  std::optional<platform::Value::Dict> readUpgradingDeviceList() const {
    return defaults_.dictionaryFor("STORAGE_UPGRADING_DEVICE_LIST");
  }
  void writeUpgradeDeviceAlertFlag(bool v) {
    saveObject("STORAGE_UPGRADE_DEVICE_ALERT_FLAG", v ? "true_1" : "false_1");
  }
  bool readUpgradeDeviceAlertFlag();
  void writeScanQRCodeDic(const platform::Value::Dict &d) {
    saveObject("SCAN_QRCODE_INFO", platform::Value(d));
  }
  std::optional<platform::Value::Dict> readScanQRCodeDic() const {
    return defaults_.dictionaryFor("SCAN_QRCODE_INFO");
  }
  void writeLiveFavorites(const ZQFavoritesBean *group) {
    writeJSONObject(group, "STORAGE_FAVORITES_BUTTON_SELECTED");
  }
  std::shared_ptr<ZQFavoritesBean> readLiveFavorites() const;
  // The channel of the pane picked when live view last stored its panes
  // (the device's id and the channel's number): the next live view, in this
  // run or after a restart, opens with that pane picked. An empty id
  // forgets it.
  void writeLivePickedChannel(const std::string &deviceId, int32_t channelIndex) {
    platform::Value::Dict d;
    d["deviceId"] = platform::Value(deviceId);
    d["channelIndex"] = platform::Value(static_cast<int64_t>(channelIndex));
    saveObject("LIVE_PICKED_CHANNEL", deviceId.empty() ? platform::Value() : platform::Value(d));
  }
  std::optional<std::pair<std::string, int32_t>> readLivePickedChannel() const;
  void deleteFisheyeInfoWithDeviceInfo(const ZQDeviceInfoBean &d) {
    deleteFisheyeInfoWithDeviceOnlyId(d.deviceOnlyId());
  }

  // --- media and live settings
  void writePlayStyle(int64_t style) {
    saveValue("STORAGE_LIVE_PTZ_PLAY_STYLE", platform::Value(static_cast<float>(style)), false);
  }
  int64_t readPlayStyle() const {
    return static_cast<int64_t>(defaults_.floatFor("STORAGE_LIVE_PTZ_PLAY_STYLE"));
  }
  void writeTemperatureUnit(int64_t unit) { saveInteger("STORAGE_TEMPERATURE_UNIT", unit); }
  int64_t readTemperatureUnit() const { return defaults_.integerFor("STORAGE_TEMPERATURE_UNIT"); }
  void writeiPhoneHardDecodeFlag(bool v) { writeWord("IPHONE_HARDDECODE_FLAG", v); }
  bool readiPhoneHardDecodeFlag() const { return readWord("IPHONE_HARDDECODE_FLAG", false); }
  void writeRecodTimeSynFlag(bool v) { writeWord("RECORD_TIME_SYN_FLAG", v); }
  bool readRecodTimeSynFlag() const { return readWord("RECORD_TIME_SYN_FLAG", true); }
  void writeTimeLimitFlag(bool v) { writeWord("STORAGE_TIME_LIMIT_FLAG", v); }
  bool readTimeLimitFlag() const { return readWord("STORAGE_TIME_LIMIT_FLAG", true); }
  void writeAlarmImageGuideFlag(bool v) { writeWord("ALARM_IMAGE_GUIDE_FLAG", v); }
  bool readAlarmImageGuideFlag() const {
    return defaults_.stringFor("ALARM_IMAGE_GUIDE_FLAG") == std::optional<std::string>("true");
  }
  void writeTabBarImagesWithArray(const platform::Value::Array &images) {
    saveValue("STORAGE_LIVE_TAB_BAR_IMAGES", platform::Value(images), false);
  }
  std::optional<platform::Value::Array> readTabBarImages() const {
    return defaults_.arrayFor("STORAGE_LIVE_TAB_BAR_IMAGES");
  }

  // --- server-delivered configuration, kept as JSON text
  template <class R>
  std::shared_ptr<R> readRecord(const std::string &key) const {
    auto s = defaults_.stringFor(key);
    if (isEmpty(s)) return nullptr;
    return YYJSONHelper::toModel<R>(*s);
  }
  void writeSDKCfgInfo(const ZQSDKCfg *r) { writeJSONObject(r, "STORAGE_SDK_CFG_INFO"); }
  std::shared_ptr<ZQSDKCfg> readSDKCfgInfo() const {
    return readRecord<ZQSDKCfg>("STORAGE_SDK_CFG_INFO");
  }
  void writeZEZECfgInfo(const ZQZezeCfg *r) { writeJSONObject(r, "STORAGE_ZEZE_CFG_INFO"); }
  std::shared_ptr<ZQZezeCfg> readZEZECfgInfo() const {
    return readRecord<ZQZezeCfg>("STORAGE_ZEZE_CFG_INFO");
  }
  void writeCdnDemoInfo(const ZQCdnDemoChannelInfo *r) {
    writeJSONObject(r, "STORAGE_CDN_DEMO_INFO");
  }
  std::shared_ptr<ZQCdnDemoChannelInfo> readCdnDemoInfo() const {
    return readRecord<ZQCdnDemoChannelInfo>("STORAGE_CDN_DEMO_INFO");
  }
  void writePlayTimeLimitInfo(const ZQPlayTimeLimitInfo *r) {
    writeJSONObject(r, "STORAGE_PLAY_TIME_LIMIT_INFO");
  }
  std::shared_ptr<ZQPlayTimeLimitInfo> readPlayTimeLimitInfo() const {
    return readRecord<ZQPlayTimeLimitInfo>("STORAGE_PLAY_TIME_LIMIT_INFO");
  }
  void writeAdvertisementInfoBean(const ZQADInfoBean *r) {
    writeJSONObject(r, "STORAGE_ADVERTISEMENT_INFO");
  }
  std::shared_ptr<ZQADInfoBean> readAdvertisementInfoBean() const {
    return readRecord<ZQADInfoBean>("STORAGE_ADVERTISEMENT_INFO");
  }
  void writeVersionUpgradeInfo(const ZQVersionUpgradeBean *r) {
    writeJSONObject(r, "STORAGE_VERSION_UPGRADE_INFO");
  }
  std::shared_ptr<ZQVersionUpgradeBean> readVersionUpgradeInfo() const {
    return readRecord<ZQVersionUpgradeBean>("STORAGE_VERSION_UPGRADE_INFO");
  }
  void writeSDK3CloseFlag(const std::string &flag) {
    saveBool("STORAGE_SDK3_CLOSE_FLAG", flag == "true");
  }
  bool readSDK3CloseFlag() const { return readSwitch("STORAGE_SDK3_CLOSE_FLAG"); }
  void writeSDK3AccessFlag(const std::string &text) {
    saveObject("STORAGE_SDK3_ACCESS_FLAG", text);
  }
  std::optional<std::string> readSDK3AccessFlag() const {
    return defaults_.stringFor("STORAGE_SDK3_ACCESS_FLAG");
  }
  void writeCollectUserInfo(const platform::Value::Dict &d) {
    saveObject("STORAGE_COLLECT_USER_INFO", platform::Value(d));
  }
  ZQCollectUserInfoBean readCollectUserInfo() const {
    return ZQCollectUserInfoBean::collectUserInfoBeanWithDictionary(
        defaults_.dictionaryFor("STORAGE_COLLECT_USER_INFO"));
  }
  void cleanCollectUserInfo() { removeKey("STORAGE_COLLECT_USER_INFO"); }
  void writeCollectUserInfoLimit(const platform::Value::Dict &d) {
    saveObject("STORAGE_COLLECT_USER_INFO_LIMIT", platform::Value(d));
  }
  ZQCollectUserInfoBean readCollectUserInfoLimit() const {
    return ZQCollectUserInfoBean::collectUserInfoBeanWithDictionary(
        defaults_.dictionaryFor("STORAGE_COLLECT_USER_INFO_LIMIT"));
  }

  // --- privacy policy
  bool readSecurityFlag() const { return readSwitch("PRIVACY_POLICY_FLAG"); }
  // Stores the answer and records the policy version answered for the UI
  // language; without stored versions it asks `getDemoDeviceInfo` for them.
  // A consent hands what waited for it (whenConsented) to the main queue.
  void writeSecurityFlag(bool accepted);
  // Runs `task` at once when the consent is stored; before it, keeps it
  // until writeSecurityFlag(true), which posts the kept tasks to the main
  // queue in the order they came. What the app would send to the network
  // before the user agreed (the launch's fetches, the theme and
  // advertisement refreshes, the launch search) goes through here.
  void whenConsented(std::function<void()> task);
  // How many tasks wait for the consent.
  std::size_t tasksAwaitingConsent() const;
  void writePrivacyPolicyVersion(const platform::Value::Dict &d) {
    saveObject("PRIVACYPOLICY_VERSION_INFO", platform::Value(d));
  }
  std::optional<platform::Value::Dict> readPrivacyPolicyVersion() const {
    return defaults_.dictionaryFor("PRIVACYPOLICY_VERSION_INFO");
  }
  void writeisHasShowPrivacyEn() { saveBool("EN_HASSHOW_PRIVACY_POLICY", true); }
  void writeisHasShowPrivacyZh() { saveBool("ZH_HASSHOW_PRIVACY_POLICY", true); }
  bool isHasShowPrivacy() const;
  // `shortVersion` is the app's short version text, e.g. "2.27.0".
  bool isNeedShowPrivacyPolicy(const std::string &shortVersion);
  // The cloud device service's app configuration request
  // (`getDemoDeviceInfoWithErrorHandler:successHandler:`): calls back with
  // the reply data on success. Until the cloud client sets it, the fetch
  // fails and nothing more happens.
  std::function<void(std::function<void(const nlohmann::json &data)> success)> getDemoDeviceInfo;

  // --- switches: (key, write, read) of each plain switch of the store
  bool readSwitch(const std::string &key) const { return defaults_.boolFor(key); }
  static constexpr const char *kTalkPromptKeys[4] = {
      "STORAGE_VOICEINTERCOM_TO_VOICEINTERCOM_ALERT_FLAG",
      "STORAGE_VOICEINTERCOM_TO_SOUND_ALERT_FLAG", "STORAGE_SOUND_TO_VOICE_INTERCOM_ALERT_FLAG",
      "STORAGE_RECORD_VOICEINTERCOM_TO_SOUND_ALERT_FLAG"};
  void writeVoiceIntercomToVoiceIntercomFlag(bool v) { saveBool(kTalkPromptKeys[0], v); }
  bool readVoiceIntercomToVoiceIntercomFlag() const { return readSwitch(kTalkPromptKeys[0]); }
  void writeVoiceIntercomToSoundFlag(bool v) { saveBool(kTalkPromptKeys[1], v); }
  bool readVoiceIntercomToSoundFlag() const { return readSwitch(kTalkPromptKeys[1]); }
  void writeSoundToVoiceIntercomFlag(bool v) { saveBool(kTalkPromptKeys[2], v); }
  bool readSoundToVoiceIntercomFlag() const { return readSwitch(kTalkPromptKeys[2]); }
  void writeRecordVoiceIntercomToSoundFlag(bool v) { saveBool(kTalkPromptKeys[3], v); }
  bool readRecordVoiceIntercomToSoundFlag() const { return readSwitch(kTalkPromptKeys[3]); }
  void writeVedioPlayRotateFlag(bool v) { saveBool("VEDIOPLAY_ROTATE_FLAG", v); }
  bool readVedioPlayRotateFlag() const { return readSwitch("VEDIOPLAY_ROTATE_FLAG"); }
  void writeLaunchFlag(bool v) { saveBool("STORAGE_LAUNCH_FLAG", v); }
  bool readLaunchFlag() const { return defaults_.boolFor("STORAGE_LAUNCH_FLAG"); }
  void writeFisheyeGuideViewStep(int64_t step) { saveInteger("STORAGE_FISHEYE_GUIDE_FLAG", step); }
  int64_t readFisheyeGuideFlag() const {
    return defaults_.integerFor("STORAGE_FISHEYE_GUIDE_FLAG");
  }
  void writeCamerGuideFlag(bool v) { saveBool("Camer_DISTRIBUTED_FLAG", v); }
  bool readCamerGuideFlag() const { return readSwitch("Camer_DISTRIBUTED_FLAG"); }
  void writeLiveDeleteGuideFlag(bool v) { saveBool("STORAGE_LIVE_DELETE_GUIDE_FLAG", v); }
  bool readLiveDeleteGuideFlag() const { return readSwitch("STORAGE_LIVE_DELETE_GUIDE_FLAG"); }
  void writeLivePTZGuideFlag(bool v) { saveBool("STORAGE_LIVE_PTZ_GUIDE_FLAG", v); }
  bool readLivePTZGuideFlag() const { return readSwitch("STORAGE_LIVE_PTZ_GUIDE_FLAG"); }
  void writeUserGuideVideoFlag(bool v) { saveBool("USER_GUIDE_VIDEO_SHOW_FLAG", v); }
  bool readUserGuideVideoFlag() const { return readSwitch("USER_GUIDE_VIDEO_SHOW_FLAG"); }
  void writeCnUserGuideVideoHasDownLoadFlag(bool v) {
    saveBool("CN_USER_GUIDE_VIDEO_DOWNLOAD_FLAG", v);
  }
  bool readCnUserGuideVideoHasDownLoadFlag() const {
    return readSwitch("CN_USER_GUIDE_VIDEO_DOWNLOAD_FLAG");
  }
  void writeEnUserGuideVideoHasDownLoadFlag(bool v) {
    saveBool("EN_USER_GUIDE_VIDEO_DOWNLOAD_FLAG", v);
  }
  bool readEnUserGuideVideoHasDownLoadFlag() const {
    return readSwitch("EN_USER_GUIDE_VIDEO_DOWNLOAD_FLAG");
  }
  void writeAddDeviceAlertFlag(bool v) { saveBool("ADD_DEVICE_ALERT_FLAG", v); }
  bool readAddDeviceAlertFlag() const { return readSwitch("ADD_DEVICE_ALERT_FLAG"); }
  void writeLocalNetworkAlertFlag(bool v) { saveBool("PRESENT_LOCALNETWORK_ALART_FLAG", v); }
  bool readLocalNetworkAlertFlag() const { return readSwitch("PRESENT_LOCALNETWORK_ALART_FLAG"); }
  void writeLogSwitchFlag(bool v) { saveBool("STORAGE_LOG_SWITCH_FLAG", v); }
  bool readLogSwitchFlag() const { return readSwitch("STORAGE_LOG_SWITCH_FLAG"); }
  void writeBetaPlanFlag(bool v) { saveBool("STORAGE_BETA_PLAN_FLAG", v); }
  bool readBetaPlanFlag() const { return readSwitch("STORAGE_BETA_PLAN_FLAG"); }
  void writeLogFilePath(const std::string &p) { saveObject("STORAGE_LOG_FILE_PATH", p); }
  std::optional<std::string> readLogFilePath() const {
    return defaults_.stringFor("STORAGE_LOG_FILE_PATH");
  }
  // The app version that ran last (the start-up screens' "what's new").
  void writeAppVersionInfo(const std::string &v) { saveObject("STORAGE_APP_VERSION_INFO", v); }
  std::optional<std::string> readAppVersionInfo() const {
    return defaults_.stringFor("STORAGE_APP_VERSION_INFO");
  }

  // --- verification codes and wrong passwords (time stamps: seconds since 1970)
  void saveLastSendSmsCodeTime(int64_t t) { saveInteger("APP_STORAGE_SMSCODETIME", t); }
  std::optional<int64_t> readLastSendSmsCodeTime() const {
    return stamp("APP_STORAGE_SMSCODETIME");
  }
  void deleteLastSendSmsCodeTime() { removeKey("APP_STORAGE_SMSCODETIME"); }
  void removeLastSendSmsCodeTime() { removeKey("APP_STORAGE_SMSCODETIME"); }
  void saveModifyPhoneLastSendSmsCodeTime(int64_t t) {
    saveInteger("STORAGE_MODIFYPHONE_LAST_DISTRIBUTED_FLAG", t);
  }
  std::optional<int64_t> readModifyPhoneLastSendSmsCodeTime() const {
    return stamp("STORAGE_MODIFYPHONE_LAST_DISTRIBUTED_FLAG");
  }
  void saveLastForgetAccount(const std::string &a) {
    saveObject("STORAGE_FORGET_PASSWD_ACCOUNT_FLAG", a);
  }
  std::optional<std::string> readLastForgetAccount() const {
    return defaults_.stringFor("STORAGE_FORGET_PASSWD_ACCOUNT_FLAG");
  }
  void saveIsOKWholePeocessFlag(bool v) { saveBool("STORAGE_SAVE_ISOK_WHOLE_PROCESS_FLAG", v); }
  bool readIsOKWholePeocessFlag() const {
    return readSwitch("STORAGE_SAVE_ISOK_WHOLE_PROCESS_FLAG");
  }
  void savePasswdInpurEeeorWithNumber(int32_t n) {
    saveInteger("PASSWD_INPUT_ERROR_WITH_NUMBER", n);
  }
  int32_t readPasswdInpurEeeorWithNumber() const {
    return static_cast<int32_t>(defaults_.integerFor("PASSWD_INPUT_ERROR_WITH_NUMBER"));
  }
  void removePasswdInpurEeeorWithNumber() { removeKey("PASSWD_INPUT_ERROR_WITH_NUMBER"); }
  void savePasswdInpurEeeorWithcodeTime(int64_t t) {
    saveInteger("PASSWD_INPUT_ERROR_WITH_CODE_TIME", t);
  }
  std::optional<int64_t> readPasswdInpurEeeorWithcodeTime() const {
    return stamp("PASSWD_INPUT_ERROR_WITH_CODE_TIME");
  }
  void removePasswdInpurEeeorWithcodeTime() { removeKey("PASSWD_INPUT_ERROR_WITH_CODE_TIME"); }
  void saveCloudLoginPasswdInpurEeeorWithNumber(int32_t n) {
    saveInteger("CLOUD_LOGIN_PASSWD_INPUT_ERROR_WITH_NUMBER", n);
  }
  int32_t readCloudLoginPasswdInpurEeeorWithNumber() const {
    return static_cast<int32_t>(defaults_.integerFor("CLOUD_LOGIN_PASSWD_INPUT_ERROR_WITH_NUMBER"));
  }
  void removeCloudLoginPasswdInpurEeeorWithNumber() {
    removeKey("CLOUD_LOGIN_PASSWD_INPUT_ERROR_WITH_NUMBER");
  }
  void saveCloudLoginPasswdInpurEeeorWithcodeTime(int64_t t) {
    saveInteger("CLOUD_LOGIN_PASSWD_INPUT_ERROR_WITH_CODE_TIME", t);
  }
  std::optional<int64_t> readCloudLoginPasswdInpurEeeorWithcodeTime() const {
    return stamp("CLOUD_LOGIN_PASSWD_INPUT_ERROR_WITH_CODE_TIME");
  }
  void removeCloudLoginPasswdInpurEeeorWithcodeTime() {
    removeKey("CLOUD_LOGIN_PASSWD_INPUT_ERROR_WITH_CODE_TIME");
  }
  void writeLoginServiceGuideFlag(bool v) { saveBool("STORAGE_LOGIN_SERVICE_GUIDE_FLAG", v); }
  bool readLoginServiceGuideFlag() const { return readSwitch("STORAGE_LOGIN_SERVICE_GUIDE_FLAG"); }
  bool readIsUserWriteNameFlag() const { return readSwitch("IS_USER_WRITE_NAME_FLAG"); }
  void writeIsUserWriteNameFlag(bool v) { saveBool("IS_USER_WRITE_NAME_FLAG", v); }
  std::optional<platform::Value::Dict> readDefalutCountry() const {
    return defaults_.dictionaryFor("DEFAULT_COUNTRY_KEY");
  }
  void writeDefalutCountry(const platform::Value::Dict &d) {
    saveObject("DEFAULT_COUNTRY_KEY", platform::Value(d));
  }

  // --- P2P login statistics and the H.265 memory budget
  void saveP2pLoginTypeWithDeviceType(int deviceType, int loginType);
  std::string getUpnpLoginTypeStr() const { return loginTypeStr(0); }
  std::string getStunLoginTypeStr() const { return loginTypeStr(1); }
  std::string getTurnLoginTypeStr() const { return loginTypeStr(2); }
  // The H.265 decoding ceiling: 48 % of the machine's physical memory.
  static int64_t maxMemorySizeMB();
  // Tests pose as a machine of that many MB of memory; 0 reads the machine.
  static void setPhysicalMemoryMB(uint64_t mb);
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
  // Taken on one queue and released in a completion on another.
  platform::FlagLock changePushTypeLock;
  std::mutex H265MemoryLock;
  int32_t usedMemoryForH265Stream = 0;
  // [device type: NVR, IPC, VMS, DVR, unknown][kind: UPnP, STUN, TURN]
  std::array<std::array<std::atomic<int32_t>, 3>, 5> p2pLoginCounts{};
  bool isFirst = false;
  bool isLoginBtnClicked = false;
  int32_t enterBackgroundTime = 0;
  std::optional<std::chrono::system_clock::time_point> appBecomeActiveDate;
  double avildOperationDuration = 0;
  bool isLiveControllerNow = false;
  std::string currentNavigationClass;
  bool isAgreePlayIn3G = false;
  bool hasAlarmEventNotification = false;
  bool hasAlarmEventNotificationWithLanching = false;
  bool isResumeRemember = false;
  int32_t maxLiveCounts = 0;
  bool getCloudDeviceListSucess = false;
  bool hasShowDeviceAlertViewForAccount = false;
  bool willEnterForeground = false;
  void *cloudHandleSDK3 = nullptr;
  void *cloudHandleVMS = nullptr;
  void *quickChinaHandle = nullptr;
  void *quickForeHandle = nullptr;
  bool isShowAdvertisement = false;
  bool isUpdateDemoDevInfo = false;
  bool isPushPsdGuide = false;
  bool isNeverPromptPsdGuide = false;
  bool hasGetStunIp = false;
  bool isShowPrivacyPolicy = false;
  std::function<void()> isShowPrivacyPolicyBlock;
  bool imageSetAlertShow = false;
  std::function<void()> findAlertViewShowBlock;
  bool isShowingLiveLoadView = false;
  std::function<void()> isShowStartUpLiveLoadBlock;
  bool isRemoteSetting = false;
  nlohmann::json cloudDeviceLoginTimeDic = nlohmann::json::object();
  bool isFirstLoadLiveView = false;
  bool isAlertNetworkFlag = false;
  int64_t unSupportCosDeviceCounts = 0;
  // The two picture scratch buffers live view and playback share (the
  // drawing's and the snapshot's), mapped once: what they cost is what
  // the pictures written into them since the last `zero` touched.
  static constexpr size_t kSnapBufferBytes = 0x1200000;
  ZQScratchBytes _snapPlayData, _snapDisplayData;
  void allocateSnapBuffers() {
    if (!_snapPlayData.allocate(kSnapBufferBytes) || !_snapDisplayData.allocate(kSnapBufferBytes)) {
      // Neither or both, as the screens take them.
      _snapPlayData.release();
      _snapDisplayData.release();
    }
  }

  // YES when the launch flag is set and the icon shows a badge number.
  bool hasIconBadgeNumber(int64_t badgeNumber) const {
    return readLaunchFlag() && badgeNumber != 0;
  }
  // The names of the fields the class itself declares, in order.
  static std::vector<std::string> getPropertyListForClass(const YYRecordClass &c) {
    std::vector<std::string> names;
    for (const auto &f : c.fields) names.push_back(f.name);
    return names;
  }
  // Image scales to try for a screen of the given scale.
  static std::vector<int> preferredScales(double screenScale) {
    if (screenScale <= 1) return {1, 2, 3};
    if (screenScale <= 2) return {2, 3, 1};
    return {3, 2, 1};
  }

  platform::Defaults &defaults() { return defaults_; }

 private:
  void saveValue(const std::string &key, const platform::Value &v, bool flush = true);
  std::optional<std::string> secretText(const std::string &key);
  std::shared_ptr<ZQFastAddDeviceUserInfoBean> readNoAccount(
      const std::string &key, std::shared_ptr<ZQFastAddDeviceUserInfoBean> &cache, bool &absent);
  std::string serverAddressKey();
  int64_t rangeRead(const std::string &key, bool (*allowed)(int64_t), int64_t def);
  std::string loginTypeStr(int kind) const;
  void writeWord(const std::string &key, bool v) { saveObject(key, v ? "true" : "false"); }
  bool readWord(const std::string &key, bool absent) const;
  std::optional<int64_t> stamp(const std::string &key) const;
  void removeKey(const std::string &key) {
    defaults_.remove(key);
    defaults_.synchronize();
  }
  void setDictEntry(const std::string &key, const std::string &entry, const platform::Value &v);

  platform::Defaults &defaults_;
  mutable std::recursive_mutex lock_;
  mutable std::mutex consentMutex_;
  std::vector<std::function<void()>> awaitingConsent_;
  std::shared_ptr<ZQUserInfoBean> user_;
  bool userAbsent_ = false;
  std::shared_ptr<ZQFastAddDeviceUserInfoBean> chinaUser_, foreignUser_;
  bool chinaAbsent_ = false, foreignAbsent_ = false;
  std::optional<std::string> serverAddress_;
};
