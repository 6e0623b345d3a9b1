#include "app/foundation/zq_cloud_device_info_bean.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "platform/foundation/logger.h"

namespace {

std::vector<std::string> split(const std::string &text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t semi = text.find(';', start);
    out.push_back(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) return out;
    start = semi + 1;
  }
}

bool isBlank(const std::string &s) {
  for (char c : s)
    if (c != ' ' && c != '\t') return false;
  return true;
}

void note(const char *function, int line, const std::string &message) {
  platform::Logger::log(platform::LogLevel::Info, function, line, message);
}

struct PortMessages {
  const char *noList, *mismatch, *notFound;
};

int32_t pairedPort(const std::string &ports, const std::string &other, const std::string &key,
                   const PortMessages &m, const char *function) {
  // An absent list is an empty text here: the cloud sends none or a list.
  if (ports.empty()) {
    note(function, __LINE__, "Port list does not exist");
    return 0;
  }
  if (other.empty()) {
    note(function, __LINE__, m.noList);
    return 0;
  }
  std::vector<std::string> keys = split(ports), values = split(other);
  if (keys.size() != values.size()) note(function, __LINE__, m.mismatch);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != key) continue;
    if (i < values.size()) return static_cast<int32_t>(std::atoi(values[i].c_str()));
    break;
  }
  note(function, __LINE__, m.notFound);
  return 0;
}

// Bound before any reply is mapped.
const bool keyTableRegistered = (ZQCloudDeviceInfoBean::registerKeyTable(), true);

}  // namespace

void ZQCloudDeviceInfoBean::registerKeyTable() {
  static std::once_flag once;
  std::call_once(once, [] {
    const YYRecordClass &c = yyRecordClass<ZQCloudDeviceInfoBean>();
    YYJSONHelper::bindYYJSONKey(c, "dvt", "DVRTypeString");
    YYJSONHelper::bindYYJSONKey(c, "DeviceVersionType", "DVRTypeString");
    YYJSONHelper::bindYYJSONKey(c, "sc", "permissionArray");
    YYJSONHelper::bindYYJSONKey(c, "ShareChannel", "permissionArray");
  });
  (void)keyTableRegistered;
}

void ZQCloudDeviceInfoBean::setDVRTypeString(const std::optional<std::string> &text) {
  if (!text || isBlank(*text)) {
    DVRType = 6;
    return;
  }
  DVRType = static_cast<int32_t>(std::atoi(text->c_str()));
}

bool ZQCloudDeviceInfoBean::setValueForKey(const std::string &name, const nlohmann::json &v) {
  if (name == "permissionArray") {
    // Anything but a list leaves the shared channels as they were.
    if (!v.is_array()) return true;
    std::vector<std::shared_ptr<ZQSharePermissionBean>> list;
    for (const auto &r :
         YYJSONHelper::objectsForModelClass(&yyRecordClass<ZQSharePermissionBean>(), v))
      if (auto p = std::dynamic_pointer_cast<ZQSharePermissionBean>(r)) list.push_back(p);
    permissionArray = std::move(list);
    return true;
  }
  if (name != "DVRTypeString") return false;
  if (v.is_string())
    setDVRTypeString(v.get<std::string>());
  else if (v.is_number_integer())
    DVRType = static_cast<int32_t>(v.get<int64_t>());
  else if (v.is_number())
    DVRType = static_cast<int32_t>(v.get<double>());
  return true;
}

bool ZQCloudDeviceInfoBean::isSame(const ZQCloudDeviceInfoBean &o) const {
  if (isFastAddDevice == o.isFastAddDevice && !serialNumber.empty() &&
      serialNumber == o.serialNumber)
    return true;
  return !deviceJqName.empty() && deviceJqName == o.deviceJqName;
}

std::string ZQCloudDeviceInfoBean::description() const {
  return "serialNumber : " + serialNumber + " | deviceName : " + deviceName +
         " deviceJqName : " + deviceJqName + " | username : " + deviceUserName +
         " | keepLiveServerAddress : " + keepLiveServerAddress +
         " | keepLivingState : " + keepLivingState;
}

int32_t ZQCloudDeviceInfoBean::localPortWithKey(const std::string &key) const {
  static const PortMessages m{"Local port list does not exist",
                              "Port list does not match the number of local port lists",
                              "Local port not found"};
  return pairedPort(ports, localPorts, key, m, "-[ZQCloudDeviceInfoBean localPortWithKey:]");
}

int32_t ZQCloudDeviceInfoBean::natPortWithKey(const std::string &key) const {
  static const PortMessages m{"Nat port list does not exist",
                              "Port list does not match Nat port list number",
                              "Nat port not found"};
  return pairedPort(ports, natPorts, key, m, "-[ZQCloudDeviceInfoBean natPortWithKey:]");
}

std::string ZQCloudDeviceInfoBean::aUserName() const {
  if (deviceUserName.empty()) {
    note("-[ZQCloudDeviceInfoBean aUserName]", __LINE__,
         "List of usernames logged on device side does not exist");
    return {};
  }
  std::vector<std::string> names = split(deviceUserName);
  for (const auto &n : names)
    if (n == "admin") return n;
  return names.front();
}

bool ZQCloudDeviceInfoBean::isProduct() const {
  return !isBlank(deviceName) && !isBlank(deviceUserName) && !isBlank(dynamicPassword) &&
         !isBlank(serialNumber);
}

void ZQCloudDeviceInfoBean::setCloudTime(const std::string &utc, int64_t runTime) {
  std::lock_guard<std::mutex> g(timeLock_.m);
  cloudUTC = utc;
  lastRunTime = runTime;
}

int64_t ZQCloudDeviceInfoBean::advanceCloudTime(int64_t uptimeSeconds) {
  std::lock_guard<std::mutex> g(timeLock_.m);
  int64_t utc = 0;
  auto res = std::from_chars(cloudUTC.data(), cloudUTC.data() + cloudUTC.size(), utc);
  if (res.ec != std::errc() || res.ptr != cloudUTC.data() + cloudUTC.size()) utc = 0;
  int64_t t = utc + (uptimeSeconds - lastRunTime);
  lastRunTime = uptimeSeconds;
  cloudUTC = std::to_string(t);
  return t;
}

std::pair<std::string, int64_t> ZQCloudDeviceInfoBean::cloudTime() const {
  std::lock_guard<std::mutex> g(timeLock_.m);
  return {cloudUTC, lastRunTime};
}
