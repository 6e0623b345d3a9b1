#pragma once
// A device manager that logs devices in for real, through the facades, for
// the model tests that run it against the simulators in tools/: its work
// runs at once on the caller's thread, its notices go nowhere, alarms are
// faked, and the device records read the test's settings store.

#include <memory>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/facade/zq_facade_seams.h"
#include "app/foundation/zq_app_storage.h"

namespace device_test {

// The services of such a manager; a test adds what it needs before it
// makes the manager.
inline ZQDeviceManagerServices realLoginServices() {
  ZQDeviceManagerServices s;
  s.runInBackground = [](ZQDeviceManagerServices::Task t) { t(); };
  s.postOnMain = [](const std::string &, platform::UserInfo) {};
  s.login = std::make_shared<ZQFacadeDeviceLogin>();
  s.alarms = std::make_shared<FakeAlarms>();
  return s;
}

// For the length of a test: the managers' logouts run at once and the
// device records read `store` (the rest of their environment kept when
// `keepEnvironment`, else empty).
inline void beginRealLogins(ZQAppStorage &store, bool keepEnvironment = false) {
  ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
  ZQDeviceInfoBean::Environment env =
      keepEnvironment ? ZQDeviceInfoBean::environment() : ZQDeviceInfoBean::Environment{};
  env.storage = &store;
  ZQDeviceInfoBean::setEnvironment(env);
}

// The end of such a test: every LAN device `manager` holds is logged out,
// the logout queue and the records' environment are put back.
inline void endRealLogins(ZQDeviceInfoManager *manager) {
  if (manager)
    for (auto &d : manager->getAllLocalDeviceInfo())
      manager->dismarkUsingAndLogOutDeviceWithDeviceInfo(d);
  ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
  ZQDeviceInfoBean::setEnvironment({});
}

}  // namespace device_test
