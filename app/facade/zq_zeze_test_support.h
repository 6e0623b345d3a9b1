#pragma once
// Tests of the app's ZEZE client and of its callers on tools/zeze_sim.py: a
// record of the simulated device as a login leaves it, and the device's
// answers set route by route.

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/notification_center.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace zeze_app_test {

using ns_RirIRE::zeze_test::SimDevice;

// A LAN record of the simulated device with its default account, marked
// logged in (the client only asks whether it is).
inline std::shared_ptr<ZQDeviceInfoBean> deviceOn(const SimDevice &sim,
                                                  const std::string &name = "zeze",
                                                  int32_t dvrType = 0) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->rowid = sim.port;
  l->ip = "127.0.0.1";
  l->port = sim.port;
  l->deviceUserName = "admin";
  l->password = "admin123";
  l->deviceName = name;
  l->sdkTypeProtocol = "SDK3";
  d->setLocalDeviceInfo(l);
  d->setSdkType("SDK3");
  d->setDVRType(dvrType);
  d->setUserId(1);
  return d;
}

// A LAN record of the simulated device with its default account, logged in
// through the "SDK3" facade (its `userId1` stays null when that failed).
inline std::shared_ptr<ZQDeviceInfoBean> sdk3LoginOn(const SimDevice &sim,
                                                     const std::string &name = {}) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->ip = "127.0.0.1";
  l->port = sim.port;
  l->deviceUserName = "admin";
  l->password = "admin123";
  l->sdkTypeProtocol = "SDK3";
  if (!name.empty()) l->deviceName = name;
  d->setLocalDeviceInfo(l);
  d->setIsSupportZEZE(true);
  d->setSdkType("SDK3");
  ZQTalvexSDK::localLoginSDK3(d);
  return d;
}

// The device's envelope around `data` with `status`.
inline nlohmann::json envelope(int64_t status, const nlohmann::json &data = nullptr) {
  nlohmann::json response = {{"StatusCode", status}};
  if (!data.is_null()) response["Data"] = data;
  return {{"Response", response}};
}

// "METHOD /path" answers `answer` ({"json": ...}, {"drop": true}, ...).
inline void route(SimDevice &sim, const std::string &key, const nlohmann::json &answer) {
  sim.config(nlohmann::json{{"routes", {{key, answer}}}}.dump());
}

// tools/zeze_sim_platform.json, the platform scenario the platform login's
// tests play (empty when the file cannot be read).
inline std::string platformScenario() {
  std::ifstream f(std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_sim_platform.json");
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A platform login (device type 501) on the simulator at `port`, as the
// platform facade makes it; null when refused.
inline void *platformLogin(int port, const char *user, const char *password) {
  tagTALVEXDevLoginInfoV30 info{};
  std::snprintf(info.szIPAddr, sizeof info.szIPAddr, "127.0.0.1");
  info.dwPort = port;
  std::snprintf(info.szUserName, sizeof info.szUserName, "%s", user);
  std::snprintf(info.szPassword, sizeof info.szPassword, "%s", password);
  info.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  info.dwDeviceType = 501;
  tagTALVEXLoginLockInfo lock{};
  return TALVEX_Login_V30(&info, &lock);
}

// A wall-clock time of the SDK's records, and the app's text of one.
inline tagVEXTALTime at(uint32_t y, uint32_t mo, uint32_t d, uint32_t h, uint32_t mi, uint32_t s) {
  return tagVEXTALTime{y, mo, d, h, mi, s};
}
inline std::string text(const tagVEXTALTime &t) {
  return ZQPublicUtil::getDateStringWithTimeStruct(t);
}

// The RTSP clock text of a UTC second.
inline std::string clock(int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  struct tm tm {};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Notifications of one name, as their user info, while one lives.
class Posted {
 public:
  explicit Posted(const std::string &name) {
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        name, [this](const platform::Notification &n) { infos.push_back(n.userInfo); });
  }
  std::vector<platform::UserInfo> infos;

 private:
  platform::ObserverToken token_;
};

}  // namespace zeze_app_test
