#pragma once
// What the app shell reaches besides the device manager's and the cloud
// account's services: the neighbours that only the launch and the life
// cycle call. The composition root installs the real ones; a missing one is
// skipped (and listed by the test of unfilled seams).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/account/zq_location_manager.h"
#include "app/cloud/zq_login_services.h"
#include "app/kit/zq_launch_checks.h"
#include "app/shell/zq_h5_runtime.h"
#include "platform/foundation/value.h"

class ZQDeviceInfoBean;

// The screen that can close a running voice intercom (the live view).
class ZQCloseVoiceDelegate {
 public:
  virtual ~ZQCloseVoiceDelegate() = default;
  // Closes whatever intercom is open, then calls `completion`.
  virtual void closeCollectionCellVoiceIntercomState(std::function<void()> completion) = 0;
  virtual void closeVoiceIntercomStateByDeviceInfo(
      const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
};

// Traffic accounting by day and network type (the store of app/settings,
// installed by the composition root).
class ZQNetworkTrafficDao {
 public:
  virtual ~ZQNetworkTrafficDao() = default;
  // The bytes counted since the last take; the counter is reset in the same
  // step, so bytes counted meanwhile are kept for the next take.
  virtual int64_t takeTempByteSize() = 0;
  // Adds bytes to today's row of the current network type.
  virtual void recordByteSize(int64_t bytes) = 0;
};

struct ZQAppShellServices {
  // Makes the version check (its creation runs one check); called once, and
  // what it makes becomes ZQVersionCheckUtil::sharedInstance().
  std::function<std::shared_ptr<ZQVersionCheckUtil>()> makeVersionCheck;
  std::shared_ptr<ZQNetworkTrafficDao> traffic;
  std::shared_ptr<ZQLocationManager> location;
  // The HTML5 application runtime (zq_h5_runtime.h).
  std::shared_ptr<ZQH5Runtime> h5Runtime;
  // The live model made last, or nullptr when none was made.
  std::function<std::shared_ptr<ZQLiveModel>()> currentLiveModel;
};

// The services in use; a test replaces them and puts back a default.
ZQAppShellServices &zqAppShellServices();
