#include "app/devices/zq_local_device_auto_search_util.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"

namespace {

ZQLocalDeviceAutoSearchUtil *gAutoSearchOverride = nullptr;

// The SDK's callback carries no user data: it reaches the instance that
// started the last search through this reference, which the instance clears
// when it goes.
std::mutex gSearchReceiverMutex;
ZQLocalDeviceAutoSearchUtil *gSearchReceiver = nullptr;

void autoSearchOnRecord(tagDiscoveryDevInfo *record, void *) {
  std::lock_guard<std::mutex> lock(gSearchReceiverMutex);
  if (gSearchReceiver) gSearchReceiver->handleDiscoveryDevice(record);
}

bool autoSearchValidUtf8(const char *s, size_t n) {
  size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      extra = 1, min = 0x80;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2, min = 0x800;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3, min = 0x10000;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    uint32_t cp = c & (0x3f >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3f);
    }
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

// A text field of the record: up to its NUL or its end; not UTF-8 gives none.
template <size_t N>
std::string autoSearchText(const char (&field)[N]) {
  const size_t n = strnlen(field, N);
  if (!autoSearchValidUtf8(field, n)) return std::string();
  return std::string(field, n);
}

// A decimal part of an address the way a number is read from text: leading
// digits after an optional sign, 0 without any.
long autoSearchIntValue(const std::string &part) {
  size_t i = 0;
  while (i < part.size() && (part[i] == ' ' || part[i] == '\t')) ++i;
  bool negative = false;
  if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
  long value = 0;
  for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
    value = (value * 10 + (part[i] - '0')) & 0xffffff;  // only the low byte counts
  }
  return negative ? -value : value;
}

std::shared_ptr<const std::vector<ZQDiscoveryDeviceInfoBean>> autoSearchCopy(
    std::vector<ZQDiscoveryDeviceInfoBean> list) {
  return std::make_shared<const std::vector<ZQDiscoveryDeviceInfoBean>>(std::move(list));
}

}  // namespace

ZQLocalDeviceAutoSearchUtil::Seams ZQLocalDeviceAutoSearchUtil::appSeams() {
  Seams s;
  s.setDiscoveryCallBack = [](fTALVEXDiscoveryCallBack cb, void *user) {
    return TALVEX_SetDiscoveryCallBack(cb, user);
  };
  s.discovery = [](const char *begin, const char *end) { return TALVEX_Discovery(begin, end); };
  s.after = [](double seconds, std::function<void()> task) {
    const double due = platform::Clock::current()->uptime() + seconds;
    platform::DispatchQueue::global(platform::QueuePriority::Default)
        ->async([due, task = std::move(task)] {
          platform::Clock::waitUntilUptime(due);
          task();
        });
  };
  s.existLocalDeviceInfo = [](const std::string &ip) {
    return ZQLocalDeviceInfoDao::sharedInstance().existLocalDeviceInfo(ip);
  };
  s.deviceInfoList = [] { return ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot(); };
  return s;
}

ZQLocalDeviceAutoSearchUtil &ZQLocalDeviceAutoSearchUtil::sharedInstance() {
  // Never destroyed: a pass's end may still be waiting on a global queue
  // when the process exits.
  static auto *instance = new ZQLocalDeviceAutoSearchUtil;
  return gAutoSearchOverride ? *gAutoSearchOverride : *instance;
}

void ZQLocalDeviceAutoSearchUtil::setSharedInstanceForTests(ZQLocalDeviceAutoSearchUtil *instance) {
  gAutoSearchOverride = instance;
}

ZQLocalDeviceAutoSearchUtil::ZQLocalDeviceAutoSearchUtil()
    : ZQLocalDeviceAutoSearchUtil(appSeams()) {}

ZQLocalDeviceAutoSearchUtil::ZQLocalDeviceAutoSearchUtil(Seams seams) : seams_(std::move(seams)) {}

ZQLocalDeviceAutoSearchUtil::~ZQLocalDeviceAutoSearchUtil() {
  std::lock_guard<std::mutex> lock(gSearchReceiverMutex);
  if (gSearchReceiver == this) gSearchReceiver = nullptr;
}

int64_t ZQLocalDeviceAutoSearchUtil::autoSearchType() const {
  std::lock_guard<std::mutex> lock(listMutex_);
  return autoSearchType_;
}

int32_t ZQLocalDeviceAutoSearchUtil::repeatedCounts() const {
  std::lock_guard<std::mutex> lock(listMutex_);
  return repeatedCounts_;
}

void ZQLocalDeviceAutoSearchUtil::discoveryWiFiDeviceWithActCode(const std::string &activeCode,
                                                                 ResultHandle handler) {
  if (activeCode.empty()) {
    APP_LOG_INFO("[DiscoveryWifiDev] no activation code: nothing to search");
    if (handler) handler(nullptr);
    return;
  }
  initRepeatedConfigurationWithType(0, std::move(handler), activeCode);
}

void ZQLocalDeviceAutoSearchUtil::discoveryAllLocalIPCWithResultHandle(ResultHandle handler) {
  initRepeatedConfigurationWithType(1, std::move(handler));
}

void ZQLocalDeviceAutoSearchUtil::discoveryAllLocalDeviceWithResultHandle(ResultHandle handler) {
  initRepeatedConfigurationWithType(2, std::move(handler));
}

void ZQLocalDeviceAutoSearchUtil::discoveryLaunchSearchDeviceWithResultHandle(
    ResultHandle handler) {
  initRepeatedConfigurationWithType(3, std::move(handler));
}

void ZQLocalDeviceAutoSearchUtil::initRepeatedConfigurationWithType(int64_t type,
                                                                    ResultHandle handler,
                                                                    const std::string &activeCode) {
  APP_LOG_INFO("[DiscoveryWifiDev] search of type %lld waits for its turn",
               static_cast<long long>(type));
  discoveryResultLock_.lock();
  {
    std::lock_guard<std::mutex> lock(listMutex_);
    autoSearchType_ = type;
    // Stored only once the gate is held: a camera search waiting for its
    // turn must not change the code the running one looks for.
    if (type == 0) specifiWiFiDevActiveCode_ = activeCode;
    repeatedCounts_ = type == 0 ? 10 : 0;
    repeatedTimeIntervel_ = 3;
    discoveryResultArray_.clear();
    APP_LOG_INFO("[DiscoveryWifiDev] search of type %lld: %d repeats, %d s a pass",
                 static_cast<long long>(type), repeatedCounts_, repeatedTimeIntervel_);
  }
  {
    std::lock_guard<std::mutex> lock(gSearchReceiverMutex);
    gSearchReceiver = this;
  }
  discoveryDeviceWithResultHandle(std::move(handler));
}

void ZQLocalDeviceAutoSearchUtil::discoveryDeviceWithResultHandle(ResultHandle handler) {
  APP_LOG_INFO("[DiscoveryWifiDev] probing the LAN");
  if (seams_.setDiscoveryCallBack) seams_.setDiscoveryCallBack(&autoSearchOnRecord, nullptr);
  if (seams_.discovery) seams_.discovery("0.0.0.0", "0.0.0.0");
  seams_.after(seams_.passSeconds, [this, handler = std::move(handler)] { endOfPass(handler); });
}

void ZQLocalDeviceAutoSearchUtil::endOfPass(ResultHandle handler) {
  bool again = false;
  {
    std::lock_guard<std::mutex> lock(listMutex_);
    const bool found = autoSearchType_ == 0 && !discoveryResultArray_.empty();
    if (!found && repeatedCounts_ > 0) {
      --repeatedCounts_;
      again = true;
    }
  }
  if (again) {
    discoveryDeviceWithResultHandle(std::move(handler));
  } else {
    deliver(handler);
  }
}

void ZQLocalDeviceAutoSearchUtil::deliver(const ResultHandle &handler) {
  std::shared_ptr<const std::vector<ZQDiscoveryDeviceInfoBean>> result;
  {
    std::lock_guard<std::mutex> lock(listMutex_);
    result = autoSearchCopy(discoveryResultArray_);
  }
  APP_LOG_INFO("[DiscoveryWifiDev] search delivers %zu devices", result->size());
  if (handler) handler(result);
  discoveryResultLock_.unlock();
}

void ZQLocalDeviceAutoSearchUtil::handleDiscoveryDevice(const tagDiscoveryDevInfo *record) {
  if (!record) return;
  ZQDiscoveryDeviceInfoBean bean;
  bean.activeCode = autoSearchText(record->szActiveCode);
  bean.cloudUserName = autoSearchText(record->szCloudUserName);
  bean.ip = autoSearchText(record->szAddress);
  bean.port = record->dwPort;
  bean.u32Ip = u32IpOf(bean.ip);
  if (bean.u32Ip == 0) {
    APP_LOG_INFO("[DiscoveryWifiDev] record from \"%s\" dropped: no usable address",
                 bean.ip.c_str());
    return;
  }
  bean.deviceType = autoSearchText(record->szModel);
  bean.deviceSN = autoSearchText(record->szSerialNo);
  bean.deviceMAC = autoSearchText(record->szMac);
  bean.deviceVersion = autoSearchText(record->szVersion);
  bean.deviceCategory = descoveryDeviceCategory(record->dwDeviceType);
  bean.isACSDevice = record->dwDeviceType == 4;
  APP_LOG_INFO("[DiscoveryWifiDev] record: %s", bean.description().c_str());

  std::lock_guard<std::mutex> lock(listMutex_);
  switch (autoSearchType_) {
    case 0: handleWiFiAddSpecificDevDiscoveryDevice(bean); break;
    case 1: handleWiFiFindAllDevAddDiscoveryDevice(bean); break;
    case 2: handleAllLocalDevAddDiscoveryDevice(bean); break;
    case 3: handleLaunchSearchDevAddDiscoveryDevice(bean); break;
    default: break;
  }
  sortDiscoveryResultDevices();
}

void ZQLocalDeviceAutoSearchUtil::handleWiFiAddSpecificDevDiscoveryDevice(
    ZQDiscoveryDeviceInfoBean &bean) {
  if (bean.deviceCategory == "IPC" && bean.activeCode == specifiWiFiDevActiveCode_ &&
      !isDiscoveryDeviceExsited(bean)) {
    addResult(std::move(bean));
  }
}

void ZQLocalDeviceAutoSearchUtil::handleWiFiFindAllDevAddDiscoveryDevice(
    ZQDiscoveryDeviceInfoBean &bean) {
  if (bean.deviceCategory.find("IPC") != std::string::npos && !isDiscoveryDeviceExsited(bean)) {
    bean.deviceName = bean.ip + "(" + bean.deviceCategory + ")";
    addResult(std::move(bean));
  }
}

void ZQLocalDeviceAutoSearchUtil::handleAllLocalDevAddDiscoveryDevice(
    ZQDiscoveryDeviceInfoBean &bean) {
  bean.deviceName = bean.ip + "(" + bean.deviceCategory + ")";
  if (isDiscoveryDeviceAdded(bean)) bean.isAdd = true;
  if (!isDiscoveryDeviceExsited(bean)) addResult(std::move(bean));
}

void ZQLocalDeviceAutoSearchUtil::handleLaunchSearchDevAddDiscoveryDevice(
    ZQDiscoveryDeviceInfoBean &bean) {
  bean.deviceName = bean.ip + "(" + bean.deviceCategory + ")";
  if (isDiscoveryDeviceAdded(bean)) bean.isAdd = true;
  if (isDiscoveryDeviceIgnoreActiveCode(bean)) bean.activeCode.clear();
  if (!isDiscoveryDeviceExsited(bean) && !isDiscoveryDeviceHiddenInLaunchSearch(bean)) {
    addResult(std::move(bean));
  }
}

void ZQLocalDeviceAutoSearchUtil::addResult(ZQDiscoveryDeviceInfoBean &&bean) {
  if (discoveryResultArray_.size() >= kMaxResultDevices) {
    APP_LOG_INFO("[DiscoveryWifiDev] list full (%zu): %s dropped", kMaxResultDevices,
                 bean.ip.c_str());
    return;
  }
  APP_LOG_INFO("[DiscoveryWifiDev] added %s", bean.ip.c_str());
  discoveryResultArray_.push_back(std::move(bean));
}

bool ZQLocalDeviceAutoSearchUtil::isDiscoveryDeviceExsited(const ZQDiscoveryDeviceInfoBean &bean) {
  for (ZQDiscoveryDeviceInfoBean &entry : discoveryResultArray_) {
    if (!entry.isSame(bean)) continue;
    if (entry.activeCode.empty()) entry.activeCode = bean.activeCode;
    if (entry.cloudUserName.empty()) entry.cloudUserName = bean.cloudUserName;
    APP_LOG_INFO("[DiscoveryWifiDev] merged a second answer of %s", bean.ip.c_str());
    return true;
  }
  return false;
}

bool ZQLocalDeviceAutoSearchUtil::isDiscoveryDeviceAdded(
    const ZQDiscoveryDeviceInfoBean &bean) const {
  if (seams_.existLocalDeviceInfo && seams_.existLocalDeviceInfo(bean.ip)) return true;
  if (!seams_.deviceInfoList) return false;
  // Two empty texts are no match: a device without a serial number is not
  // every found device without a code.
  auto same = [](const std::string &a, const std::string &b) { return !a.empty() && a == b; };
  for (const auto &device : seams_.deviceInfoList()) {
    if (!device) continue;
    const std::string serial = device->getserialNumber();
    auto row = device->localDeviceInfo();
    if (!row) {
      if (serial.size() == 30) {
        if (same(serial.substr(0, 20), bean.deviceSN)) return true;
      } else if (serial.size() == 25) {
        if (same(serial, bean.activeCode)) return true;
      } else if (!serial.empty()) {
        if (same(serial, bean.deviceSN)) return true;
      }
      continue;
    }
    if (!bean.deviceSN.empty()) {
      if (serial == bean.deviceSN) return true;
    } else if (row->ip == bean.ip && row->port == bean.port) {
      return true;
    }
  }
  return false;
}

bool ZQLocalDeviceAutoSearchUtil::isDiscoveryDeviceHasActiveCode(
    const ZQDiscoveryDeviceInfoBean &bean) {
  return !bean.activeCode.empty();
}

bool ZQLocalDeviceAutoSearchUtil::isDiscoveryDeviceIgnoreActiveCode(
    const ZQDiscoveryDeviceInfoBean &bean) {
  if (bean.deviceCategory.find("NVR") != std::string::npos ||
      bean.deviceCategory.find("VMS") != std::string::npos) {
    return false;
  }
  return isDiscoveryDeviceHasActiveCode(bean);
}

bool ZQLocalDeviceAutoSearchUtil::isDiscoveryDeviceHiddenInLaunchSearch(
    const ZQDiscoveryDeviceInfoBean &bean) {
  if (bean.isAdd) return true;
  if (!bean.cloudUserName.empty()) return true;
  return !isDiscoveryDeviceHasActiveCode(bean);
}

void ZQLocalDeviceAutoSearchUtil::sortDiscoveryResultDevices() {
  std::stable_sort(discoveryResultArray_.begin(), discoveryResultArray_.end(),
                   [](const ZQDiscoveryDeviceInfoBean &a, const ZQDiscoveryDeviceInfoBean &b) {
                     return a.u32Ip < b.u32Ip;
                   });
}

std::string ZQLocalDeviceAutoSearchUtil::descoveryDeviceCategory(int32_t code) {
  switch (code) {
    case 1:
    case 2:
    case 3: return "IPC";
    case 4: return "ACS";
    case 101: return "NVR";
    case 201: return "DC";
    case 301: return "EC";
    case 501: return "VMS";
    default: return std::string();
  }
}

uint32_t ZQLocalDeviceAutoSearchUtil::u32IpOf(const std::string &ip) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    const size_t dot = ip.find('.', from);
    parts.push_back(ip.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  if (parts.size() < 4) return 0;
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    value = (value << 8) | (static_cast<uint32_t>(autoSearchIntValue(parts[i])) & 255u);
  }
  return value;
}
