#pragma once
// Tests of the app's ZEZE client and of its callers on tools/zeze_sim.py: a
// record of the simulated device as a login leaves it, and the device's
// answers set route by route.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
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

}  // namespace zeze_app_test
