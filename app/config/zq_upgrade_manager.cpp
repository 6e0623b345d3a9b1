#include "app/config/zq_upgrade_manager.h"

#include <cstdlib>

#include "app/config/zq_upgrade_run_state.h"
#include "app/config/zq_upgrade_server_client.h"
#include "app/config/zq_upgrade_support.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

ZQUpGardeManager::ZQUpGardeManager(ZQUpgradeServices services)
    : services_(std::move(services)), run_(std::make_unique<RunState>()) {}

ZQUpGardeManager::~ZQUpGardeManager() = default;

namespace {
std::mutex gSharedMutex;
std::function<ZQUpgradeServices()> gMakeServices;
// One registration at a time: its look-up and its append are one step, so
// that two queries finding the same device track it once.
std::mutex gRegistrationMutex;

constexpr const char *kUpgradeServerKey = "UPGRADE_CLOUD_SERVER_ADDRESS";
constexpr const char *kNewVersionEvent = "EVENT_UPGRADE_NEW_VERSION";

// A ZEZE text member; nothing when absent or null.
std::optional<std::string> zqUpgradeJsonText(const nlohmann::json &object, const char *key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

}  // namespace

ZQUpGardeManager &ZQUpGardeManager::sharedInstance() {
  static ZQUpGardeManager *instance = [] {
    std::lock_guard<std::mutex> guard(gSharedMutex);
    return new ZQUpGardeManager(gMakeServices ? gMakeServices() : ZQUpgradeServices{});
  }();
  return *instance;
}

bool ZQUpGardeManager::prepareSharedInstance(std::function<ZQUpgradeServices()> makeServices) {
  std::lock_guard<std::mutex> guard(gSharedMutex);
  if (gMakeServices) return false;
  gMakeServices = std::move(makeServices);
  return true;
}

// ------------------------------------------------------------ small seams

namespace {

platform::Defaults &zqUpgradeDefaults(const ZQUpgradeServices &s) {
  return s.defaults ? *s.defaults : platform::Defaults::standard();
}

// "EVENT_UPGRADE_NEW_VERSION", no object, on the main queue.
void zqUpgradePostNewVersion(const ZQUpgradeServices &s) {
  auto post = s.post;
  if (!post) return;
  zqUpgradeOnMain(s, [post] { post(kNewVersionEvent, nullptr); });
}

ZQUpGardeManager::Device zqUpgradeDeviceByOnlyId(const ZQUpgradeServices &s,
                                                 const std::string &onlyId) {
  if (onlyId.empty()) return nullptr;
  if (s.query.deviceInfoByDeviceOnlyId) return s.query.deviceInfoByDeviceOnlyId(onlyId);
  if (s.allDevices)
    for (const auto &d : s.allDevices())
      if (d && d->deviceOnlyId() == onlyId) return d;
  return nullptr;
}

std::vector<ZQUpGardeManager::Channel> zqUpgradeChannelsOf(const ZQUpgradeServices &s,
                                                           const std::string &deviceId) {
  return s.query.channelInfoListByDeviceId ? s.query.channelInfoListByDeviceId(deviceId)
                                           : std::vector<ZQUpGardeManager::Channel>{};
}

}  // namespace

// ------------------------------------------------------ current-account lists

std::vector<ZQUpGardeManager::Device> ZQUpGardeManager::hasNewVersionDeviceList() const {
  return getCurrentAccountUpgradeDevicesWithIsUpgrading(false);
}

std::vector<ZQUpGardeManager::Device> ZQUpGardeManager::upgradingDeviceList() const {
  return getCurrentAccountUpgradeDevicesWithIsUpgrading(true);
}

std::vector<ZQUpGardeManager::Device>
ZQUpGardeManager::getCurrentAccountUpgradeDevicesWithIsUpgrading(bool upgradingOnly) const {
  std::vector<Device> out;
  for (const auto &tracked : allUpgradeDevices_.snapshot()) {
    const Device listed = zqUpgradeDeviceByOnlyId(services_, tracked->deviceOnlyId());
    if (!listed) {
      // Another account's device, or one removed from the list.
      APP_LOG_INFO("[upgrade] tracked device not in the device list: %s",
                   tracked->getDeviceName().c_str());
      continue;
    }
    // The list's record takes the tracked upgrade state: one record, shared.
    auto info = tracked->upgradeInfo();
    listed->setUpgradeInfo(info);
    if (!upgradingOnly || info->isUpgrading()) out.push_back(listed);
  }
  return out;
}

// ---------------------------------------------------------------- queries

namespace {

// Marks or clears the device's own record from a device SDK or ZEZE
// answer; true when newer firmware exists.
bool zqUpgradeMarkOwn(const ZQUpGardeManager::Device &device, bool hasNew,
                      const std::string &version) {
  auto info = device->upgradeInfo();
  info->setIsNewFirmwareVersion(hasNew);
  if (hasNew) info->setUpgradeNewFirmwareVersion(version);
  return hasNew;
}

}  // namespace

void ZQUpGardeManager::queryUpgradeInfoWithBean(const Device &device) {
  // Only the account's own cloud devices: a LAN device, a share, a
  // quick-add device and a platform are never asked.
  if (!device || !device->isCloudDevice() || device->isShareDevice() || device->DVRType() == 2 ||
      device->isQuickAddDevice())
    return;
  const bool sdk3 = device->sdkKind() == ZQDeviceKind::SDK3;
  const auto &q = services_.query;

  // The device's own version over the device SDK.
  auto askSdk3 = [&] {
    const auto answer = q.getUpgradeInfoSDK3 ? q.getUpgradeInfoSDK3(device) : std::nullopt;
    if (zqUpgradeMarkOwn(device, answer && answer->hasNewVersion,
                         answer ? answer->newVersion : std::string())) {
      addHasNewVersionDeviceInfo(device);
      zqUpgradePostNewVersion(services_);
    }
  };

  if (device->DVRType() == 0) {
    if (sdk3) return askSdk3();
    if (!q.queryIPCUpgradeInfo) return;
    q.queryIPCUpgradeInfo(device, [&](int64_t code, const nlohmann::json &response) {
      const nlohmann::json *data = zqUpgradeReplyData(code, response);
      if (!data || !data->contains("HasNewVersion")) return;
      const bool hasNew = zqUpgradeJsonInteger((*data)["HasNewVersion"]) == 1;
      const std::string version = zqUpgradeJsonText(*data, "NewFirmwareVersion").value_or("");
      if (zqUpgradeMarkOwn(device, hasNew, version)) {
        addHasNewVersionDeviceInfo(device);
        zqUpgradePostNewVersion(services_);
      }
    });
    return;
  }

  if (sdk3) {
    if (q.getDeviceIdentitySDK3) {
      if (auto own = q.getDeviceIdentitySDK3(device)) {
        auto info = device->upgradeInfo();
        info->setDeviceExternalName(own->model);
        info->setFirmwareVersion(own->firmwareVersion);
        info->setSerialNumber(own->serialNumber);
      }
    }
    askSdk3();
    if (!q.channelIdentitiesSDK3) return;
    const std::string deviceId = device->deviceId();
    const auto records =
        q.channelIdentitiesSDK3(device, zqUpgradeChannelsOf(services_, deviceId).size());
    if (!records) return;
    for (const auto &r : *records) {
      const Channel channel = q.channelInfoByDeviceIdAndChannelNum
                                  ? q.channelInfoByDeviceIdAndChannelNum(deviceId, r.channel)
                                  : nullptr;
      auto detail = channel ? channel->channelDetailInfo() : nullptr;
      if (!detail) continue;
      auto info = detail->upgradeInfo();
      info->setFirmwareVersion(r.firmwareVersion);
      info->setSerialNumber(r.serialNumber);
      info->setDeviceExternalName(r.model);
    }
    queryNVRChannelNewVersionWithDeviceInfo(device);
    return;
  }

  if (q.queryDeviceInfo) {
    q.queryDeviceInfo(device, [&](int64_t code, const nlohmann::json &response) {
      const nlohmann::json *data = zqUpgradeReplyData(code, response);
      if (!data) return;
      auto info = device->upgradeInfo();
      info->setDeviceExternalName(zqUpgradeJsonText(*data, "DeviceModel").value_or(""));
      info->setFirmwareVersion(zqUpgradeJsonText(*data, "FirmwareVersion").value_or(""));
      // The VexTal SDK marks, registers and announces by itself.
      if (q.queryNVRNewVersion) q.queryNVRNewVersion(device);
    });
  }
  if (!q.queryChannelDeviceInfos) return;
  q.queryChannelDeviceInfos(device, [&](int64_t code, const nlohmann::json &response) {
    const nlohmann::json *data = zqUpgradeReplyData(code, response);
    if (!data) return;
    auto infos = data->find("DeviceInfos");
    if (infos == data->end() || !infos->is_array()) return;
    for (const auto &channel : zqUpgradeChannelsOf(services_, device->deviceId())) {
      auto detail = channel ? channel->channelDetailInfo() : nullptr;
      if (!detail) continue;
      for (const auto &entry : *infos) {
        if (!entry.is_object() || !entry.contains("ID")) continue;
        if (zqUpgradeJsonInteger(entry["ID"]) != detail->channelIndex()) continue;
        auto info = detail->upgradeInfo();
        auto version = zqUpgradeJsonText(entry, "szFirmwareVersion");
        if (!version) version = zqUpgradeJsonText(entry, "FirmwareVersion");
        auto model = zqUpgradeJsonText(entry, "szDevModel");
        if (!model) model = zqUpgradeJsonText(entry, "DevModel");
        info->setFirmwareVersion(version.value_or(""));
        info->setDeviceExternalName(model.value_or(""));
        info->setSerialNumber(zqUpgradeJsonText(entry, "SerialNumber").value_or(""));
        if (services_.query.addOrUpdateChannelInfo) services_.query.addOrUpdateChannelInfo(channel);
      }
    }
    queryNVRChannelNewVersionWithDeviceInfo(device);
  });
}

void ZQUpGardeManager::queryNVRChannelNewVersionWithDeviceInfo(const Device &device) {
  const auto &q = services_.query;
  const bool sdk3 = device->sdkKind() == ZQDeviceKind::SDK3;
  const int64_t network = q.networkStatus ? q.networkStatus() : platform::Reachability::status();
  bool found = false;
  for (const auto &channel : zqUpgradeChannelsOf(services_, device->deviceId())) {
    if (!channel || !channel->isOnline(network)) continue;
    auto detail = channel->channelDetailInfo();
    if (!detail) continue;
    auto info = detail->upgradeInfo();
    const std::string serial = info->serialNumber();
    const std::string version = info->firmwareVersion();
    const std::string model = info->deviceExternalName();
    // A recorder over the device SDK names every camera it knows fully; a
    // camera missing one of the three is not asked about. Over ZEZE a
    // missing text goes as the empty text.
    if (sdk3 && (serial.empty() || version.empty() || model.empty())) continue;
    const auto server = readUpgradeCloudServerWithSerialNumber(serial);
    if (!server) continue;
    const auto answer = zqupgrade::getUpgradeInfoWithServer(
        q.queryWithPostBody, *server, serial, version, model, {"sn", "uf", "url", "vd", "ev"});
    if (!answer) continue;
    info->setIsNewFirmwareVersion(true);
    auto ev = answer->find("ev");
    info->setUpgradeNewFirmwareVersion(ev == answer->end() ? std::string() : ev->second);
    found = true;
    zqUpgradePostNewVersion(services_);
  }
  device->upgradeInfo()->setIsNewChannelFirmwareVersion(found);
}

// --------------------------------------------------------- registration

void ZQUpGardeManager::addHasNewVersionDeviceInfo(const Device &device) {
  if (!device) return;
  APP_LOG_INFO("[upgrade] device added to the upgrade list: %s", device->getDeviceName().c_str());
  {
    std::lock_guard<std::mutex> guard(gRegistrationMutex);
    if (zqUpgradeDeviceByOnlyId(services_, device->deviceOnlyId())) {
      const auto cloud = device->cloudDeviceInfo();
      for (const auto &tracked : hasNewVersionDeviceList()) {
        const auto other = tracked->cloudDeviceInfo();
        // Already offered: no second entry and no second prompt.
        if (cloud && other && other->isSame(*cloud)) return;
      }
      allUpgradeDevices_.addObject(device);
    }
  }
  if (hasNewVersionDeviceList().empty()) return;
  zqUpgradeOnMain(services_, [this] {
    checkUpgradingDevice();
    if (auto p = prompts()) p->newVersionRegistered();
  });
}

// ------------------------------------------------ the upgrade server's address

std::optional<std::string> ZQUpGardeManager::readUpgradeCloudServerWithSerialNumber(
    const std::string &serial) {
  std::lock_guard<std::mutex> guard(queryUpgradeCloudServerLock_);
  const auto cached = zqUpgradeDefaults(services_).stringFor(kUpgradeServerKey);
  if (cached && zqupgrade::isServerAddress(*cached)) return cached;
  const auto &q = services_.query;
  const auto reply = zqupgrade::queryUpgradeCloudSeverPathWithSerialNumber(
      q.queryWithPostBody, q.hostName ? q.hostName() : std::string(), serial);
  if (!reply) return std::nullopt;
  auto ua = reply->find("ua");
  if (ua == reply->end()) return std::nullopt;
  // The address goes into a URL: only a host with an optional port.
  if (!zqupgrade::isServerAddress(ua->second)) {
    APP_LOG_ERROR("[upgrade] the upgrade server's address is refused: not a host[:port]");
    return std::nullopt;
  }
  updateUpgradeCloudServer(ua->second);
  return ua->second;
}

void ZQUpGardeManager::updateUpgradeCloudServer(const std::optional<std::string> &address) {
  // Without an account the next camera asks again.
  if (!services_.isLogin || !services_.isLogin()) return;
  if (address && !address->empty() && !zqupgrade::isServerAddress(*address)) return;
  auto &defaults = zqUpgradeDefaults(services_);
  defaults.set(kUpgradeServerKey, address.value_or(""));
  defaults.synchronize();
}

void ZQUpGardeManager::clearUpgradeCloudServer() {
  auto &defaults = zqUpgradeDefaults(services_);
  defaults.set(kUpgradeServerKey, std::string());
  defaults.synchronize();
}

// ------------------------------------------------------------------ state

void ZQUpGardeManager::setDelegate(std::weak_ptr<ZQUpGradeManagerDelegate> d) {
  std::lock_guard<std::mutex> guard(m_);
  delegate_ = std::move(d);
}

std::shared_ptr<ZQUpGradeManagerDelegate> ZQUpGardeManager::delegate() const {
  std::lock_guard<std::mutex> guard(m_);
  return delegate_.lock();
}

std::string ZQUpGardeManager::hasResume() const {
  std::lock_guard<std::mutex> guard(m_);
  return hasResume_;
}

void ZQUpGardeManager::setPrompts(std::shared_ptr<ZQUpgradePrompts> prompts) {
  std::lock_guard<std::mutex> guard(m_);
  services_.prompts = std::move(prompts);
}

std::shared_ptr<ZQUpgradePrompts> ZQUpGardeManager::prompts() const {
  std::lock_guard<std::mutex> guard(m_);
  return services_.prompts;
}
