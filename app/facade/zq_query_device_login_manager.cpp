#include "app/facade/zq_query_device_login_manager.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cstring>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

#include "app/facade/zq_call_deadline.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_zeze_api.h"
#include "app/facade/zq_zeze_reply.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/main_queue.h"

namespace ZQQueryDeviceLoginManager {

namespace {

const Texts kFastPlayVersion = {"1", "7", "0"};
const Texts kZezeVersion = {"1", "9", "0"};
// The integration page's code for a device known to speak ZEZE whose page
// told nothing: the challenge's.
constexpr int64_t kSpeaksZeze = 401;

std::mutex translatorLock;
DomainNameTranslator &translatorSlot() {
  static DomainNameTranslator t;
  return t;
}

DomainNameTranslator translator() {
  std::lock_guard<std::mutex> hold(translatorLock);
  return translatorSlot();
}

// The pieces of `text` between the separators; an empty text has none.
Texts split(const std::string &text, char separator) {
  Texts out;
  if (text.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// A component's integer value: its leading decimal number after blanks and
// a sign, 0 without one, held to 32 bits.
int64_t componentValue(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
  if (value > INT_MAX) value = INT_MAX;
  return negative ? -value : value;
}

// The version paired with the last "SDK3" kind, if there is such a kind.
std::optional<std::string> lastSDK3Version(const Texts &kinds, const Texts &versions) {
  for (size_t i = kinds.size(); i-- > 0;)
    if (zqDeviceKindOf(kinds[i]) == ZQDeviceKind::SDK3)
      return i < versions.size() ? versions[i] : std::string();
  return std::nullopt;
}

// The firmware test of the ZEZE rule: without exceptions configured the
// firmware is not examined; a camera and a recorder have a list each; any
// other kind gets no direct calls.
bool firmwareAllowsZeze(const std::string &fwv, const Device &device) {
  std::shared_ptr<ZQZezeCfg> cfg = ZQPublicUtil::storage().readZEZECfgInfo();
  if (!cfg) return true;
  int32_t kind = device->DVRType();
  if (kind == 0) return isSupportZezeWithdeviceFwv(fwv, split(cfg->ipcFwvExceptString, ';'));
  if (kind == 1) return isSupportZezeWithdeviceFwv(fwv, split(cfg->nvrFwvExceptString, ';'));
  return false;
}

bool opensSDK3(const std::string &version, const Device &device) {
  if (version.empty()) return false;
  std::shared_ptr<ZQSDKCfg> cfg = ZQPublicUtil::storage().readSDKCfgInfo();
  if (!cfg) return false;
  int32_t kind = device->DVRType();
  if (kind == 0) return isVersionGreaterThanStandard(version, split(cfg->ipcSDK3Version, '.'));
  if (kind == 1) return isVersionGreaterThanStandard(version, split(cfg->nvrSDK3Version, '.'));
  return false;
}

void applyPlatform(const Device &device, const std::string &version) {
  device->settleSdkKind({.found = ZQDeviceKind::VMSSDK});
  device->setDVRType(2);
  device->setIsNeedSetProgress(comperVMSDeviceVersionNumber(version));
  device->setIsSupportFastplay(isVersionGreaterThanStandard(version, kFastPlayVersion));
}

// An address the DDNS server hands out goes into the device's request
// addresses: a host of at most 253 characters with nothing that would end
// the host within an address, and a port that fits one.
bool usableTranslation(const std::string &ip, int32_t port) {
  if (ip.empty() || ip.size() > 253 || port < 0 || port > 65535) return false;
  for (unsigned char ch : ip)
    if (ch <= ' ' || ch >= 0x7f || std::strchr("/@?#\\", ch)) return false;
  return true;
}

// The one answer of the DDNS lookup, which may come on any thread.
struct DomainAnswer {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::optional<std::pair<std::string, int32_t>> address;
};

void translateDomainName(const std::string &address, ZQLocalDeviceInfoBean &local) {
  DomainNameTranslator lookup = translator();
  if (!lookup) return;
  auto answer = std::make_shared<DomainAnswer>();
  auto finish = [answer](std::optional<std::pair<std::string, int32_t>> found) {
    std::lock_guard<std::mutex> hold(answer->m);
    if (answer->done) return;
    answer->done = true;
    answer->address = std::move(found);
    answer->cv.notify_all();
  };
  lookup(
      address, [finish](const QMTKHttpResponse &) { finish(std::nullopt); },
      [finish](const QMTKHttpResponse &r) {
        std::shared_ptr<ZQLocalDeviceInfoBean> found;
        if (r.info == "Ok" && r.data && std::holds_alternative<YYRecordPtr>(*r.data))
          found = std::dynamic_pointer_cast<ZQLocalDeviceInfoBean>(std::get<YYRecordPtr>(*r.data));
        if (found && usableTranslation(found->ip, found->port))
          finish(std::make_pair(found->ip, found->port));
        else
          finish(std::nullopt);
      });
  auto isDone = [answer] {
    std::lock_guard<std::mutex> hold(answer->m);
    return answer->done;
  };
  // On the main queue the main loop keeps running while it waits, as the
  // lookup may answer there. An operation's deadline (zq_call_deadline.h)
  // bounds the wait: a DDNS server slower than it leaves the address as it
  // was, and the detection's request after it ends as a time-out.
  const int64_t left = zqfacade::CallDeadline::remainingMs();
  auto main = platform::mainQueue();
  if (main->isMainThread()) {
    if (left >= 0) {
      main->runUntil(isDone, static_cast<double>(left) / 1000.0);
    } else {
      while (!main->runUntil(isDone, 3600)) {
      }
    }
  } else {
    std::unique_lock<std::mutex> hold(answer->m);
    const auto answered = [&] { return answer->done; };
    if (left >= 0)
      answer->cv.wait_for(hold, std::chrono::milliseconds(left), answered);
    else
      answer->cv.wait(hold, answered);
  }
  std::lock_guard<std::mutex> hold(answer->m);
  if (!answer->done) {
    zqfacade::log("[SDK3]:DDNS lookup of " + address + " not answered within the deadline");
    return;
  }
  if (!answer->address) return;
  local.deviceTranslateIp = answer->address->first;
  local.deviceTranslateport = answer->address->second;
}

}  // namespace

void setTranslateDomianNameWithDeviceIp(DomainNameTranslator t) {
  std::lock_guard<std::mutex> hold(translatorLock);
  translatorSlot() = std::move(t);
}

// ------------------------------------------------------------------ rules

bool isVersionGreaterThanStandard(const std::string &version, const Texts &standardVersionArr) {
  Texts parts = split(version, '.');
  if (parts.size() < standardVersionArr.size()) {
    zqfacade::logf("version str error:%@", version);
    return false;
  }
  for (size_t i = 0; i < standardVersionArr.size(); ++i) {
    int64_t mine = componentValue(parts[i]);
    int64_t standard = componentValue(standardVersionArr[i]);
    if (i + 1 == standardVersionArr.size()) return mine >= standard;
    if (mine != standard) return mine > standard;
  }
  return false;
}

bool comperVMSDeviceVersionNumber(const std::string &version) {
  if (version.empty()) return false;
  Texts parts = split(version, '.');
  auto at = [&](size_t i) { return i < parts.size() ? componentValue(parts[i]) : 0; };
  int64_t major = at(0), minor = at(1), patch = at(2);
  if (major >= 2) return true;
  if (major != 1) return false;
  return minor > 7 || (minor == 7 && patch > 0);
}

bool isSupportZezeWithdeviceFwv(const std::string &fwv, const Texts &exceptFirmwareVersionArray) {
  if (fwv.empty()) return false;
  for (const std::string &fragment : exceptFirmwareVersionArray)
    if (!fragment.empty() && fwv.find(fragment) != std::string::npos) return false;
  return true;
}

bool isSupportFastPlayWithSDKTypeArr(const Texts &SDKTypeArr, const Texts &versionArr) {
  std::optional<std::string> version = lastSDK3Version(SDKTypeArr, versionArr);
  return version && isVersionGreaterThanStandard(*version, kFastPlayVersion);
}

bool isSupportZezeWithSDKVersion(const std::string &version, const Device &device) {
  if (version.empty()) return false;
  if (!firmwareAllowsZeze(device->firmwareVersion(), device)) return false;
  return isVersionGreaterThanStandard(version, kZezeVersion);
}

bool isSupportZEZEWithSDKType(const Texts &SDKTypeArr, const Texts &versionArr,
                              const Device &device) {
  if (SDKTypeArr.empty()) return false;
  auto cloud = device->cloudDeviceInfo();
  if (!firmwareAllowsZeze(cloud ? cloud->firmwareVersion : std::string(), device)) return false;
  std::optional<std::string> version = lastSDK3Version(SDKTypeArr, versionArr);
  return version && isVersionGreaterThanStandard(*version, kZezeVersion);
}

bool isSupportOpenSDK3WithSDKVersion(const std::string &version, const Device &device) {
  return opensSDK3(version, device);
}

bool isSupportOpenSDK3WithSDKType(const Texts &SDKTypeArr, const Texts &versionArr,
                                  const Device &device) {
  std::optional<std::string> version = lastSDK3Version(SDKTypeArr, versionArr);
  return version && opensSDK3(*version, device);
}

bool checkVMSTypeWithDeviceInfo(const Device &device, const Texts &SDKTypeArr,
                                const Texts &versionArr) {
  for (size_t i = 0; i < SDKTypeArr.size(); ++i) {
    if (zqDeviceKindOf(SDKTypeArr[i]) != ZQDeviceKind::VMSSDK) continue;
    applyPlatform(device, i < versionArr.size() ? versionArr[i] : std::string());
    return true;
  }
  return false;
}

// -------------------------------------------------------------- addresses

int32_t getHostByDomain(const std::string &address, const Device &device) {
  auto local = device->localDeviceInfo();
  if (!local) return 0;
  in_addr dotted{};
  if (inet_pton(AF_INET, address.c_str(), &dotted) == 1) {
    local->deviceTranslateIp = address;
    return 0;
  }
  if (address.find('/') != std::string::npos) {
    translateDomainName(address, *local);
    return 0;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *found = nullptr;
  if (getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0 || !found) {
    zqfacade::log(zqfacade::format("[SDK3]:gethostbyname %s, phost %p", address.c_str(),
                                   static_cast<void *>(nullptr)));
    return 200;
  }
  std::string first;
  for (const addrinfo *a = found; a && first.empty(); a = a->ai_next) {
    if (a->ai_family != AF_INET || !a->ai_addr || a->ai_addrlen < sizeof(sockaddr_in)) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto *in = reinterpret_cast<const sockaddr_in *>(a->ai_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) first = text;
  }
  freeaddrinfo(found);
  if (first.empty()) {
    zqfacade::log("[SDK3]:invalid hostinfo");
    return 200;
  }
  local->deviceTranslateIp = first;
  return 0;
}

// -------------------------------------------------------------- detection

void queryDeviceIntergrationInfoDefaultErrorWithDeviceInfo(const Device &device) {
  auto local = device->localDeviceInfo();
  const ZQDeviceKind choice = local ? local->protocolKind() : ZQDeviceKind::None;
  // Nothing answered: the older SDK, unless chosen.
  device->settleSdkKind(
      {.found = ZQDeviceKind::SDK2, .choice = choice, .accessControl = device->isACSDevice()});
  if (device->isACSDevice()) {
    if (local) local->setProtocolKind(ZQDeviceKind::SDK3);
    device->setDVRType(0);
  } else {
    device->setDVRType(6);
  }
  device->setIsSupportFastplay(false);
  device->setIsSupportZEZE(false);
  device->setIsNeedSetProgress(false);
}

void applyDeviceIntergrationInfo(const Device &device, int64_t code, const nlohmann::json &reply) {
  using zqfacade::int32Of;
  using zqfacade::intOf;
  using zqfacade::member;
  using zqfacade::textOf;
  if (code != 0) {
    queryDeviceIntergrationInfoDefaultErrorWithDeviceInfo(device);
    // A device that challenged the ZEZE path and then refused the answer
    // speaks ZEZE and refused the account: its login is the one that says
    // why (and how many tries are left), which an ONVIF login never would.
    if (code == kSpeaksZeze && !device->isACSDevice()) {
      auto local = device->localDeviceInfo();
      device->settleSdkKind({.found = ZQDeviceKind::SDK3,
                             .choice = local ? local->protocolKind() : ZQDeviceKind::None});
      device->setIsSupportZEZE(true);
    }
    return;
  }
  const nlohmann::json *data = member(reply, "Data");
  if (!data || !data->is_object()) return;
  auto local = device->localDeviceInfo();

  const nlohmann::json *maker = member(*data, "ManufacturerInfo");
  device->setManufacturerName(maker ? int32Of(member(*maker, "Name")) : 0);
  device->setManufacturerType(maker ? int32Of(member(*maker, "Type")) : 0);
  int32_t deviceType = int32Of(member(*data, "DeviceType"));
  device->setDVRType(deviceType);
  if (deviceType == 10) {
    // An access-control device is opened as a camera.
    device->setDVRType(0);
    device->setIsACSDevice(true);
  }
  device->setFirmwareVersion(textOf(member(*data, "FirmwareVersion")));
  auto isOne = [&](const char *key) { return intOf(member(*data, key)) == 1; };
  if (local) {
    local->deviceType = deviceType;
    local->isSupportFaceImport = isOne("SupportFaceRecognition");
    local->isSupportSearchByRecordType = isOne("SupportSearchByRecordType");
    local->isSupportCarImport = isOne("SupportVehicleRecognition");
  }

  bool fastPlay = false, zeze = false, newerSDK = false;
  std::map<std::string, std::string> kept;
  if (const nlohmann::json *list = member(*data, "SDKInfoList"); list && list->is_array()) {
    for (const nlohmann::json &entry : *list) {
      if (!entry.is_object()) continue;
      const nlohmann::json *type = member(entry, "Type");
      if (!type || !type->is_string() || type->get_ref<const std::string &>().empty()) continue;
      std::string kind = textOf(type);
      std::string version = textOf(member(entry, "Version"));
      kept[kind] = version;
      if (zqDeviceKindOf(kind) == ZQDeviceKind::VMSSDK) {
        applyPlatform(device, version);
        return;
      }
      if (zqDeviceKindOf(kind) == ZQDeviceKind::SDK3) {
        fastPlay = isVersionGreaterThanStandard(version, kFastPlayVersion);
        zeze = isSupportZezeWithSDKVersion(version, device);
        // Without the maker's table (fetched from its cloud, which a
        // desktop without an account may never reach) the device's own
        // word decides: one that takes ZEZE calls opens with the newer SDK,
        // the only one that speaks ZEZE.
        newerSDK = ZQPublicUtil::storage().readSDKCfgInfo()
                       ? isSupportOpenSDK3WithSDKVersion(version, device)
                       : zeze;
      }
    }
  }
  auto versionOf = [&](const std::string &kind) {
    auto it = kept.find(kind);
    return it == kept.end() || it->second.empty() ? std::string("1.0.0") : it->second;
  };
  if (local)
    local->sdkVersion = versionOf("SDK1") + ";" + versionOf(zqDeviceKindText(ZQDeviceKind::SDK2)) +
                        ";" + versionOf(zqDeviceKindText(ZQDeviceKind::SDK3));

  device->settleSdkKind({.found = newerSDK ? ZQDeviceKind::SDK3 : ZQDeviceKind::SDK2,
                         .choice = local ? local->protocolKind() : ZQDeviceKind::None,
                         .accessControl = device->isACSDevice()});
  // An access-control device is opened on the newer SDK whatever was chosen.
  if (device->isACSDevice() && local) local->setProtocolKind(ZQDeviceKind::SDK3);
  device->setIsSupportFastplay(fastPlay);
  device->setIsSupportZEZE(zeze);
}

void localDetectSDKTypeAndFastplayWithDeviceInfo(const Device &device) {
  auto local = device->localDeviceInfo();
  if (!local) return;
  // The answer is not used: a name that does not resolve is logged and the
  // device is asked at the address it had.
  getHostByDomain(local->ip, device);
  // The handler runs before the request returns.
  ZQZezeApi::askDeviceIntergrationInfoWithoutCredentials(
      device, [device](int64_t code, const nlohmann::json &r) {
        bool owed = code == 401;
        // A device may lack the integration page (404) or refuse it in a
        // ZEZE envelope and still speak ZEZE: its envelope says so, and
        // its login's challenge, asked without credentials, too. Another
        // maker's camera answers the login with 404 as well.
        if (code == 404) {
          ZQZezeApi::askDeviceZezeLoginWithoutCredentials(
              device, [&code](int64_t login, const nlohmann::json &) {
                if (login == 401 || (login >= 0 && login != 404)) code = kSpeaksZeze;
              });
        } else if (code > 0 && code != 401) {
          code = kSpeaksZeze;
        }
        device->setIsZezeAbsent(code == 404);
        device->setIntegrationInfoOwed(owed);
        applyDeviceIntergrationInfo(device, code, r);
      });
  // A port without ZEZE left to the app is either another maker's ONVIF
  // camera or a device of the older SDK: the newer SDK logs in the first
  // over ONVIF, and only the second speaks the older SDK's protocol, which
  // an ONVIF camera never answers.
  const ZQDeviceKind choice = local->protocolKind();
  if (device->isZezeAbsent() && !device->isACSDevice() && choice != ZQDeviceKind::SDK2 &&
      choice != ZQDeviceKind::SDK3 && ZQZezeApi::askDeviceOnvifClockWithoutCredentials(device))
    device->settleSdkKind({.found = ZQDeviceKind::SDK3, .choice = choice});
}

bool readOwedIntegrationInfo(const Device &device) {
  if (!device || !device->integrationInfoOwed()) return false;
  device->setIntegrationInfoOwed(false);
  // The login read the device's kind from its own record; the page's kind
  // numbers are another table's.
  const int32_t dvrType = device->DVRType();
  const int32_t channels = device->IPChanNum();
  const bool acs = device->isACSDevice();
  ZQZezeApi::queryDeviceIntergrationInfo(device, [device](int64_t code, const nlohmann::json &r) {
    // Refused after a login that took the password: the kind the login
    // chose stays.
    if (code == 0) applyDeviceIntergrationInfo(device, code, r);
  });
  if (device->sdkKind() != ZQDeviceKind::VMSSDK) {
    device->setDVRType(dvrType);
    device->setIPChanNum(channels);
    device->setIsACSDevice(acs);
  }
  return true;
}

void cloudDetectSDKTypeAndFastplayWithDeviceInfo(const Device &device) {
  auto cloud = device->cloudDeviceInfo();
  if (!cloud) return;
  Texts kinds = split(cloud->sdkTypeProtocolAll, ';');
  Texts versions = split(cloud->sdkVersion, ';');
  if (checkVMSTypeWithDeviceInfo(device, kinds, versions)) return;
  const ZQDeviceKind choice = zqDeviceKindOf(cloud->sdkTypeProtocolValue());
  bool fastPlay = isSupportFastPlayWithSDKTypeArr(kinds, versions);
  bool zeze = isSupportZEZEWithSDKType(kinds, versions, device);
  const bool acs = device->isACSDevice();
  // The newer SDK opens a device the cloud lists it for once the cloud has
  // handed the device out or its version is one the newer SDK opens; asked
  // only when neither the choice nor an access-control device decides.
  ZQDeviceKind found = ZQDeviceKind::None;
  if (choice != ZQDeviceKind::SDK3 && !acs) {
    bool newerSDK = isSupportOpenSDK3WithSDKType(kinds, versions, device);
    bool listed =
        cloud->sdkTypeProtocolAll.find(zqDeviceKindText(ZQDeviceKind::SDK3)) != std::string::npos;
    found = listed && (cloud->distributeStatus != 0 || newerSDK) ? ZQDeviceKind::SDK3
                                                                 : ZQDeviceKind::SDK2;
  }
  device->settleSdkKind({.found = found, .choice = choice, .accessControl = acs});
  if (acs && choice != ZQDeviceKind::SDK3) cloud->setProtocolKind(ZQDeviceKind::SDK3);
  device->setIsSupportFastplay(fastPlay);
  device->setIsSupportZEZE(zeze);
}

Device queryDeviceInfo(const Device &device) {
  if (!device) return device;
  std::string choice, fwv;
  if (auto local = device->localDeviceInfo()) {
    localDetectSDKTypeAndFastplayWithDeviceInfo(device);
    choice = local->sdkTypeProtocol;
    fwv = device->firmwareVersion();
  } else if (auto cloud = device->cloudDeviceInfo()) {
    cloudDetectSDKTypeAndFastplayWithDeviceInfo(device);
    choice = cloud->sdkTypeProtocol;
    fwv = cloud->firmwareVersion;
  } else {
    return device;
  }
  device->setIsDetectedForLogin(true);
  zqfacade::logf(
      "Device Detection: Device Name:%@, Manual Protocol:%@, Protocol:%@, whether to support "
      "ZEZE:%d, whether to go fast:%d fwv = %@",
      device->getDeviceName(), choice, device->sdkType(), device->isSupportZEZE() ? 1 : 0,
      device->isSupportFastplay() ? 1 : 0, fwv);
  return device;
}

}  // namespace ZQQueryDeviceLoginManager
